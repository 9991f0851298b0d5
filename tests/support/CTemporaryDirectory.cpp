/*
 * Manages a uniquely named directory under the system temporary folder. It is created with mkdtemp
 * and deleted recursively, with its contents, in the destructor. Helpers write whole files into it
 * and read whole files back.
 */
#include "support/CTemporaryDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tandril::test
{

CTemporaryDirectory::CTemporaryDirectory()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "tandril-test-XXXXXX").string();
	// mkdtemp replaces the XXXXXX in the string's own buffer, which data() makes writable; on
	// failure Path stays empty.
	if (mkdtemp(pattern.data()))
		Path = pattern;
}

CTemporaryDirectory::~CTemporaryDirectory()
{
	std::error_code ignored;
	// With an empty Path nothing is removed, and removal errors go into the error code, so the
	// destructor does not throw.
	if (!Path.empty())
		std::filesystem::remove_all(Path, ignored);
}

std::string CTemporaryDirectory::write(const std::string& name, const std::vector<unsigned char>& bytes) const
{
	const std::string path = file(name);
	std::ofstream out(path, std::ios::binary);
	out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
	return path;
}

std::string CTemporaryDirectory::write(const std::string& name, const std::string& text) const
{
	return write(name, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<unsigned char> CTemporaryDirectory::read(const std::string& path)
{
	// A file that cannot be opened gives an empty vector, since the stream iterator starts at
	// end-of-stream.
	std::ifstream in(path, std::ios::binary);
	return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace tandril::test
