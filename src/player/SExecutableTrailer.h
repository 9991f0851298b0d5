#ifndef TANDRIL_PLAYER_SEXECUTABLETRAILER_H
#define TANDRIL_PLAYER_SEXECUTABLETRAILER_H

#include <irrTypes.h>

namespace tandril
{

//! The 48 bytes that end a published executable: where the document lies and
//! how to open the window.
struct SExecutableTrailer
{
	static constexpr irr::u32 MagicValue = 0x12349876;
	static constexpr irr::u32 Size = 48;

	irr::u32 Magic = 0;
	irr::u32 DocumentOffset = 0;
	irr::u32 DocumentSize = 0;
	irr::s32 WindowWidth = 640;
	irr::s32 WindowHeight = 480;
	irr::s32 Reserved20 = 0;
	irr::u8 Fullscreen = 0;
	irr::s8 DriverType = 4;
	irr::u8 Stencilbuffer = 0;
	irr::u8 Vsync = 0;
	irr::u8 ZBufferBits = 16;
	irr::u8 Bits = 16;
	irr::u8 AntiAlias = 0;
	irr::u8 Reserved31 = 255;
	irr::u8 Reserved32[16] = {};

	//! Every field but Magic back to its default.
	void resetToDefaults();

	//! Decodes the little-endian bytes as they stand.
	void decode(const irr::u8 bytes[Size]);
	void encode(irr::u8 bytes[Size]) const;

	//! True when the magic matches and the document lies wholly before the
	//! trailer of a file of fileSize bytes (no 32-bit overflow).
	bool locatesDocument(irr::u64 fileSize) const;
};

} // namespace tandril

#endif
