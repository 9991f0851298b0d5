#include "platform/CCommandLineArguments.h"

#include "platform/windows/CWin32Text.h"
#include "platform/windows/Win32.h"

namespace tandril
{

namespace
{

//! An argument in the ANSI code page. One it cannot hold is taken as a file
//! name, or as an option "-name:file", whose file is then given in its short
//! form; failing that, the characters that have no form become '?'.
std::string toArgument(const std::wstring& wide)
{
	std::string narrow;
	if (CWin32Text::toAnsi(wide, narrow))
		return narrow;
	narrow = CWin32Text::toAnsiPath(wide);
	if (!narrow.empty())
		return narrow;
	const size_t colon = wide.find(L':');
	if (!wide.empty() && wide[0] == L'-' && colon != std::wstring::npos)
	{
		std::string option;
		const std::string file = CWin32Text::toAnsiPath(wide.substr(colon + 1));
		if (!file.empty() && CWin32Text::toAnsi(wide.substr(0, colon + 1), option))
			return option + file;
	}
	std::wstring replaced = wide;
	for (wchar_t& c : replaced)
		if (!CWin32Text::toAnsi(std::wstring(1, c), narrow))
			c = L'?';
	CWin32Text::toAnsi(replaced, narrow);
	return narrow;
}

} // namespace

std::vector<std::string> CCommandLineArguments::get(int, char**)
{
	std::vector<std::string> arguments;
	int count = 0;
	wchar_t** wide = win32::CommandLineToArgvW(win32::GetCommandLineW(), &count);
	if (!wide)
		return arguments;
	for (int i = 0; i < count; ++i)
		arguments.push_back(toArgument(wide[i]));
	win32::LocalFree(wide);
	return arguments;
}

} // namespace tandril
