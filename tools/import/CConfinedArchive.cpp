/*
 * Lets the engine open files only through the asset folder's rules, handing back a reader over a
 * descriptor opened and checked here. A refused path gives a reader with no descriptor and size
 * zero, so it reads as empty; a path that cannot be opened gives null.
 */
#include "import/CConfinedArchive.h"

#include <IFileList.h>
#include <IReadFile.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tandril::tools
{

namespace
{

//! A file read through a descriptor we opened and checked; without one, empty.
class CDescriptorFile : public irr::io::IReadFile
{
public:
	CDescriptorFile(int descriptor, long size, const irr::io::path& name)
		: Descriptor(descriptor), Size(size), Name(name)
	{
	}

	~CDescriptorFile() override
	{
		if (Descriptor >= 0)
			close(Descriptor);
	}

	// A read interrupted by a signal is retried. An error and end of file both report zero bytes,
	// and Position grows only by what was read.
	irr::s32 read(void* buffer, irr::u32 sizeToRead) override
	{
		if (Descriptor < 0)
			return 0;
		ssize_t got = ::read(Descriptor, buffer, sizeToRead);
		while (got < 0 && errno == EINTR)
			got = ::read(Descriptor, buffer, sizeToRead);
		if (got <= 0)
			return 0;
		Position += long(got);
		return irr::s32(got);
	}

	bool seek(long finalPos, bool relativeMovement) override
	{
		const long target = relativeMovement ? Position + finalPos : finalPos;
		// A target outside 0..Size fails and leaves Position as it was. A refused file has Size
		// zero, so only a seek to 0 succeeds.
		if (target < 0 || target > Size || (Descriptor >= 0 && lseek(Descriptor, target, SEEK_SET) < 0))
			return false;
		Position = target;
		return true;
	}

	long getSize() const override { return Size; }
	long getPos() const override { return Position; }
	const irr::io::path& getFileName() const override { return Name; }

private:
	int Descriptor;
	long Size;
	long Position = 0;
	irr::io::path Name;
};

} // namespace

CConfinedArchive::CConfinedArchive(irr::io::IFileSystem* files, const std::string& asset)
	: Folder(asset), Listed(files->createEmptyFileList("", false, false))
{
}

CConfinedArchive::~CConfinedArchive()
{
	// Releases the empty list made in the constructor.
	Listed->drop();
}

irr::io::IReadFile* CConfinedArchive::createAndOpenFile(const irr::io::path& filename)
{
	const std::string path = filename.c_str();
	// Refused before anything is opened.
	if (!Folder.allows(path))
		return new CDescriptorFile(-1, 0, filename);
	// Without blocking, should the file have become a FIFO since the check.
	const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
	if (descriptor < 0)
	{
		// Missing: the engine finds nothing there either.
		return nullptr;
	}
	struct stat info = {};
	// The open descriptor is checked as well, since the path may have changed after the check by
	// name. fstat gives the size that getSize reports.
	if (!Folder.allowsOpened(descriptor, path) || fstat(descriptor, &info) != 0)
	{
		close(descriptor);
		return new CDescriptorFile(-1, 0, filename);
	}
	// Clears O_NONBLOCK once the checks pass, so later reads block as usual.
	fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
	return new CDescriptorFile(descriptor, long(info.st_size), filename);
}

irr::io::IReadFile* CConfinedArchive::createAndOpenFile(irr::u32)
{
	return nullptr;
}

const irr::io::IFileList* CConfinedArchive::getFileList() const
{
	return Listed;
}

} // namespace tandril::tools
