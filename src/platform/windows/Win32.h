/*
 * Declares by hand the few Win32 types, constants and imported functions that the Windows platform
 * files call, plus two OpenGL queries, so those files include no system header. The type widths
 * follow the 64-bit Windows model, and a static_assert stops the build if DWORD is not 32 bits.
 * Callers pass these constants to the system functions and compare the functions' results against
 * them. The inline helpers build the special handle values that the registry and file functions
 * use.
 */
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

// Every DWORD passed by pointer, such as sizes, types and lengths, relies on this width; with a
// wider type the system would fill only part of the value.
static_assert(sizeof(DWORD) == 4, "Win32's DWORD is 32 bits");

// The predefined key handles are sign-extended 32-bit values.
inline HKEY currentUserKey()
{
	// The value is cast through int32_t and then intptr_t so the 32-bit pattern sign-extends to a
	// full 64-bit pointer. Casting the unsigned value directly would zero-extend it instead.
	return reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000001u)));
}
inline HKEY localMachineKey()
{
	return reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000002u)));
}

// The registry functions return their error code directly as a LONG, not through GetLastError;
// this is their success value.
constexpr LONG ErrorSuccess = 0;
constexpr LONG ErrorMoreData = 234;
constexpr DWORD ErrorInsufficientBuffer = 122;
constexpr DWORD RegSz = 1;
constexpr DWORD RegExpandSz = 2;
constexpr DWORD RegDword = 4;
constexpr DWORD RegOptionNonVolatile = 0;
constexpr DWORD KeyQueryValue = 0x0001;
constexpr DWORD KeyAllAccess = 0xF003F;
// This value selects the system's current ANSI code page, not a fixed one, so conversions follow
// the machine's settings.
constexpr UINT CodePageAnsi = 0;
constexpr UINT CodePageUtf8 = 65001;
constexpr DWORD NoBestFitChars = 0x400;
constexpr DWORD ErrorFileNotFound = 2;
constexpr DWORD ErrorPathNotFound = 3;
constexpr DWORD ErrorAccessDenied = 5;
constexpr DWORD ErrorInvalidDrive = 15;
constexpr DWORD ErrorInvalidName = 123;
constexpr DWORD GenericRead = 0x80000000u;
constexpr DWORD FileShareRead = 0x1;
constexpr DWORD FileShareWrite = 0x2;
constexpr DWORD FileShareDelete = 0x4;
constexpr DWORD OpenExisting = 3;
constexpr DWORD FileAttributeDirectory = 0x10;
constexpr DWORD FileAttributeNormal = 0x80;
constexpr DWORD InvalidFileAttributes = 0xFFFFFFFFu;
constexpr DWORD FileTypeDisk = 1;
constexpr DWORD FormatMessageIgnoreInserts = 0x200;
constexpr DWORD FormatMessageFromSystem = 0x1000;

// This is the handle CreateFileW returns on failure. CHandle also treats null as invalid.
inline HANDLE invalidHandle()
{
	return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
}

// C linkage keeps these names unmangled so they resolve against the system DLLs' exports through
// dllimport.
extern "C"
{
__declspec(dllimport) DWORD GetModuleFileNameW(HMODULE module, wchar_t* fileName, DWORD size);
__declspec(dllimport) DWORD GetShortPathNameW(const wchar_t* longPath, wchar_t* shortPath, DWORD size);
__declspec(dllimport) UINT GetWindowsDirectoryW(wchar_t* buffer, UINT size);
__declspec(dllimport) DWORD GetLastError();
__declspec(dllimport) wchar_t* GetCommandLineW();
__declspec(dllimport) wchar_t** CommandLineToArgvW(const wchar_t* commandLine, int* count);
__declspec(dllimport) void* LocalFree(void* memory);
// With defaultChar null, the code page's own default character is used. usedDefaultChar is the
// flag that toAnsi reads to detect a loss.
__declspec(dllimport) int WideCharToMultiByte(UINT codePage, DWORD flags, const wchar_t* wide, int wideLength,
	char* narrow, int narrowSize, const char* defaultChar, BOOL* usedDefaultChar);
__declspec(dllimport) int MultiByteToWideChar(UINT codePage, DWORD flags, const char* narrow, int narrowLength,
	wchar_t* wide, int wideSize);
__declspec(dllimport) LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, DWORD access, HKEY* result);
__declspec(dllimport) LONG RegOpenKeyExW(HKEY key, const wchar_t* subKey, DWORD options, DWORD access, HKEY* result);
__declspec(dllimport) LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* className,
	DWORD options, DWORD access, void* security, HKEY* result, DWORD* disposition);
// With data null, size receives the number of bytes needed; readValue relies on this two-call
// pattern.
__declspec(dllimport) LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type,
	unsigned char* data, DWORD* size);
__declspec(dllimport) LONG RegQueryValueExW(HKEY key, const wchar_t* valueName, DWORD* reserved, DWORD* type,
	unsigned char* data, DWORD* size);
__declspec(dllimport) LONG RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type,
	const unsigned char* data, DWORD size);
__declspec(dllimport) LONG RegCloseKey(HKEY key);
__declspec(dllimport) HANDLE CreateFileW(const wchar_t* fileName, DWORD access, DWORD shareMode, void* security,
	DWORD creation, DWORD flags, HANDLE templateFile);
__declspec(dllimport) DWORD GetFileType(HANDLE file);
__declspec(dllimport) DWORD GetFileAttributesW(const wchar_t* fileName);
// The size is a LARGE_INTEGER, a 64-bit value.
__declspec(dllimport) BOOL GetFileSizeEx(HANDLE file, long long* size);
// toRead is a DWORD, so one call reads at most 4 GiB less one byte. read receives the count
// actually read, which is zero at the end of the file.
__declspec(dllimport) BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped);
__declspec(dllimport) BOOL CloseHandle(HANDLE object);
__declspec(dllimport) DWORD FormatMessageW(
	DWORD flags, const void* source, DWORD messageId, DWORD languageId, wchar_t* buffer, DWORD size, void* arguments);
}

// OpenGL 1.1, from opengl32.dll: the few calls the platform files make on
// the engine's current context.
using GLenum = unsigned int;
using GLint = int;
// These are queried on the current context by CMultisampleQuery, which counts multisampling only
// when both are positive.
constexpr GLenum GlSampleBuffers = 0x80A8;
constexpr GLenum GlSamples = 0x80A9;
extern "C" __declspec(dllimport) void glGetIntegerv(GLenum name, GLint* values);

} // namespace tandril::win32

#endif
