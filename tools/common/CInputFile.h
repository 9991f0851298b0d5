#ifndef TANDRIL_TOOLS_CINPUTFILE_H
#define TANDRIL_TOOLS_CINPUTFILE_H

#include <cstddef>
#include <string>
#include <vector>

namespace tandril::tools
{

//! Reads the files the tools are given: regular files only (a device, FIFO
//! or folder would never end or block for ever), no larger than a limit.
class CInputFile
{
public:
	static constexpr size_t MiB = size_t(1) << 20;

	//! Reads the whole file; false with error set ("PATH: what is wrong").
	//! what names the file's role in the message ("texture", "description").
	static bool read(const std::string& path, size_t limit, const std::string& what, std::vector<unsigned char>& bytes,
		std::string& error);
	static bool read(const std::string& path, size_t limit, const std::string& what, std::string& text,
		std::string& error);

	//! Checks without reading that path names a regular file within the limit.
	static bool check(const std::string& path, size_t limit, const std::string& what, std::string& error);

	//! Checks without opening (which would block on a FIFO) that path, when
	//! it names anything, names a regular file; false with error set as read
	//! sets it. A missing path passes, for the caller's own message.
	static bool checkKind(const std::string& path, const std::string& what, std::string& error);
};

} // namespace tandril::tools

#endif
