/*
 * Reads a whole regular file into bytes or text, and fails with a message naming the file and,
 * through what, its role. Failure comes when the path is not a regular file, is over the size
 * limit, or cannot be read. openChecked is shared by read and check, while checkKind only stats
 * the path.
 */
#include "common/CInputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tandril::tools
{

namespace
{

// A limit that is a whole number of MiB reads as, for example, "2 MiB"; any other limit reads as,
// for example, "1000 bytes".
std::string limitText(size_t limit)
{
	return limit % CInputFile::MiB == 0 ? std::to_string(limit / CInputFile::MiB) + " MiB"
										: std::to_string(limit) + " bytes";
}

std::string notRegular(const std::string& path, const std::string& what)
{
	return "\"" + path + "\" is not a regular file (a " + what + " must be a file)";
}

//! Opens without blocking (a FIFO would wait for a writer) and checks what
//! the descriptor is; -1 with error set.
int openChecked(const std::string& path, size_t limit, const std::string& what, size_t& size, std::string& error)
{
	// O_NOCTTY keeps a terminal device from becoming the controlling terminal before fstat rejects
	// it.
	const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
	if (fd < 0)
	{
		error = "cannot read \"" + path + "\": " + std::strerror(errno);
		return -1;
	}
	struct stat info = {};
	if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
	{
		close(fd);
		error = notRegular(path, what);
		return -1;
	}
	if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > limit)
	{
		close(fd);
		error = "\"" + path + "\" is larger than the " + limitText(limit) + " a " + what + " may have";
		return -1;
	}
	size = size_t(info.st_size);
	return fd;
}

// Buffer is either a byte vector or a string, and it is first sized to what fstat reported.
template <typename Buffer>
bool readInto(const std::string& path, size_t limit, const std::string& what, Buffer& bytes, std::string& error)
{
	size_t size = 0;
	const int fd = openChecked(path, limit, what, size, error);
	if (fd < 0)
		return false;
	bytes.clear();
	bytes.resize(size);
	size_t done = 0;
	for (;;)
	{
		if (done == bytes.size())
		{
			// The file may have grown since fstat; read on up to the limit.
			// The end is probed first, so that a file read whole is never
			// moved to a larger buffer.
			char probe = 0;
			ssize_t more = ::read(fd, &probe, 1);
			while (more < 0 && errno == EINTR)
				more = ::read(fd, &probe, 1);
			if (more == 0)
				break;
			if (more < 0 || bytes.size() >= limit)
			{
				close(fd);
				error = more < 0 ? "cannot read \"" + path + "\": " + std::strerror(errno)
								 : "\"" + path + "\" is larger than the " + limitText(limit) + " a " + what + " may have";
				return false;
			}
			// For example, with a limit of 100000 and a stat size of 10, a probed eleventh byte
			// grows the buffer to 65546 and lands at index 10. Once the buffer holds the limit,
			// any further byte is an error.
			bytes.resize(std::min(limit, bytes.size() + 65536));
			bytes[done++] = static_cast<typename Buffer::value_type>(probe);
			continue;
		}
		const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
		if (got < 0 && errno == EINTR)
			continue;
		if (got < 0)
		{
			error = "cannot read \"" + path + "\": " + std::strerror(errno);
			close(fd);
			return false;
		}
		// A file that shrank ends early here, and the resize below trims the unread tail.
		if (got == 0)
			break;
		done += size_t(got);
	}
	close(fd);
	bytes.resize(done);
	return true;
}

} // namespace

bool CInputFile::read(const std::string& path, size_t limit, const std::string& what, std::vector<unsigned char>& bytes,
	std::string& error)
{
	return readInto(path, limit, what, bytes, error);
}

bool CInputFile::read(const std::string& path, size_t limit, const std::string& what, std::string& text,
	std::string& error)
{
	return readInto(path, limit, what, text, error);
}

// Applies read's open-time checks, kind and size, without reading any bytes.
bool CInputFile::check(const std::string& path, size_t limit, const std::string& what, std::string& error)
{
	size_t size = 0;
	const int fd = openChecked(path, limit, what, size, error);
	if (fd < 0)
		return false;
	close(fd);
	return true;
}

// A path that does not exist or cannot be stat'ed passes; only an existing non-regular file fails.
// stat follows symbolic links and never opens the file, so no size limit applies.
bool CInputFile::checkKind(const std::string& path, const std::string& what, std::string& error)
{
	struct stat info = {};
	if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
		return true;
	error = notRegular(path, what);
	return false;
}

} // namespace tandril::tools
