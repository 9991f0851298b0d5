/*
 * Compares paths element by element, without touching the file system.
 */
#include "common/CFolderPath.h"

#include <iterator>

namespace tandril::tools
{

bool CFolderPath::isWithin(const std::filesystem::path& path, const std::filesystem::path& folder)
{
	auto p = path.begin();
	// Whole elements are compared: "/a/bc" is not within "/a/b", while the empty last element of
	// "/a/b/" is skipped.
	for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
	{
		// A separator at the folder's end names no further part.
		if (f->empty() && std::next(f) == folder.end())
			break;
		if (p == path.end() || *p != *f)
			return false;
	}
	return true;
}

std::filesystem::path CFolderPath::lexicallyAbsolute(const std::filesystem::path& path)
{
	std::error_code code;
	const std::filesystem::path absolute = std::filesystem::absolute(path, code).lexically_normal();
	// A normalised "/a/b/" ends in an empty filename, so parent_path gives "/a/b"; the root keeps
	// its separator.
	if (absolute.has_filename() || absolute == absolute.root_path())
		return absolute;
	return absolute.parent_path();
}

} // namespace tandril::tools
