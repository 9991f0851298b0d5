/*
 * Converts the trailer to and from its 48-byte little-endian layout (words at 0 to 20, single
 * bytes 24 to 31, 16 raw bytes from 32) and checks where it places the document.
 */
#include "player/SExecutableTrailer.h"

#include <cstring>

namespace tandril
{

namespace
{

irr::u32 readU32(const irr::u8* p)
{
	// Least significant byte first: bytes 01 02 03 04 read as 0x04030201.
	return irr::u32(p[0]) | (irr::u32(p[1]) << 8) | (irr::u32(p[2]) << 16) | (irr::u32(p[3]) << 24);
}

void writeU32(irr::u8* p, irr::u32 value)
{
	p[0] = irr::u8(value);
	p[1] = irr::u8(value >> 8);
	p[2] = irr::u8(value >> 16);
	p[3] = irr::u8(value >> 24);
}

} // namespace

void SExecutableTrailer::resetToDefaults()
{
	// Magic is kept across the reset; the caller decides whether to clear it.
	const irr::u32 magic = Magic;
	*this = SExecutableTrailer();
	Magic = magic;
}

void SExecutableTrailer::decode(const irr::u8 bytes[Size])
{
	Magic = readU32(bytes + 0);
	DocumentOffset = readU32(bytes + 4);
	DocumentSize = readU32(bytes + 8);
	WindowWidth = irr::s32(readU32(bytes + 12));
	WindowHeight = irr::s32(readU32(bytes + 16));
	Reserved20 = irr::s32(readU32(bytes + 20));
	Fullscreen = bytes[24];
	DriverType = irr::s8(bytes[25]);
	Stencilbuffer = bytes[26];
	Vsync = bytes[27];
	ZBufferBits = bytes[28];
	Bits = bytes[29];
	AntiAlias = bytes[30];
	Reserved31 = bytes[31];
	std::memcpy(Reserved32, bytes + 32, sizeof(Reserved32));
}

void SExecutableTrailer::encode(irr::u8 bytes[Size]) const
{
	writeU32(bytes + 0, Magic);
	writeU32(bytes + 4, DocumentOffset);
	writeU32(bytes + 8, DocumentSize);
	writeU32(bytes + 12, irr::u32(WindowWidth));
	writeU32(bytes + 16, irr::u32(WindowHeight));
	writeU32(bytes + 20, irr::u32(Reserved20));
	bytes[24] = Fullscreen;
	bytes[25] = irr::u8(DriverType);
	bytes[26] = Stencilbuffer;
	bytes[27] = Vsync;
	bytes[28] = ZBufferBits;
	bytes[29] = Bits;
	bytes[30] = AntiAlias;
	bytes[31] = Reserved31;
	std::memcpy(bytes + 32, Reserved32, sizeof(Reserved32));
}

bool SExecutableTrailer::locatesDocument(irr::u64 fileSize) const
{
	// Checked first so that fileSize - Size cannot wrap below zero.
	if (Magic != MagicValue || fileSize < Size)
		return false;
	// Summed in 64 bits so offset plus size cannot wrap; e.g. a 1000-byte file allows an end of at
	// most 952, so offset 900 with size 52 passes and size 53 fails.
	const irr::u64 end = irr::u64(DocumentOffset) + irr::u64(DocumentSize);
	return end <= 0xFFFFFFFFull && end <= fileSize - Size;
}

} // namespace tandril
