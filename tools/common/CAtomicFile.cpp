/*
 * Writes a file under a temporary name beside its target and renames it into place on commit, so
 * the target name only ever shows a finished file. The temporary name stays registered with
 * CInterruptCleanup until it is renamed or unlinked. Callers construct, check isOpen, write, then
 * commit once; destruction without a successful commit unlinks the temporary file.
 */
#include "common/CAtomicFile.h"

#include "common/CInterruptCleanup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tandril::tools
{

CAtomicFile::CAtomicFile(const std::string& path)
	: Path(path)
{
	// mkstemp replaces the six X's in a writable buffer, hence the vector; the name it makes then
	// replaces TemporaryPath.
	TemporaryPath = path + ".tmp-XXXXXX";
	std::vector<char> pattern(TemporaryPath.begin(), TemporaryPath.end());
	pattern.push_back(0);
	// No interruption between creating the file and registering it for removal.
	CInterruptCleanup::CHold hold;
	Descriptor = mkstemp(pattern.data());
	if (Descriptor < 0)
	{
		fail("cannot create a file beside " + Path);
		TemporaryPath.clear();
		return;
	}
	TemporaryPath = pattern.data();
	if (!CInterruptCleanup::add(TemporaryPath))
	{
		// add sets no errno, so one is set for fail's message.
		errno = EMFILE;
		fail("too many temporary files at once to write " + Path);
		discard();
	}
}

CAtomicFile::~CAtomicFile()
{
	discard();
}

void CAtomicFile::discard()
{
	CInterruptCleanup::CHold hold;
	if (Descriptor >= 0)
		close(Descriptor);
	Descriptor = -1;
	if (!TemporaryPath.empty())
	{
		unlink(TemporaryPath.c_str());
		CInterruptCleanup::remove(TemporaryPath);
	}
	TemporaryPath.clear();
}

// Only the first failure is kept, and commit refuses once any is recorded.
void CAtomicFile::fail(const std::string& what)
{
	if (Error.empty())
		Error = what + ": " + std::strerror(errno);
}

bool CAtomicFile::write(const void* data, size_t size)
{
	if (Descriptor < 0)
		return false;
	const char* bytes = static_cast<const char*>(data);
	while (size > 0)
	{
		const ssize_t written = ::write(Descriptor, bytes, size);
		if (written < 0)
		{
			if (errno == EINTR)
				continue;
			fail("cannot write " + Path);
			return false;
		}
		bytes += written;
		size -= size_t(written);
	}
	return true;
}

bool CAtomicFile::commit(unsigned mode)
{
	if (Descriptor < 0 || !Error.empty())
		return false;
	// fsync comes before the rename so that the name never points at data not yet on disk.
	if (fchmod(Descriptor, mode) != 0 || fsync(Descriptor) != 0)
	{
		fail("cannot finish " + Path);
		return false;
	}
	CInterruptCleanup::CHold hold;
	close(Descriptor);
	Descriptor = -1;
	// A failed rename leaves TemporaryPath set, so the destructor still unlinks the temporary
	// file.
	if (rename(TemporaryPath.c_str(), Path.c_str()) != 0)
	{
		fail("cannot move the new file to " + Path);
		return false;
	}
	CInterruptCleanup::remove(TemporaryPath);
	TemporaryPath.clear();
	return true;
}

} // namespace tandril::tools
