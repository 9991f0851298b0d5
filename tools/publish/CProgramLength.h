#ifndef TANDRIL_TOOLS_CPROGRAMLENGTH_H
#define TANDRIL_TOOLS_CPROGRAMLENGTH_H

#include <istream>
#include <string>

namespace tandril::tools
{

//! The length of a program as its own headers tell it: the end of the last
//! thing they place (for ELF: header tables, segments, sections with bytes in
//! the file; for PE: see CPeProgramLength). Stripping rewrites the headers,
//! so a stripped program measures right too; anything after that end was
//! added to the program.
class CProgramLength
{
public:
	//! Reads the headers of the file open as in, of fileSize bytes, ELF or PE
	//! as its first bytes say; false with why set, a phrase after "it"
	//! ("has neither an ELF nor a PE header", "has ELF headers that place
	//! parts past the file's end").
	static bool measure(std::istream& in, unsigned long long fileSize, unsigned long long& length, std::string& why);
};

} // namespace tandril::tools

#endif
