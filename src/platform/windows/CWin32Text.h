#ifndef TANDRIL_PLATFORM_WINDOWS_CWIN32TEXT_H
#define TANDRIL_PLATFORM_WINDOWS_CWIN32TEXT_H

#include <string>

namespace tandril
{

//! Conversions between Windows' UTF-16 texts and the 8-bit texts of the
//! engine and the C library, which read file names in the ANSI code page.
class CWin32Text
{
public:
	//! The text in the ANSI code page; false when a character has no form there.
	static bool toAnsi(const std::wstring& wide, std::string& narrow);

	//! A file name the ANSI functions can open: the name itself when the code
	//! page holds all its characters, else its short (8.3) form, which is
	//! plain ASCII. Empty when neither exists.
	static std::string toAnsiPath(const std::wstring& path);

	//! An ANSI code page text as UTF-16.
	static std::wstring fromAnsi(const std::string& narrow);
};

} // namespace tandril

#endif
