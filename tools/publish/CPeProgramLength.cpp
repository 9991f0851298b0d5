/*
 * Measures an x86-64 PE image by following its headers with a little-endian CFieldReader: from the
 * DOS stub to the PE signature, then the COFF header, the PE32+ optional header, the section
 * table, the certificate directory and the COFF symbol table. The result is the largest end among
 * the things these headers place in the file. Each failure sets why to one of a few fixed phrases
 * and returns false, leaving length untouched.
 */
#include "publish/CPeProgramLength.h"

#include "publish/CFieldReader.h"

#include <algorithm>
#include <cstdio>

namespace tandril::tools
{

namespace
{

// Offsets in the DOS stub, after the "PE\0\0" signature (the COFF header),
// in the PE32+ optional header and in a section table entry.
constexpr unsigned long long NewHeaderOffset = 0x3C;
// Offsets counted from the PE signature; the signature and COFF header together span CoffSize
// bytes, so the optional header starts at pe + 24.
constexpr unsigned long long CoffMachine = 4, CoffSectionCount = 6, CoffSymbolTable = 12, CoffSymbolCount = 16,
							 CoffOptionalSize = 20, CoffSize = 24;
// Offsets inside the optional header; the data directories begin at OptionalDirectories, each
// DirectoryEntrySize bytes long.
constexpr unsigned long long OptionalMagic = 0, OptionalHeadersSize = 60, OptionalDirectoryCount = 108,
							 OptionalDirectories = 112;
constexpr unsigned long long SectionEntrySize = 40, SectionRawSize = 16, SectionRawOffset = 20;
constexpr unsigned long long DirectoryEntrySize = 8, CertificateDirectory = 4;
constexpr unsigned long long SymbolSize = 18;
constexpr unsigned long long Pe32Plus = 0x20B, MachineX64 = 0x8664;

} // namespace

bool CPeProgramLength::measure(
	std::istream& in, unsigned long long fileSize, unsigned long long& length, std::string& why)
{
	CFieldReader field(in, fileSize, false);
	unsigned long long dos = 0, pe = 0, signature = 0;
	// The four bytes at NewHeaderOffset give the file offset of the PE signature; any failure in
	// this chain is reported as no PE header rather than as a cut header.
	if (!field.read(0, 2, dos) || dos != 0x5A4D || !field.read(NewHeaderOffset, 4, pe) ||
		!field.read(pe, 4, signature) || signature != 0x4550)
	{
		why = "has no PE header";
		return false;
	}
	const std::string cut = "has PE headers cut short by the file's end";
	unsigned long long machine = 0, sectionCount = 0, symbols = 0, symbolCount = 0, optionalSize = 0;
	if (!field.read(pe + CoffMachine, 2, machine) || !field.read(pe + CoffSectionCount, 2, sectionCount) ||
		!field.read(pe + CoffSymbolTable, 4, symbols) || !field.read(pe + CoffSymbolCount, 4, symbolCount) ||
		!field.read(pe + CoffOptionalSize, 2, optionalSize))
	{
		why = cut;
		return false;
	}
	if (machine != MachineX64)
	{
		char text[16];
		std::snprintf(text, sizeof(text), "0x%llx", machine);
		why = std::string("is a PE program for machine ") + text + ", not x86-64";
		return false;
	}
	const unsigned long long optional = pe + CoffSize;
	unsigned long long magic = 0, headersSize = 0, directoryCount = 0;
	if (!field.read(optional + OptionalMagic, 2, magic))
	{
		why = cut;
		return false;
	}
	// optionalSize must reach at least the start of the data directories, so the headers-size and
	// directory-count fields read next lie inside the declared header.
	if (magic != Pe32Plus || optionalSize < OptionalDirectories)
	{
		why = "has a PE optional header that is not a 64-bit program's";
		return false;
	}
	if (!field.read(optional + OptionalHeadersSize, 4, headersSize) ||
		!field.read(optional + OptionalDirectoryCount, 4, directoryCount))
	{
		why = cut;
		return false;
	}
	// The section table follows the optional header at the size the COFF header declares, not at a
	// fixed offset.
	const unsigned long long sections = optional + optionalSize;
	const unsigned long long sectionsEnd = sections + sectionCount * SectionEntrySize;
	if (sectionsEnd > fileSize)
	{
		why = cut;
		return false;
	}
	const std::string damaged = "has PE headers that place parts past the file's end";
	// The declared headers size and the end of the section table set the starting end; a
	// headersSize of 0x400 and a table ending at 0x2A8 start it at 0x400.
	unsigned long long end = std::max(headersSize, sectionsEnd);
	for (unsigned long long i = 0; i < sectionCount; ++i)
	{
		const unsigned long long entry = sections + i * SectionEntrySize;
		unsigned long long size = 0, offset = 0;
		if (!field.read(entry + SectionRawSize, 4, size) || !field.read(entry + SectionRawOffset, 4, offset))
		{
			why = cut;
			return false;
		}
		// A section of zeros only (.bss) has no bytes in the file, whatever its offset says.
		if (size != 0)
			end = std::max(end, offset + size);
	}
	// The certificate table's address is a file offset, not a memory address.
	const unsigned long long certificate = OptionalDirectories + CertificateDirectory * DirectoryEntrySize;
	// The certificate entry is directory index 4, at byte 112 + 4 * 8 = 144 of the optional
	// header; it is read only when both the directory count and the declared header size include
	// it.
	if (directoryCount > CertificateDirectory && optionalSize >= certificate + DirectoryEntrySize)
	{
		unsigned long long offset = 0, size = 0;
		if (!field.read(optional + certificate, 4, offset) || !field.read(optional + certificate + 4, 4, size))
		{
			why = cut;
			return false;
		}
		if (size != 0)
			end = std::max(end, offset + size);
	}
	// The COFF symbol table is followed by the string table, which starts with its own length.
	if (symbols != 0)
	{
		// The string table begins right after the symbols: a table at 0x1000 with 10 symbols of 18
		// bytes puts it at 0x1000 + 180 = 0x10B4.
		const unsigned long long strings = symbols + symbolCount * SymbolSize;
		unsigned long long stringsSize = 0;
		if (!field.read(strings, 4, stringsSize))
		{
			why = damaged;
			return false;
		}
		// A stated length below 4 still counts the 4-byte length field itself.
		end = std::max(end, strings + std::max(stringsSize, 4ull));
	}
	// Only the overall extent is checked against the file; overlaps and gaps between parts are not
	// looked at.
	if (end > fileSize)
	{
		why = damaged;
		return false;
	}
	length = end;
	return true;
}

} // namespace tandril::tools
