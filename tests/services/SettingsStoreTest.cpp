/*
 * Tests the settings store behind CCarveServices' registry-style read and write calls. Values are
 * kept in tandril/registry.json under XDG_CONFIG_HOME. Each test points XDG_CONFIG_HOME at a fresh
 * temporary directory through CScopedEnvironment, so the store starts absent and goes when the
 * directory does. The tests cover round trips and replacement, and failed reads that leave outputs
 * untouched. They also cover byte-exact keys and names, hand-written files with dword and sz
 * entries, refusal to overwrite files that are not a store, and how the path is chosen.
 */
#include "platform/CUserSettingsStore.h"
#include "services/CCarveServices.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

using namespace irr;
using tandril::carve::CCarveServices;
using tandril::CUserSettingsStore;
using tandril::test::CTemporaryDirectory;

namespace
{

//! Sets an environment variable for the test's lifetime.
class CScopedEnvironment
{
public:
	// The constructor saves any current value of the variable before changing it, so the
	// destructor can put it back. A null value unsets the variable.
	CScopedEnvironment(const char* name, const char* value)
		: Name(name)
	{
		if (const char* old = std::getenv(name))
			Old = old;
		if (value)
			setenv(name, value, 1);
		else
			unsetenv(name);
	}
	~CScopedEnvironment()
	{
		// Restores the saved value, or unsets the variable if it had no value before.
		if (Old)
			setenv(Name, Old->c_str(), 1);
		else
			unsetenv(Name);
	}

private:
	// Only the pointer is kept, so the name must outlive this object. Every caller here passes a
	// string literal.
	const char* Name;
	std::optional<std::string> Old;
};

class SettingsStoreTest : public ::testing::Test
{
protected:
	std::string storePath() const { return Directory.path() + "/tandril/registry.json"; }

	// Members are built in declaration order, so Directory exists before ConfigHome reads its
	// path. They are destroyed in reverse, so the environment is restored before the directory is
	// removed.
	CTemporaryDirectory Directory;
	CScopedEnvironment ConfigHome{"XDG_CONFIG_HOME", Directory.path().c_str()};
	// Created after ConfigHome has set XDG_CONFIG_HOME, and dropped in TearDown before the members
	// are destroyed.
	CCarveServices* Services = new CCarveServices(nullptr, nullptr);

	void TearDown() override { Services->drop(); }
};

TEST_F(SettingsStoreTest, ValuesWrittenReadBackUnderTheSameKeyAndName)
{
	ASSERT_TRUE(Services->writeRegistryInt("Software\\Carve\\Editor", "WindowWidth", -1280));
	ASSERT_TRUE(Services->writeRegistryString("Software\\Carve\\Editor", "LastFile", "C:\\work\\demo.vorn"));
	ASSERT_TRUE(Services->writeRegistryInt("Software\\Carve\\Other", "WindowWidth", 7));
	EXPECT_TRUE(std::filesystem::exists(storePath()));

	s32 width = 0;
	EXPECT_TRUE(Services->readRegistryInt("Software\\Carve\\Editor", "WindowWidth", &width));
	EXPECT_EQ(width, -1280);
	char text[64];
	// The buffer is filled with 'x' first, so a missing terminator or a short copy would show up
	// in the string comparison.
	std::memset(text, 'x', sizeof(text));
	EXPECT_TRUE(Services->readRegistryValue("Software\\Carve\\Editor", "LastFile", text, sizeof(text)));
	EXPECT_STREQ(text, "C:\\work\\demo.vorn");
	// An integer read as bytes: four, little-endian.
	u8 bytes[4] = {};
	EXPECT_TRUE(Services->readRegistryValue("Software\\Carve\\Other", "WindowWidth", bytes, 4));
	EXPECT_EQ(bytes[0], 7);
	EXPECT_EQ(bytes[3], 0);

	// A new value replaces the old one and leaves the others.
	ASSERT_TRUE(Services->writeRegistryString("Software\\Carve\\Editor", "WindowWidth", "wide"));
	EXPECT_TRUE(Services->readRegistryValue("Software\\Carve\\Editor", "WindowWidth", text, sizeof(text)));
	EXPECT_STREQ(text, "wide");
	EXPECT_TRUE(Services->readRegistryInt("Software\\Carve\\Other", "WindowWidth", &width));
	EXPECT_EQ(width, 7);

	// No temporary file stays behind.
	int files = 0;
	// Counts the regular files in the store folder. A count of one means only registry.json
	// remains after the writes.
	for (const auto& entry : std::filesystem::directory_iterator(Directory.path() + "/tandril"))
		files += entry.is_regular_file() ? 1 : 0;
	EXPECT_EQ(files, 1);
}

TEST_F(SettingsStoreTest, FailedReadsLeaveTheOutputAsItWas)
{
	// The outputs start with known contents, so the final checks can tell whether any failed read
	// wrote to them.
	s32 value = 1234;
	char text[4] = {'a', 'b', 'c', 'd'};
	// No store file at all.
	EXPECT_FALSE(Services->readRegistryInt("Key", "Missing", &value));
	ASSERT_TRUE(Services->writeRegistryString("Key", "Long", "longer"));
	ASSERT_TRUE(Services->writeRegistryString("Key", "Four", "four"));
	struct SCase
	{
		const char* Key;
		const char* Name;
		u32 Size;
	};
	// The cases are: a missing name; a missing key; "longer", which does not fit in four bytes;
	// "four", which leaves no room for its zero; a null key; and a null name.
	for (const SCase& c : {SCase{"Key", "Missing", 4}, SCase{"Other", "Long", 4},
			 SCase{"Key", "Long", 4}, SCase{"Key", "Four", 4}, SCase{nullptr, "Long", 4}, SCase{"Key", nullptr, 4}})
	{
		SCOPED_TRACE(std::string(c.Key ? c.Key : "null") + "/" + (c.Name ? c.Name : "null"));
		EXPECT_FALSE(Services->readRegistryInt(c.Key, c.Name, &value));
		EXPECT_FALSE(Services->readRegistryValue(c.Key, c.Name, text, c.Size));
	}
	EXPECT_EQ(value, 1234);
	EXPECT_EQ(std::string(text, 4), "abcd");
	EXPECT_FALSE(Services->readRegistryInt("Key", "Four", nullptr));
	// Room for the text and its zero.
	char five[5];
	EXPECT_TRUE(Services->readRegistryValue("Key", "Four", five, 5));
	EXPECT_STREQ(five, "four");
}

TEST_F(SettingsStoreTest, EveryByteOfTextsKeysAndNamesIsKept)
{
	const char key[] = "Soft\xE4re\\\x01\xFF";
	const char name[] = "N\xC3\xA9";
	const char value[] = "\x80\x7F\xC0\xFE caf\xE9";
	// The write and read must keep these strings byte for byte. strcmp then compares the whole
	// value.
	ASSERT_TRUE(Services->writeRegistryString(key, name, value));
	char text[32];
	ASSERT_TRUE(Services->readRegistryValue(key, name, text, sizeof(text)));
	EXPECT_STREQ(text, value);
	// A differently encoded name is another name.
	EXPECT_FALSE(Services->readRegistryValue(key, "N\xE9", text, sizeof(text)));
}

TEST_F(SettingsStoreTest, AHandWrittenStoreIsRead)
{
	std::filesystem::create_directories(Directory.path() + "/tandril");
	Directory.write("tandril/registry.json",
		std::string("{\"Software\\\\Carve\": {\"Grid\": {\"type\": \"dword\", \"data\": 16},\n"
					"  \"Name\": {\"type\": \"sz\", \"data\": \"caf\\u00e9\"},\n"
					"  \"Odd\": {\"type\": \"binary\", \"data\": 1},\n"
					"  \"Wide\": {\"type\": \"sz\", \"data\": \"\\u0100\"},\n"
					"  \"Unsigned\": {\"type\": \"dword\", \"data\": 4294967295},\n"
					"  \"Huge\": {\"type\": \"dword\", \"data\": 4294967296}}}\n"));
	s32 grid = 0;
	EXPECT_TRUE(Services->readRegistryInt("Software\\Carve", "Grid", &grid));
	EXPECT_EQ(grid, 16);
	char text[8];
	EXPECT_TRUE(Services->readRegistryValue("Software\\Carve", "Name", text, sizeof(text)));
	EXPECT_STREQ(text, "caf\xE9");
	// A dword of 4294967295 fills all 32 bits, so it reads back as -1 in an s32.
	EXPECT_TRUE(Services->readRegistryInt("Software\\Carve", "Unsigned", &grid));
	EXPECT_EQ(grid, -1);
	// Reset to a known value so the failing reads below can be seen not to write it.
	grid = 5;
	// Unknown kinds, characters beyond one byte and numbers beyond 32 bits.
	EXPECT_FALSE(Services->readRegistryInt("Software\\Carve", "Odd", &grid));
	EXPECT_FALSE(Services->readRegistryValue("Software\\Carve", "Wide", text, sizeof(text)));
	EXPECT_FALSE(Services->readRegistryInt("Software\\Carve", "Huge", &grid));
	EXPECT_EQ(grid, 5);
}

TEST_F(SettingsStoreTest, AFileThatIsNoStoreIsNeverOverwritten)
{
	std::filesystem::create_directories(Directory.path() + "/tandril");
	// None of the three contents is an object of keys holding name objects: one is plain text, one
	// is an array, and one maps a key to a number.
	for (const std::string& content : {std::string("not json"), std::string("[1, 2]"), std::string("{\"Key\": 5}")})
	{
		SCOPED_TRACE(content);
		Directory.write("tandril/registry.json", content);
		EXPECT_FALSE(Services->writeRegistryInt("Key", "Other", 1));
		EXPECT_FALSE(Services->writeRegistryString("Key", "Name", "x"));
		char text[8];
		EXPECT_FALSE(Services->readRegistryValue("Key", "Name", text, sizeof(text)));
		// The file must still hold exactly what was written, so neither failed write touched it.
		const std::vector<unsigned char> after = CTemporaryDirectory::read(storePath());
		EXPECT_EQ(std::string(after.begin(), after.end()), content);
	}
}

TEST_F(SettingsStoreTest, TheStoreLivesUnderTheUsersConfigurationDirectory)
{
	// With XDG_CONFIG_HOME set to an absolute path, the store sits directly under it.
	EXPECT_EQ(CUserSettingsStore::getDefaultPath(), storePath());
	{
		// A relative XDG_CONFIG_HOME is not used, so the path falls back to HOME followed by
		// .config.
		CScopedEnvironment relative("XDG_CONFIG_HOME", "relative/dir");
		CScopedEnvironment home("HOME", "/home/someone");
		EXPECT_EQ(CUserSettingsStore::getDefaultPath(), "/home/someone/.config/tandril/registry.json");
	}
	{
		// With neither variable set there is no path, and both reads and writes fail without
		// touching the output.
		CScopedEnvironment unset("XDG_CONFIG_HOME", nullptr);
		CScopedEnvironment home("HOME", nullptr);
		EXPECT_EQ(CUserSettingsStore::getDefaultPath(), "");
		s32 value = 3;
		EXPECT_FALSE(Services->writeRegistryInt("Key", "Name", 1));
		EXPECT_FALSE(Services->readRegistryInt("Key", "Name", &value));
		EXPECT_EQ(value, 3);
	}
}

TEST_F(SettingsStoreTest, AWriteThatCannotReachTheDirectoryFailsAndWritesNothing)
{
	// A file where the store's directory should be.
	Directory.write("tandril", std::string("in the way"));
	// The write fails because the folder cannot be made, and the blocking file keeps all 10 bytes
	// of "in the way".
	EXPECT_FALSE(Services->writeRegistryInt("Key", "Name", 1));
	EXPECT_EQ(CTemporaryDirectory::read(Directory.file("tandril")).size(), 10u);
}

} // namespace
