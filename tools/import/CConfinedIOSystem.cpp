#include "import/CConfinedIOSystem.h"

#include <assimp/DefaultIOStream.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tandril::tools
{

namespace
{

//! A stream over a file we opened ourselves (Assimp's own constructor is
//! for its own file system).
class CFileStream : public Assimp::DefaultIOStream
{
public:
	CFileStream(FILE* file, const std::string& name) : DefaultIOStream(file, name) {}
};

} // namespace

CConfinedIOSystem::CConfinedIOSystem(const std::string& asset) : Folder(asset) {}

bool CConfinedIOSystem::Exists(const char* file) const
{
	struct stat info = {};
	return file && Folder.allows(file) && stat(file, &info) == 0;
}

Assimp::IOStream* CConfinedIOSystem::Open(const char* file, const char* mode)
{
	// Import reads only.
	const std::string how = mode ? mode : "rb";
	if (!file || how.find_first_of("wa+") != std::string::npos || !Folder.allows(file))
		return nullptr;
	// Without blocking, should the file have become a FIFO since the check.
	const int fd = open(file, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
	if (fd < 0)
		return nullptr;
	if (!Folder.allowsOpened(fd, file))
	{
		close(fd);
		return nullptr;
	}
	fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
	FILE* stream = fdopen(fd, "rb");
	if (!stream)
	{
		close(fd);
		return nullptr;
	}
	return new CFileStream(stream, file);
}

} // namespace tandril::tools
