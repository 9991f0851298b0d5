/*
 * Keeps the store as a JSON object of encoded key paths. Each key path is an object mapping
 * encoded value names to {"type", "data"} entries. Every operation loads the file afresh. A write
 * loads the store, sets one entry and replaces the whole file, so each call sees the last
 * successful write. Key paths, names and texts pass through encodeBytes, so arbitrary bytes
 * survive in JSON's UTF-8 strings.
 */
#include "platform/CUserSettingsStore.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using irr::c8;
using irr::s32;
using irr::u32;
using irr::u8;
using json = nlohmann::json;

namespace tandril
{

namespace
{

// These are the type tags stored with each entry, and readValue accepts an entry only when its tag
// matches the kind of its data.
const char IntType[] = "dword";
const char StringType[] = "sz";

//! Each byte becomes the code point of the same number, in UTF-8.
std::string encodeBytes(const std::string& bytes)
{
	std::string out;
	out.reserve(bytes.size());
	for (const char c : bytes)
	{
		const u8 b = u8(c);
		if (b < 0x80)
			out.push_back(char(b));
		else
		{
			out.push_back(char(0xC0 | (b >> 6)));
			out.push_back(char(0x80 | (b & 0x3F)));
		}
	}
	return out;
}

//! The inverse of encodeBytes; false for code points above 255.
bool decodeBytes(const std::string& text, std::string& bytes)
{
	bytes.clear();
	for (size_t i = 0; i < text.size(); ++i)
	{
		const u8 b = u8(text[i]);
		if (b < 0x80)
			bytes.push_back(char(b));
		else if ((b == 0xC2 || b == 0xC3) && i + 1 < text.size() && (u8(text[i + 1]) & 0xC0) == 0x80)
			bytes.push_back(char(((b & 0x03) << 6) | (u8(text[++i]) & 0x3F)));
		else
			return false;
	}
	return true;
}

enum class ELoad
{
	Loaded,
	Unusable
};

//! A missing file is an empty store.
ELoad load(const std::string& path, json& store)
{
	// Starting from an empty object means a missing file reads as an empty store.
	store = json::object();
	std::ifstream file(path, std::ios::binary);
	if (!file)
	{
		std::error_code error;
		// A file that is absent loads as empty. One that exists but cannot be opened, or whose
		// existence cannot be checked, is Unusable and so is never overwritten.
		return std::filesystem::exists(path, error) || error ? ELoad::Unusable : ELoad::Loaded;
	}
	std::stringstream text;
	text << file.rdbuf();
	if (file.bad())
		return ELoad::Unusable;
	// Parsing without exceptions yields a discarded value on bad JSON, which fails the object test
	// below.
	store = json::parse(text.str(), nullptr, false);
	if (!store.is_object())
		return ELoad::Unusable;
	// Every top-level member must be an object, so the indexing in write always lands inside an
	// object.
	for (const auto& key : store.items())
		if (!key.value().is_object())
			return ELoad::Unusable;
	return ELoad::Loaded;
}

bool writeAll(int descriptor, const std::string& bytes)
{
	size_t done = 0;
	while (done < bytes.size())
	{
		const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
		// A write that returns zero also fails, so the loop cannot spin forever.
		if (written <= 0)
			return false;
		done += size_t(written);
	}
	return true;
}

//! Writes through a temporary file beside path and renames it over path.
bool replaceFile(const std::string& path, const std::string& bytes)
{
	std::error_code error;
	const std::filesystem::path directory = std::filesystem::path(path).parent_path();
	std::filesystem::create_directories(directory, error);
	if (error)
		return false;
	// mkstemp creates a uniquely named file in the same directory, so the rename stays on one
	// filesystem and replaces path in one step.
	std::string temporary = path + ".XXXXXX";
	const int descriptor = ::mkstemp(temporary.data());
	if (descriptor < 0)
		return false;
	// fsync puts the new contents on disk before the file takes the store's name.
	const bool written = writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
	const bool closed = ::close(descriptor) == 0;
	// On any failure the temporary file is removed and path keeps its earlier contents.
	if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
	{
		::unlink(temporary.c_str());
		return false;
	}
	return true;
}

bool write(const std::string& path, const c8* keyPath, const c8* valueName, json entry)
{
	if (path.empty() || !keyPath || !valueName)
		return false;
	json store;
	if (load(path, store) != ELoad::Loaded)
		return false;
	// The key path and the value name are encoded like texts, and the dump indents with one tab
	// per level.
	store[encodeBytes(keyPath)][encodeBytes(valueName)] = std::move(entry);
	return replaceFile(path, store.dump(1, '\t') + "\n");
}

} // namespace

std::string CUserSettingsStore::getDefaultPath()
{
	std::string base;
	const char* configHome = std::getenv("XDG_CONFIG_HOME");
	// Only absolute paths count; a relative XDG_CONFIG_HOME or HOME is ignored.
	if (configHome && configHome[0] == '/')
		base = configHome;
	else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
		base = std::string(home) + "/.config";
	else
		return std::string();
	return base + "/tandril/registry.json";
}

CUserSettingsStore::CUserSettingsStore(std::string path)
	: Path(std::move(path))
{
}

bool CUserSettingsStore::readValue(const c8* keyPath, const c8* valueName, void* buffer, u32 bufferSize) const
{
	if (Path.empty() || !keyPath || !valueName || !buffer)
		return false;
	json store;
	if (load(Path, store) != ELoad::Loaded)
		return false;
	const auto key = store.find(encodeBytes(keyPath));
	if (key == store.end())
		return false;
	const auto value = key->find(encodeBytes(valueName));
	if (value == key->end() || !value->is_object())
		return false;
	const auto type = value->find("type");
	const auto data = value->find("data");
	if (type == value->end() || data == value->end())
		return false;

	std::string bytes;
	// The range from -2^31 to 2^32 - 1 admits both signed and unsigned 32-bit values. Both -1 and
	// 4294967295 give the bytes FF FF FF FF.
	if (*type == IntType && data->is_number_integer() && data->get<std::int64_t>() >= -2147483648LL
		&& data->get<std::int64_t>() <= 4294967295LL)
	{
		// Signed or unsigned: the value's four bytes either way.
		const u32 number = u32(data->get<std::int64_t>());
		// Writes the bytes least significant first: 0x12345678 becomes 78 56 34 12.
		for (u32 i = 0; i < 4; ++i)
			bytes.push_back(char(u8(number >> (8 * i))));
	}
	else if (*type == StringType && data->is_string() && decodeBytes(data->get<std::string>(), bytes))
		// Texts are handed out terminated, so a caller's buffer is always a
		// usable string; a buffer without room for the zero is too small.
		bytes.push_back('\0');
	else
		return false;

	// An integer needs 4 bytes and a text its length plus one, so "ab" needs 3. The buffer is
	// written only once the value fits.
	if (bytes.size() > bufferSize)
		return false;
	std::memcpy(buffer, bytes.data(), bytes.size());
	return true;
}

bool CUserSettingsStore::writeInt(const c8* keyPath, const c8* valueName, s32 value)
{
	// A signed 32-bit value always falls within the range readValue accepts.
	return write(Path, keyPath, valueName, json{{"type", IntType}, {"data", value}});
}

bool CUserSettingsStore::writeString(const c8* keyPath, const c8* valueName, const c8* text)
{
	if (!text)
		return false;
	return write(Path, keyPath, valueName, json{{"type", StringType}, {"data", encodeBytes(text)}});
}

} // namespace tandril
