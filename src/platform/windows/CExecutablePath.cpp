/*
 * Asks Windows for the module's path in wide characters, growing the buffer until it fits, then
 * converts it with toAnsiPath. An empty conversion counts as failure.
 */
#include "platform/CExecutablePath.h"

#include "platform/windows/CWin32Text.h"
#include "platform/windows/Win32.h"

#include <string>

namespace tandril
{

bool CExecutablePath::get(irr::core::stringc& path)
{
	path = "";
	// Long paths need more than MAX_PATH: grow until the name fits.
	std::wstring buffer(260, L'\0');
	for (;;)
	{
		const win32::DWORD length =
			win32::GetModuleFileNameW(nullptr, buffer.data(), static_cast<win32::DWORD>(buffer.size()));
		if (length == 0)
			return false;
		// A length equal to the buffer size means the name was truncated. The buffer doubles from
		// 260 up to 33280, and truncation at that size fails because it is already at least 32768.
		if (length < buffer.size())
		{
			buffer.resize(length);
			break;
		}
		if (buffer.size() >= 32768)
			return false;
		buffer.resize(buffer.size() * 2);
	}
	const std::string narrow = CWin32Text::toAnsiPath(buffer);
	if (narrow.empty())
		return false;
	path = narrow.c_str();
	return true;
}

} // namespace tandril
