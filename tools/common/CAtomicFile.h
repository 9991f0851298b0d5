#ifndef TANDRIL_TOOLS_CATOMICFILE_H
#define TANDRIL_TOOLS_CATOMICFILE_H

#include <cstddef>
#include <string>

namespace tandril::tools
{

//! A file that appears under its name only when it is complete: bytes go to
//! a temporary file beside the target, which commit() renames into place.
//! Destroyed without commit(), or ended by SIGTERM, SIGINT or SIGHUP, it
//! removes the temporary file.
class CAtomicFile
{
public:
	explicit CAtomicFile(const std::string& path);
	~CAtomicFile();

	CAtomicFile(const CAtomicFile&) = delete;
	CAtomicFile& operator=(const CAtomicFile&) = delete;

	//! False with error() set when the temporary file could not be created.
	bool isOpen() const { return Descriptor >= 0; }
	bool write(const void* data, size_t size);
	//! mode: permission bits of the finished file (0755 for programs).
	bool commit(unsigned mode);

	const std::string& error() const { return Error; }

	//! The temporary file's name while it exists (empty otherwise).
	const std::string& temporaryPath() const { return TemporaryPath; }

private:
	void discard();
	void fail(const std::string& what);

	std::string Path;
	std::string TemporaryPath;
	int Descriptor = -1;
	std::string Error;
};

} // namespace tandril::tools

#endif
