/*
 * Converts texts between UTF-16 and the ANSI code page. toAnsi refuses any text in which a
 * character would be replaced. It sizes the result with a first call, converts with a second, and
 * fails if either call reports that a default character was used. toAnsiPath falls back to the
 * file's short name when the full name does not convert.
 */
#include "platform/windows/CWin32Text.h"

#include "platform/windows/Win32.h"

#include <vector>

namespace tandril
{

bool CWin32Text::toAnsi(const std::wstring& wide, std::string& narrow)
{
	narrow.clear();
	if (wide.empty())
		return true;
	const int wideLength = static_cast<int>(wide.size());
	win32::BOOL lossy = 0;
	const int size = win32::WideCharToMultiByte(win32::CodePageAnsi, win32::NoBestFitChars, wide.data(), wideLength,
		nullptr, 0, nullptr, &lossy);
	// NoBestFitChars stops the system from mapping a character to a lookalike, so lossy reports
	// every character the code page lacks.
	if (size <= 0 || lossy)
		return false;
	narrow.resize(static_cast<size_t>(size));
	lossy = 0;
	if (win32::WideCharToMultiByte(win32::CodePageAnsi, win32::NoBestFitChars, wide.data(), wideLength,
			narrow.data(), size, nullptr, &lossy) != size
		|| lossy)
	{
		narrow.clear();
		return false;
	}
	return true;
}

std::string CWin32Text::toAnsiPath(const std::wstring& path)
{
	std::string narrow;
	if (toAnsi(path, narrow))
		return narrow;
	// With no buffer, the call returns the size needed including the terminating zero. It returns
	// zero on failure, for example when the path does not exist.
	const win32::DWORD size = win32::GetShortPathNameW(path.c_str(), nullptr, 0);
	if (size == 0)
		return std::string();
	std::vector<wchar_t> shortPath(size);
	const win32::DWORD length = win32::GetShortPathNameW(path.c_str(), shortPath.data(), size);
	// On success the call returns the length without the zero. A length of size or more means the
	// buffer was too small, for example because the name changed between the two calls.
	if (length == 0 || length >= size)
		return std::string();
	if (!toAnsi(std::wstring(shortPath.data(), length), narrow))
		return std::string();
	return narrow;
}

std::wstring CWin32Text::fromAnsi(const std::string& narrow)
{
	if (narrow.empty())
		return std::wstring();
	const int narrowLength = static_cast<int>(narrow.size());
	const int size = win32::MultiByteToWideChar(win32::CodePageAnsi, 0, narrow.data(), narrowLength, nullptr, 0);
	if (size <= 0)
		return std::wstring();
	// An explicit input length yields no terminating zero in the count, so wide holds exactly the
	// converted text.
	std::wstring wide(static_cast<size_t>(size), L'\0');
	win32::MultiByteToWideChar(win32::CodePageAnsi, 0, narrow.data(), narrowLength, wide.data(), size);
	return wide;
}

} // namespace tandril
