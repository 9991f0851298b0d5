#ifndef TANDRIL_PLATFORM_CCOMMANDLINEARGUMENTS_H
#define TANDRIL_PLATFORM_CCOMMANDLINEARGUMENTS_H

#include <string>
#include <vector>

namespace tandril
{

//! The program's arguments as 8-bit texts the engine and the C library can
//! use as file names. On Linux they are main's own; on Windows they are read
//! from the Unicode command line and converted to the ANSI code page (file
//! names the code page cannot hold are given in their short form).
class CCommandLineArguments
{
public:
	//! Every argument, the program's name first.
	static std::vector<std::string> get(int argc, char** argv);
};

} // namespace tandril

#endif
