/*
 * Tests SExecutableTrailer, a fixed 48-byte record holding a magic value, the document's offset
 * and size, and window and driver settings. The tests cover its defaults, its byte layout through
 * decode and encode, resetToDefaults, and the check by locatesDocument that the stated document
 * range fits in a file before the trailer's own 48 bytes.
 */
#include "player/SExecutableTrailer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using tandril::SExecutableTrailer;

namespace
{

// Writes the value little-endian, lowest byte first.
void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
	for (int i = 0; i < 4; ++i)
		bytes[at + i] = uint8_t(value >> (8 * i));
}

TEST(ExecutableTrailerTest, DefaultsAreTheDocumentedOnes)
{
	const SExecutableTrailer t;
	EXPECT_EQ(t.DocumentOffset, 0u);
	EXPECT_EQ(t.DocumentSize, 0u);
	EXPECT_EQ(t.WindowWidth, 640);
	EXPECT_EQ(t.WindowHeight, 480);
	EXPECT_EQ(t.Fullscreen, 0);
	EXPECT_EQ(t.DriverType, 4);
	EXPECT_EQ(t.Stencilbuffer, 0);
	EXPECT_EQ(t.Vsync, 0);
	EXPECT_EQ(t.ZBufferBits, 16);
	EXPECT_EQ(t.Bits, 16);
	EXPECT_EQ(t.AntiAlias, 0);
	EXPECT_EQ(t.Reserved31, 255);
}

TEST(ExecutableTrailerTest, DecodesHandAssembledBytes)
{
	// Layout being pinned: four-byte fields at 0, 4, 8, 12 and 16, single bytes at 24 to 31, and
	// the 16-byte Reserved32 at 32 to 47. Bytes 20 to 23 stay zero.
	std::vector<uint8_t> bytes(48, 0);
	putU32(bytes, 0, 0x12349876);
	putU32(bytes, 4, 1000);
	putU32(bytes, 8, 250);
	putU32(bytes, 12, 800);
	putU32(bytes, 16, 600);
	bytes[24] = 1;
	bytes[25] = 5;
	bytes[26] = 1;
	bytes[27] = 1;
	bytes[28] = 24;
	bytes[29] = 32;
	bytes[30] = 1;
	bytes[31] = 255;
	// The last byte of the trailer is Reserved32[15], which checks that the reserved tail is
	// carried through.
	bytes[47] = 0xAB;

	SExecutableTrailer t;
	t.decode(bytes.data());
	EXPECT_EQ(t.Magic, SExecutableTrailer::MagicValue);
	EXPECT_EQ(t.DocumentOffset, 1000u);
	EXPECT_EQ(t.DocumentSize, 250u);
	EXPECT_EQ(t.WindowWidth, 800);
	EXPECT_EQ(t.WindowHeight, 600);
	EXPECT_EQ(t.Fullscreen, 1);
	EXPECT_EQ(t.DriverType, 5);
	EXPECT_EQ(t.Stencilbuffer, 1);
	EXPECT_EQ(t.Vsync, 1);
	EXPECT_EQ(t.ZBufferBits, 24);
	EXPECT_EQ(t.Bits, 32);
	EXPECT_EQ(t.AntiAlias, 1);
	EXPECT_EQ(t.Reserved32[15], 0xAB);

	uint8_t again[48];
	// Encoding must reproduce all 48 input bytes, the zeros and reserved bytes included.
	t.encode(again);
	EXPECT_EQ(std::vector<uint8_t>(again, again + 48), bytes);
}

TEST(ExecutableTrailerTest, ResetKeepsOnlyTheMagic)
{
	SExecutableTrailer t;
	t.Magic = 7;
	t.WindowWidth = 1;
	t.DriverType = 0;
	// Every field returns to its default except Magic, which keeps 7.
	t.resetToDefaults();
	EXPECT_EQ(t.Magic, 7u);
	EXPECT_EQ(t.WindowWidth, 640);
	EXPECT_EQ(t.DriverType, 4);
}

struct SLocateCase
{
	const char* Name;
	uint32_t Magic;
	uint32_t Offset;
	uint32_t Size;
	uint64_t FileSize;
	bool Valid;
};

class TrailerLocateTest : public ::testing::TestWithParam<SLocateCase>
{
};

TEST_P(TrailerLocateTest, ChecksTheDocumentRange)
{
	const SLocateCase& c = GetParam();
	SExecutableTrailer t;
	t.Magic = c.Magic;
	t.DocumentOffset = c.Offset;
	t.DocumentSize = c.Size;
	EXPECT_EQ(t.locatesDocument(c.FileSize), c.Valid) << c.Name;
}

// Worked cases with a 200-byte file: 100 + 52 = 152 = 200 - 48 fits, and 53 gives 153 and overlaps
// the trailer. Offset 0xFFFFFF00 plus 0x200 wraps to 0x100 in 32 bits, which would fit a file of
// 2^32 bytes, so the check must not wrap. A 47-byte file cannot hold a trailer.
INSTANTIATE_TEST_SUITE_P(Table, TrailerLocateTest,
	::testing::Values(
		SLocateCase{"document ends where the trailer starts", 0x12349876, 100, 52, 200, true},
		SLocateCase{"empty document", 0x12349876, 0, 0, 48, true},
		SLocateCase{"wrong magic", 0x12349877, 100, 52, 200, false},
		SLocateCase{"document reaches into the trailer", 0x12349876, 100, 53, 200, false},
		SLocateCase{"offset beyond the file", 0x12349876, 500, 0, 200, false},
		SLocateCase{"offset plus size wraps 32 bits", 0x12349876, 0xFFFFFF00u, 0x200, 0x100000000ull, false},
		SLocateCase{"file shorter than a trailer", 0x12349876, 0, 0, 47, false}),
	[](const ::testing::TestParamInfo<SLocateCase>& info) { return "case" + std::to_string(info.index); });

} // namespace
