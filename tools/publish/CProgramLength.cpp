/*
 * Chooses the format from a program's first bytes: "MZ" goes to CPeProgramLength, while an ELF
 * identification is measured here. For ELF it picks the field layout by class and the byte order
 * by data encoding, reads the file header, then takes the largest end over the header, both header
 * tables, each segment's file bytes and each section that has bytes in the file. Too many entries,
 * an offset past the file, or a final end beyond fileSize all give the same "damaged" phrase.
 */
#include "publish/CProgramLength.h"

#include "publish/CFieldReader.h"
#include "publish/CPeProgramLength.h"

#include <algorithm>

namespace tandril::tools
{

namespace
{

//! Where each field lies in one ELF class.
struct SLayout
{
	// Size in bytes of address-sized fields, 4 for 32-bit and 8 for 64-bit ELF; the other members
	// are byte offsets in the file header, a program header entry or a section header entry.
	unsigned Word;
	unsigned ProgramOffset, SectionOffset, HeaderSize, ProgramEntrySize, ProgramCount, SectionEntrySize, SectionCount;
	unsigned SegmentOffset, SegmentFileSize;
	unsigned SectionType, SectionFileOffset, SectionSize;
};

constexpr SLayout Elf32 = {4, 0x1C, 0x20, 0x28, 0x2A, 0x2C, 0x2E, 0x30, 0x04, 0x10, 0x04, 0x10, 0x14};
constexpr SLayout Elf64 = {8, 0x20, 0x28, 0x34, 0x36, 0x38, 0x3A, 0x3C, 0x08, 0x20, 0x04, 0x18, 0x20};

constexpr unsigned long long NoBits = 8;
//! More entries than any program has; a header claiming more is damaged.
constexpr unsigned long long MaxEntries = 1u << 20;

} // namespace

bool CProgramLength::measure(std::istream& in, unsigned long long fileSize, unsigned long long& length, std::string& why)
{
	unsigned char ident[6] = {};
	// Cleared and rewound so that a stream that was already read, or hit its end, can still be
	// measured from byte 0.
	in.clear();
	in.seekg(0);
	in.read(reinterpret_cast<char*>(ident), sizeof(ident));
	// Two bytes are enough for the PE test, so a file shorter than six bytes can still reach it.
	if (in.gcount() >= 2 && ident[0] == 'M' && ident[1] == 'Z')
		return CPeProgramLength::measure(in, fileSize, length, why);
	// Byte 4 is the class (2 selects Elf64) and byte 5 the encoding (2 selects big-endian); any
	// other values are rejected.
	if (in.gcount() != std::streamsize(sizeof(ident)) || ident[0] != 0x7f || ident[1] != 'E' || ident[2] != 'L'
		|| ident[3] != 'F' || (ident[4] != 1 && ident[4] != 2) || (ident[5] != 1 && ident[5] != 2))
	{
		why = "has neither an ELF nor a PE header";
		return false;
	}
	const SLayout& layout = ident[4] == 2 ? Elf64 : Elf32;
	CFieldReader field(in, fileSize, ident[5] == 2);
	const std::string damaged = "has ELF headers that place parts past the file's end";
	unsigned long long programs = 0, sections = 0, headerSize = 0, programEntry = 0, programCount = 0,
					   sectionEntry = 0, sectionCount = 0;
	if (!field.read(layout.ProgramOffset, layout.Word, programs) || !field.read(layout.SectionOffset, layout.Word, sections)
		|| !field.read(layout.HeaderSize, 2, headerSize) || !field.read(layout.ProgramEntrySize, 2, programEntry)
		|| !field.read(layout.ProgramCount, 2, programCount) || !field.read(layout.SectionEntrySize, 2, sectionEntry)
		|| !field.read(layout.SectionCount, 2, sectionCount))
	{
		why = damaged;
		return false;
	}
	// More sections than the field holds: the count is the first section's size.
	if (sectionCount == 0 && sections != 0
		&& !field.read(sections + layout.SectionSize, layout.Word, sectionCount))
	{
		why = damaged;
		return false;
	}
	// The MaxEntries cap bounds the loops below and keeps count * entry size far from overflowing.
	if (programCount > MaxEntries || sectionCount > MaxEntries || programs > fileSize || sections > fileSize)
	{
		why = damaged;
		return false;
	}
	// Program headers at byte 64 with 9 entries of 56 bytes end at 568; the header size matters
	// only when both tables end before it.
	unsigned long long end = std::max(headerSize, programs + programCount * programEntry);
	end = std::max(end, sections + sectionCount * sectionEntry);
	for (unsigned long long i = 0; i < programCount; ++i)
	{
		const unsigned long long entry = programs + i * programEntry;
		unsigned long long offset = 0, size = 0;
		if (!field.read(entry + layout.SegmentOffset, layout.Word, offset)
			|| !field.read(entry + layout.SegmentFileSize, layout.Word, size) || offset > fileSize || size > fileSize)
		{
			why = damaged;
			return false;
		}
		end = std::max(end, offset + size);
	}
	for (unsigned long long i = 0; i < sectionCount; ++i)
	{
		const unsigned long long entry = sections + i * sectionEntry;
		unsigned long long type = 0, offset = 0, size = 0;
		if (!field.read(entry + layout.SectionType, 4, type) || !field.read(entry + layout.SectionFileOffset, layout.Word, offset)
			|| !field.read(entry + layout.SectionSize, layout.Word, size))
		{
			why = damaged;
			return false;
		}
		// Entry 0 is skipped because it may hold the extended section count in its size field;
		// NoBits sections take no bytes in the file.
		if (type == NoBits || i == 0)
			continue;
		if (offset > fileSize || size > fileSize)
		{
			why = damaged;
			return false;
		}
		end = std::max(end, offset + size);
	}
	if (end > fileSize)
	{
		why = damaged;
		return false;
	}
	length = end;
	return true;
}

} // namespace tandril::tools
