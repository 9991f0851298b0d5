#ifndef TANDRIL_TOOLS_CPROGRAMLENGTH_H
#define TANDRIL_TOOLS_CPROGRAMLENGTH_H

#include <istream>
#include <string>

namespace tandril::tools
{

//! The length of an ELF program as its own headers tell it: the end of the
//! last thing they place (header tables, segments, sections with bytes in
//! the file). Stripping rewrites the headers, so a stripped program measures
//! right too; anything after that end was added to the program.
class CProgramLength
{
public:
	//! Reads the headers of the file open as in, of fileSize bytes; false
	//! with why set ("has no ELF header", "its headers place ... past its end").
	static bool measure(std::istream& in, unsigned long long fileSize, unsigned long long& length, std::string& why);
};

} // namespace tandril::tools

#endif
