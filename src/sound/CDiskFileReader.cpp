#include "CDiskFileReader.h"

#include <sys/stat.h>

namespace audrel
{

CDiskFileReader* CDiskFileReader::open(const std::string& fileName)
{
	std::FILE* file = std::fopen(fileName.c_str(), "rb");
	if (!file)
		return nullptr;
	// Directories open fine with fopen on Linux; only regular files are sounds.
	struct stat info;
	if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
	{
		std::fclose(file);
		return nullptr;
	}
	return new CDiskFileReader(file, static_cast<long long>(info.st_size), fileName);
}

CDiskFileReader::CDiskFileReader(std::FILE* file, long long size, const std::string& fileName)
	: File(file), Size(size), FileName(fileName)
{
}

CDiskFileReader::~CDiskFileReader()
{
	std::fclose(File);
}

int CDiskFileReader::read(void* buffer, int sizeToRead)
{
	if (sizeToRead <= 0)
		return 0;
	return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(sizeToRead), File));
}

bool CDiskFileReader::seek(long long position, bool relative)
{
	const long long target = relative ? getPos() + position : position;
	if (target < 0 || target > Size)
		return false;
	return fseeko(File, static_cast<off_t>(target), SEEK_SET) == 0;
}

long long CDiskFileReader::getPos() const
{
	return static_cast<long long>(ftello(File));
}

} // namespace audrel
