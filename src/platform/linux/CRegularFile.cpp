/*
 * Opens the path without waiting and checks with fstat that the descriptor is a regular file no
 * larger than MaxSize, then reads it whole into bytes. Any open failure other than a missing name
 * or a missing directory becomes ERF_REFUSED with the system's text.
 */
#include "platform/CRegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tandril
{

namespace
{

#ifdef O_NONBLOCK
const int NoWait = O_NONBLOCK;
#else
// Systems without the flag have no FIFOs to wait on.
const int NoWait = 0;
#endif

} // namespace

CRegularFile::EResult CRegularFile::read(const irr::c8* path, std::vector<irr::c8>& bytes, std::string& reason)
{
	bytes.clear();
	if (!path || !*path)
		return ERF_MISSING;
	const int fd = ::open(path, O_RDONLY | NoWait);
	if (fd < 0)
	{
		// ENOTDIR means a component of the path is not a directory, so the name counts as missing
		// and the caller may look elsewhere.
		if (errno == ENOENT || errno == ENOTDIR)
			return ERF_MISSING;
		reason = std::strerror(errno);
		return ERF_REFUSED;
	}
	struct stat info = {};
	// The opened descriptor is checked rather than the path, so the file checked is the very file
	// that gets read.
	if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
	{
		::close(fd);
		reason = "it is not a regular file";
		return ERF_REFUSED;
	}
	if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > MaxSize)
	{
		::close(fd);
		reason = "it is larger than 512 MiB";
		return ERF_REFUSED;
	}
	bytes.resize(size_t(info.st_size));
	size_t done = 0;
	while (done < bytes.size())
	{
		const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
		// A read interrupted by a signal is simply retried.
		if (got < 0 && errno == EINTR)
			continue;
		if (got < 0)
		{
			reason = std::strerror(errno);
			::close(fd);
			bytes.clear();
			return ERF_REFUSED;
		}
		if (got == 0)
			break;
		done += size_t(got);
	}
	// A file that shrank meanwhile is read as far as it goes.
	bytes.resize(done);
	::close(fd);
	return ERF_READ;
}

} // namespace tandril
