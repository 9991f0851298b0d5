#ifndef TANDRIL_PLATFORM_CREGULARFILE_H
#define TANDRIL_PLATFORM_CREGULARFILE_H

#include <irrTypes.h>

#include <string>
#include <vector>

namespace tandril
{

//! Reads a file that a presentation names (a script file, a texture a script
//! loads) only when it is a regular file. Opening does not wait (a FIFO would
//! wait for a writer for good), and what was opened is checked before a byte
//! is read, so a FIFO, a pipe or a device named by a script cannot stop the
//! player. One source per platform (src/platform/linux, src/platform/windows).
class CRegularFile
{
public:
	enum EResult
	{
		//! The whole file is in the bytes.
		ERF_READ,
		//! No file of that name: the caller may look elsewhere (an archive).
		ERF_MISSING,
		//! Something is there that is not read; the reason says what.
		ERF_REFUSED
	};

	//! The largest file read.
	static constexpr size_t MaxSize = size_t(512) << 20;

	//! Reads the file at path into bytes; the reason is set for ERF_REFUSED
	//! ("it is not a regular file", "it is larger than 512 MiB", or the
	//! system's text).
	static EResult read(const irr::c8* path, std::vector<irr::c8>& bytes, std::string& reason);
};

} // namespace tandril

#endif
