#include "platform/CRegularFile.h"

#include "platform/windows/CWin32Text.h"
#include "platform/windows/Win32.h"

namespace tandril
{

namespace
{

//! Closes the handle it holds when it goes.
class CHandle
{
public:
	explicit CHandle(win32::HANDLE handle) : Handle(handle) {}
	~CHandle()
	{
		if (valid())
			win32::CloseHandle(Handle);
	}
	CHandle(const CHandle&) = delete;
	CHandle& operator=(const CHandle&) = delete;

	bool valid() const { return Handle != win32::invalidHandle() && Handle != nullptr; }
	win32::HANDLE get() const { return Handle; }

private:
	win32::HANDLE Handle;
};

//! The system's text for an error code, without its closing full stop.
std::string errorText(win32::DWORD code)
{
	wchar_t buffer[512] = {};
	const win32::DWORD length =
		win32::FormatMessageW(win32::FormatMessageFromSystem | win32::FormatMessageIgnoreInserts, nullptr, code, 0,
			buffer, static_cast<win32::DWORD>(sizeof(buffer) / sizeof(buffer[0])), nullptr);
	std::wstring wide(buffer, length);
	while (
		!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ' || wide.back() == L'.'))
		wide.pop_back();
	std::string text;
	if (wide.empty() || !CWin32Text::toAnsi(wide, text))
		return "Windows error " + std::to_string(code);
	return text;
}

bool isMissing(win32::DWORD code)
{
	return code == win32::ErrorFileNotFound || code == win32::ErrorPathNotFound || code == win32::ErrorInvalidDrive ||
		code == win32::ErrorInvalidName;
}

} // namespace

CRegularFile::EResult CRegularFile::read(const irr::c8* path, std::vector<irr::c8>& bytes, std::string& reason)
{
	bytes.clear();
	if (!path || !*path)
		return ERF_MISSING;
	// Names reach the player in the ANSI code page, as the engine opens them.
	const std::wstring name = CWin32Text::fromAnsi(path);
	if (name.empty())
	{
		reason = "the name is not valid in the system's code page";
		return ERF_REFUSED;
	}
	// Opening a pipe's client end or a device does not wait; only reading would.
	CHandle file(win32::CreateFileW(name.c_str(), win32::GenericRead,
		win32::FileShareRead | win32::FileShareWrite | win32::FileShareDelete, nullptr, win32::OpenExisting,
		win32::FileAttributeNormal, nullptr));
	if (!file.valid())
	{
		const win32::DWORD code = win32::GetLastError();
		if (isMissing(code))
			return ERF_MISSING;
		// A folder cannot be opened as a file: say what it is, as on other systems.
		const win32::DWORD attributes = win32::GetFileAttributesW(name.c_str());
		if (code == win32::ErrorAccessDenied && attributes != win32::InvalidFileAttributes &&
			(attributes & win32::FileAttributeDirectory))
			reason = "it is not a regular file";
		else
			reason = errorText(code);
		return ERF_REFUSED;
	}
	// Consoles, printers, serial ports and pipes are not files on a disk.
	if (win32::GetFileType(file.get()) != win32::FileTypeDisk)
	{
		reason = "it is not a regular file";
		return ERF_REFUSED;
	}
	long long size = 0;
	if (!win32::GetFileSizeEx(file.get(), &size))
	{
		reason = errorText(win32::GetLastError());
		return ERF_REFUSED;
	}
	if (size < 0 || static_cast<unsigned long long>(size) > MaxSize)
	{
		reason = "it is larger than 512 MiB";
		return ERF_REFUSED;
	}
	bytes.resize(size_t(size));
	size_t done = 0;
	while (done < bytes.size())
	{
		win32::DWORD got = 0;
		if (!win32::ReadFile(
				file.get(), bytes.data() + done, static_cast<win32::DWORD>(bytes.size() - done), &got, nullptr))
		{
			reason = errorText(win32::GetLastError());
			bytes.clear();
			return ERF_REFUSED;
		}
		if (got == 0)
			break;
		done += got;
	}
	// A file that shrank meanwhile is read as far as it goes.
	bytes.resize(done);
	return ERF_READ;
}

} // namespace tandril
