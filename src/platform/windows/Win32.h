#ifndef TANDRIL_PLATFORM_WINDOWS_WIN32_H
#define TANDRIL_PLATFORM_WINDOWS_WIN32_H

// The few Win32 declarations the Windows platform files use, written out
// here so that no system header's macros (min, max, CreateFile, ...) leak
// into the player. 64-bit Windows only: one calling convention, and a
// DWORD is 32 bits wide (long is 32 bits there).

#include <cstdint>

namespace tandril::win32
{

using DWORD = unsigned long;
using LONG = long;
using BOOL = int;
using UINT = unsigned int;
using HANDLE = void*;
using HMODULE = struct SModule*;
using HKEY = struct SKey*;
using FARPROC = std::intptr_t (*)();

static_assert(sizeof(DWORD) == 4, "Win32's DWORD is 32 bits");

// The predefined key handles are sign-extended 32-bit values.
inline HKEY currentUserKey()
{
	return reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000001u)));
}
inline HKEY localMachineKey()
{
	return reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000002u)));
}

constexpr LONG ErrorSuccess = 0;
constexpr LONG ErrorMoreData = 234;
constexpr DWORD ErrorInsufficientBuffer = 122;
constexpr DWORD RegSz = 1;
constexpr DWORD RegExpandSz = 2;
constexpr DWORD RegDword = 4;
constexpr DWORD RegOptionNonVolatile = 0;
constexpr DWORD KeyQueryValue = 0x0001;
constexpr DWORD KeyAllAccess = 0xF003F;
constexpr UINT CodePageAnsi = 0;
constexpr UINT CodePageUtf8 = 65001;
constexpr DWORD NoBestFitChars = 0x400;

extern "C"
{
__declspec(dllimport) DWORD GetModuleFileNameW(HMODULE module, wchar_t* fileName, DWORD size);
__declspec(dllimport) DWORD GetShortPathNameW(const wchar_t* longPath, wchar_t* shortPath, DWORD size);
__declspec(dllimport) UINT GetWindowsDirectoryW(wchar_t* buffer, UINT size);
__declspec(dllimport) DWORD GetLastError();
__declspec(dllimport) wchar_t* GetCommandLineW();
__declspec(dllimport) wchar_t** CommandLineToArgvW(const wchar_t* commandLine, int* count);
__declspec(dllimport) void* LocalFree(void* memory);
__declspec(dllimport) int WideCharToMultiByte(UINT codePage, DWORD flags, const wchar_t* wide, int wideLength,
	char* narrow, int narrowSize, const char* defaultChar, BOOL* usedDefaultChar);
__declspec(dllimport) int MultiByteToWideChar(UINT codePage, DWORD flags, const char* narrow, int narrowLength,
	wchar_t* wide, int wideSize);
__declspec(dllimport) LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, DWORD access, HKEY* result);
__declspec(dllimport) LONG RegOpenKeyExW(HKEY key, const wchar_t* subKey, DWORD options, DWORD access, HKEY* result);
__declspec(dllimport) LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* className,
	DWORD options, DWORD access, void* security, HKEY* result, DWORD* disposition);
__declspec(dllimport) LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type,
	unsigned char* data, DWORD* size);
__declspec(dllimport) LONG RegQueryValueExW(HKEY key, const wchar_t* valueName, DWORD* reserved, DWORD* type,
	unsigned char* data, DWORD* size);
__declspec(dllimport) LONG RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type,
	const unsigned char* data, DWORD size);
__declspec(dllimport) LONG RegCloseKey(HKEY key);
}

} // namespace tandril::win32

#endif
