#include "CDiskFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace audrel
{

namespace
{

#ifdef O_NONBLOCK
const int NoWait = O_NONBLOCK;
#else
const int NoWait = 0;
#endif

} // namespace

CDiskFileReader* CDiskFileReader::open(const std::string& fileName)
{
	// Opened without waiting (a FIFO would wait for a writer for good), then
	// kept only when it is a regular file: directories and devices open too.
	const int fd = ::open(fileName.c_str(), O_RDONLY | NoWait);
	if (fd < 0)
		return nullptr;
	struct stat info;
	std::FILE* file = nullptr;
	if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !(file = fdopen(fd, "rb")))
	{
		::close(fd);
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
