/*
 * Checks CProgramLength::measure, which reads a program through a stream of known size and either
 * sets the length its headers account for or returns false with a reason. The Windows programs
 * come from CVornFixtures::peProgram, built from an SPeProgram description and a file length, so
 * each case places sections, a certificate table or symbol and string tables against a chosen end
 * of file. The measured length is the furthest end of any part, so bytes after it are not counted,
 * and a part that reaches past the file's end makes the program refused.
 */
#include "publish/CProgramLength.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using tandril::test::CVornFixtures;
using tandril::tools::CProgramLength;

namespace
{

using SPeProgram = CVornFixtures::SPeProgram;

// Only the section table is set, and every other field keeps SPeProgram's defaults. Each pair is
// an offset and a size, so {0x200, 0x300} ends at 0x500, which is the length the first case
// measures.
SPeProgram withSections(std::vector<std::pair<std::uint32_t, std::uint32_t>> sections)
{
	SPeProgram program;
	program.Sections = std::move(sections);
	return program;
}

// The one section ends at 0x500, so with a long enough file only the machine decides whether the
// program is taken.
SPeProgram forMachine(std::uint16_t machine)
{
	SPeProgram program = withSections({{0x200, 0x300}});
	program.Machine = machine;
	return program;
}

// The one section ends at 0x300, so a certificate at 0x300 lies just after it; with size 0x80 the
// program measures 0x380, and with size 0x200 it ends at 0x500, past a 0x400-byte file.
SPeProgram signedProgram(std::uint32_t certificateOffset, std::uint32_t certificateSize)
{
	SPeProgram program = withSections({{0x200, 0x100}});
	program.CertificateOffset = certificateOffset;
	program.CertificateSize = certificateSize;
	return program;
}

// Each symbol takes 18 bytes, as in the COFF symbol table, and the string table follows it: 0x300
// + 2 × 18 + 0x10 = 0x334. Starting at 0x3F0, the same tables end at 0x424, past a 0x400-byte
// file.
SPeProgram withSymbols(std::uint32_t table, std::uint32_t count, std::uint32_t stringsSize)
{
	SPeProgram program = withSections({{0x200, 0x100}});
	program.SymbolTable = table;
	program.SymbolCount = count;
	program.StringTableSize = stringsSize;
	return program;
}

// The section ends at 0x500 inside a 0x500-byte file, so only the optional header's magic can
// refuse it.
SPeProgram withOptionalMagic(std::uint16_t magic)
{
	SPeProgram program = withSections({{0x200, 0x300}});
	program.OptionalMagic = magic;
	return program;
}

struct SCase
{
	const char* Name;
	CVornFixtures::Bytes Bytes;
	//! The length measured, or 0 when the program is refused with Why.
	unsigned long long Length;
	std::string Why;
};

std::string text(const CVornFixtures::Bytes& bytes)
{
	return std::string(bytes.begin(), bytes.end());
}

// Writes offset little-endian into bytes 0x3C to 0x3F, the DOS header's pointer to the PE header.
// The bytes must already be at least 0x40 long.
CVornFixtures::Bytes withPeOffset(CVornFixtures::Bytes bytes, std::uint32_t offset)
{
	for (int i = 0; i < 4; ++i)
		bytes[0x3C + i] = std::uint8_t(offset >> (8 * i));
	return bytes;
}

const std::string Cut = "has PE headers cut short by the file's end";
const std::string PastTheEnd = "has PE headers that place parts past the file's end";

TEST(ProgramLengthTest, WindowsProgramsAreMeasuredByTheirHeaders)
{
	const SPeProgram good = withSections({{0x200, 0x300}});
	// In the out-of-order case the sections end at 0x580 and 0x400, giving 0x580. The section with
	// no bytes adds nothing, even at an offset far beyond the file. With no sections at all, the
	// headers alone measure 0x200.
	const SCase cases[] = {
		{"one section ends the program", CVornFixtures::peProgram(good, 0x500), 0x500, ""},
		{"bytes appended after it", CVornFixtures::peProgram(good, 0x680), 0x500, ""},
		{"sections out of order, one without bytes",
			CVornFixtures::peProgram(withSections({{0x400, 0x180}, {0x200, 0x200}, {0xFFFFF000, 0}}), 0x600), 0x580,
			""},
		{"headers only", CVornFixtures::peProgram(withSections({}), 0x300), 0x200, ""},
		{"a certificate table after the sections", CVornFixtures::peProgram(signedProgram(0x300, 0x80), 0x400), 0x380,
			""},
		{"symbol and string tables", CVornFixtures::peProgram(withSymbols(0x300, 2, 0x10), 0x400), 0x334, ""},
		{"headers cut in the section table", CVornFixtures::peProgram(good, 0x160), 0, Cut},
		{"headers cut in the optional header", CVornFixtures::peProgram(good, 0x90), 0, Cut},
		{"headers cut in the COFF header", CVornFixtures::peProgram(good, 0x48), 0, Cut},
		{"a section past the end", CVornFixtures::peProgram(good, 0x4FF), 0, PastTheEnd},
		{"a section starting past the end", CVornFixtures::peProgram(withSections({{0x800, 0x10}}), 0x500), 0,
			PastTheEnd},
		{"a certificate table past the end", CVornFixtures::peProgram(signedProgram(0x300, 0x200), 0x400), 0,
			PastTheEnd},
		{"a string table past the end", CVornFixtures::peProgram(withSymbols(0x300, 2, 0x200), 0x400), 0, PastTheEnd},
		{"a symbol table past the end", CVornFixtures::peProgram(withSymbols(0x3F0, 2, 0x10), 0x400), 0, PastTheEnd},
		{"32-bit x86", CVornFixtures::peProgram(forMachine(0x14C), 0x500), 0,
			"is a PE program for machine 0x14c, not x86-64"},
		{"ARM64", CVornFixtures::peProgram(forMachine(0xAA64), 0x500), 0,
			"is a PE program for machine 0xaa64, not x86-64"},
		{"a 32-bit optional header", CVornFixtures::peProgram(withOptionalMagic(0x10B), 0x500), 0,
			"has a PE optional header that is not a 64-bit program's"},
		{"no PE signature where the DOS header points", withPeOffset(CVornFixtures::peProgram(good, 0x500), 0x80), 0,
			"has no PE header"},
		{"the DOS header pointing past the end", withPeOffset(CVornFixtures::peProgram(good, 0x500), 0xFFFFFFF0), 0,
			"has no PE header"},
		{"a DOS program alone", {'M', 'Z', 0, 0}, 0, "has no PE header"},
		{"neither ELF nor PE", {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'}, 0,
			"has neither an ELF nor a PE header"},
	};
	for (const SCase& c : cases)
	{
		std::istringstream in(text(c.Bytes));
		unsigned long long length = 0;
		std::string why;
		// The result must be true exactly when a length is expected. After that, only the length
		// is compared for a measured program, and only the reason for a refused one.
		const bool measured = CProgramLength::measure(in, c.Bytes.size(), length, why);
		EXPECT_EQ(measured, c.Length != 0) << c.Name;
		if (c.Length != 0)
			EXPECT_EQ(length, c.Length) << c.Name;
		else
			EXPECT_EQ(why, c.Why) << c.Name;
	}
}

// Both fixture players, ELF and PE, are 1500 bytes long and have headers saying so, so each
// measures as the whole file.
TEST(ProgramLengthTest, TheStandInPlayersMeasureTheirWholeLength)
{
	for (const CVornFixtures::Bytes& bytes :
		{CVornFixtures::playerProgram(1500), CVornFixtures::windowsPlayerProgram(1500)})
	{
		std::istringstream in(text(bytes));
		unsigned long long length = 0;
		std::string why;
		EXPECT_TRUE(CProgramLength::measure(in, bytes.size(), length, why)) << why;
		EXPECT_EQ(length, 1500u);
	}
}

} // namespace
