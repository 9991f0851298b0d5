#ifndef TANDRIL_TOOLS_CPEPROGRAMLENGTH_H
#define TANDRIL_TOOLS_CPEPROGRAMLENGTH_H

#include <istream>
#include <string>

namespace tandril::tools
{

//! The length of an x86-64 Windows program (a PE32+ image) as its headers
//! tell it: the end of the headers, of the section table, of the last
//! section's bytes in the file, of the certificate table (a signature,
//! which lies outside the sections) and of the COFF symbol and string
//! tables an unstripped program ends with. Anything after that end was
//! added to the program.
class CPeProgramLength
{
public:
	//! Reads the headers of the file open as in, of fileSize bytes; false
	//! with why set, a phrase after "it" ("has no PE header", "has PE headers
	//! cut short by the file's end", "is a PE program for machine 0x14c, not
	//! x86-64", "has PE headers that place parts past the file's end").
	static bool measure(std::istream& in, unsigned long long fileSize, unsigned long long& length, std::string& why);
};

} // namespace tandril::tools

#endif
