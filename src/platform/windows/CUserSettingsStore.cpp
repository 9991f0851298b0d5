/*
 * Reads and writes user settings in the Windows registry under the current user's hive. Every call
 * refuses unless the store was built with RootName, so that name is the only path that works. Each
 * call opens or creates its key through CKey, which closes it when the call returns, so no key
 * stays open between calls. Reads copy a value to the caller only when it fits whole, and writes
 * store integers as REG_DWORD and texts as REG_SZ.
 */
#include "platform/CUserSettingsStore.h"

#include "platform/windows/Win32.h"

#include <cstring>
#include <vector>

using irr::c8;
using irr::s32;
using irr::u32;

namespace tandril
{

namespace
{

// The name that getDefaultPath hands out, and the only Path that the read and write methods
// accept.
const char RootName[] = "HKEY_CURRENT_USER";

//! Closes the key it holds when it goes.
class CKey
{
public:
	CKey() = default;
	~CKey()
	{
		if (Handle)
			win32::RegCloseKey(Handle);
	}
	CKey(const CKey&) = delete;
	CKey& operator=(const CKey&) = delete;

	// Opens the key for queries only. create instead asks for full access and makes the key when
	// it is absent.
	bool open(const c8* keyPath)
	{
		return win32::RegOpenKeyExA(win32::currentUserKey(), keyPath, 0, win32::KeyQueryValue, &Handle)
			== win32::ErrorSuccess;
	}
	bool create(const c8* keyPath)
	{
		return win32::RegCreateKeyExA(win32::currentUserKey(), keyPath, 0, nullptr, win32::RegOptionNonVolatile,
				   win32::KeyAllAccess, nullptr, &Handle, nullptr)
			== win32::ErrorSuccess;
	}
	win32::HKEY get() const { return Handle; }

private:
	win32::HKEY Handle = nullptr;
};

} // namespace

std::string CUserSettingsStore::getDefaultPath()
{
	return RootName;
}

CUserSettingsStore::CUserSettingsStore(std::string path)
	: Path(std::move(path))
{
}

bool CUserSettingsStore::readValue(const c8* keyPath, const c8* valueName, void* buffer, u32 bufferSize) const
{
	if (Path != RootName || !keyPath || !valueName || !buffer)
		return false;
	CKey key;
	if (!key.open(keyPath))
		return false;
	win32::DWORD type = 0;
	win32::DWORD size = 0;
	// This first query passes no buffer and only learns the value's size in bytes.
	if (win32::RegQueryValueExA(key.get(), valueName, nullptr, &type, nullptr, &size) != win32::ErrorSuccess)
		return false;
	// Read whole into a buffer of our own, so that a value that does not fit
	// leaves the caller's untouched; texts get their terminating zero.
	std::vector<unsigned char> data(size + 1u, 0);
	if (win32::RegQueryValueExA(key.get(), valueName, nullptr, &type, data.data(), &size) != win32::ErrorSuccess)
		return false;
	// data has size + 1 bytes, so data[length++] stays in range. For example, a text "abc" stored
	// without its zero gives size 3; data[3] becomes 0 and length becomes 4.
	u32 length = size;
	if (type == win32::RegSz || type == win32::RegExpandSz)
	{
		if (length == 0 || data[length - 1] != 0)
			data[length++] = 0;
	}
	// A bufferSize of 4 holds a REG_DWORD exactly, and also the text "abc" with its added zero.
	if (length > bufferSize)
		return false;
	std::memcpy(buffer, data.data(), length);
	return true;
}

bool CUserSettingsStore::writeInt(const c8* keyPath, const c8* valueName, s32 value)
{
	if (Path != RootName || !keyPath || !valueName)
		return false;
	CKey key;
	if (!key.create(keyPath))
		return false;
	// The bytes are stored low byte first, the little-endian layout of a REG_DWORD. For example,
	// -2 (0xFFFFFFFE) is stored as FE FF FF FF.
	unsigned char bytes[4];
	for (u32 i = 0; i < 4; ++i)
		bytes[i] = static_cast<unsigned char>(static_cast<u32>(value) >> (8 * i));
	return win32::RegSetValueExA(key.get(), valueName, 0, win32::RegDword, bytes, 4) == win32::ErrorSuccess;
}

bool CUserSettingsStore::writeString(const c8* keyPath, const c8* valueName, const c8* text)
{
	if (Path != RootName || !keyPath || !valueName || !text)
		return false;
	CKey key;
	if (!key.create(keyPath))
		return false;
	// The length from strlen leaves out the terminating zero; readValue adds one back when it is
	// absent.
	return win32::RegSetValueExA(key.get(), valueName, 0, win32::RegSz, reinterpret_cast<const unsigned char*>(text),
			   static_cast<win32::DWORD>(std::strlen(text)))
		== win32::ErrorSuccess;
}

} // namespace tandril
