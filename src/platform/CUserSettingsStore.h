#ifndef TANDRIL_PLATFORM_CUSERSETTINGSSTORE_H
#define TANDRIL_PLATFORM_CUSERSETTINGSSTORE_H

#include <irrTypes.h>

#include <string>

namespace tandril
{

//! Small per-user settings, each under a key path and a value name: 32-bit
//! integers and 8-bit texts. On Windows they live in the registry under the
//! current user's key; elsewhere in one JSON file, described below.
/** Every byte of a text, key path or name is kept as it is (stored as the code
point of the same number), so any 8-bit text reads back unchanged. Each write
replaces the file as a whole through a temporary file and a rename, so a
failed write leaves the earlier file intact. A file that is not a store
(unreadable, not JSON, wrong shape) is never overwritten: reads and writes
then fail. */
class CUserSettingsStore
{
public:
	//! tandril/registry.json under $XDG_CONFIG_HOME, or under ~/.config
	//! when that is unset or not absolute; empty when neither is known.
	//! On Windows: "HKEY_CURRENT_USER".
	static std::string getDefaultPath();

	//! An empty path makes every operation fail.
	explicit CUserSettingsStore(std::string path);

	//! Copies the value's bytes (an integer's four, little-endian; a text's
	//! bytes and a terminating zero) into buffer. False, with buffer
	//! untouched, when the value is missing or does not fit.
	bool readValue(const irr::c8* keyPath, const irr::c8* valueName, void* buffer, irr::u32 bufferSize) const;

	bool writeInt(const irr::c8* keyPath, const irr::c8* valueName, irr::s32 value);
	bool writeString(const irr::c8* keyPath, const irr::c8* valueName, const irr::c8* text);

	const std::string& getPath() const { return Path; }

private:
	std::string Path;
};

} // namespace tandril

#endif
