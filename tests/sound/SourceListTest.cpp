/*
 * Checks CSourceList's ordering, lookup and removal with sources made by makeSource. Names are
 * kept sorted by raw byte value, an already-present name is refused, at() returns null outside
 * 0..count-1, and find matches only exact names. remove hands the source back, and the test drops
 * it.
 */
#include "CSourceList.h"

#include <gtest/gtest.h>

#include <memory>

using namespace audrel;

namespace
{

// Returns a new source named name; the test either passes it to the list or drops it itself.
CSoundSource* makeSource(const std::shared_ptr<CSoundCore>& core, const std::string& name)
{
	SSourceOrigin origin;
	origin.FileName = name;
	return new CSoundSource(core, name, origin, ESM_AUTO_DETECT);
}

} // namespace

TEST(SourceList, keepsNamesInByteOrderAndFindsExactNames)
{
	auto core = std::make_shared<CSoundCore>();
	CSourceList list;
	const char* names[] = {"b.wav", "a.wav", "B.wav", "a", "a.wav.ogg", "\xC3\xA9.wav", "ab"};
	for (const char* name : names)
		EXPECT_TRUE(list.insert(makeSource(core, name)));
	// A second "a.wav" is refused. The test still holds this source and releases it with drop.
	CSoundSource* duplicate = makeSource(core, "a.wav");
	EXPECT_FALSE(list.insert(duplicate));
	duplicate->drop();

	// Byte order puts 'B' (0x42) before 'a' (0x61), "a" before its extension "a.wav", and
	// "a.wav.ogg" before "ab" because '.' (0x2E) is below 'b'. The name whose first byte is 0xC3
	// comes after every ASCII-led name.
	const char* expected[] = {"B.wav", "a", "a.wav", "a.wav.ogg", "ab", "b.wav", "\xC3\xA9.wav"};
	ASSERT_EQ(list.getCount(), 7);
	for (int i = 0; i < 7; ++i)
		EXPECT_STREQ(list.at(i)->getName(), expected[i]) << i;
	EXPECT_EQ(list.at(-1), nullptr);
	EXPECT_EQ(list.at(7), nullptr);

	for (const char* name : names)
		ASSERT_NE(list.find(name), nullptr) << name;
	EXPECT_STREQ(list.find("a.wav")->getName(), "a.wav");
	EXPECT_EQ(list.find("A.wav"), nullptr);
	EXPECT_EQ(list.find("a.wa"), nullptr);
	EXPECT_EQ(list.find(""), nullptr);

	// remove returns the detached source for the caller to drop. A second remove of the same name
	// finds nothing.
	CSoundSource* removed = list.remove("a.wav");
	ASSERT_NE(removed, nullptr);
	removed->drop();
	EXPECT_EQ(list.find("a.wav"), nullptr);
	EXPECT_EQ(list.remove("a.wav"), nullptr);
	EXPECT_EQ(list.getCount(), 6);
}
