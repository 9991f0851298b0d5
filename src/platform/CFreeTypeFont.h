#ifndef TANDRIL_PLATFORM_CFREETYPEFONT_H
#define TANDRIL_PLATFORM_CFREETYPEFONT_H

#include "platform/SFontFaceFile.h"

#include <irrTypes.h>

namespace tandril
{

//! One glyph as coverage values, placed relative to the pen on the baseline.
struct SGlyphBitmap
{
	//! Pen advance in whole pixels.
	irr::s32 Advance = 0;
	//! Offset of the bitmap's left column from the pen, and of its top row
	//! above the baseline.
	irr::s32 Left = 0;
	irr::s32 Top = 0;
	irr::u32 Width = 0;
	irr::u32 Rows = 0;
	//! Bytes from one row to the next (may be negative for bottom-up rows).
	irr::s32 Pitch = 0;
	//! Width × Rows coverage bytes, 0 to 255; valid until the next glyph is
	//! loaded.
	const irr::u8* Coverage = nullptr;
};

//! A face of a font file at one pixel size, rasterised with FreeType,
//! anti-aliased and hinted.
class CFreeTypeFont
{
public:
	CFreeTypeFont();
	~CFreeTypeFont();

	CFreeTypeFont(const CFreeTypeFont&) = delete;
	CFreeTypeFont& operator=(const CFreeTypeFont&) = delete;

	//! Opens the face at an em height in pixels; false when FreeType cannot
	//! read the file or set the size.
	bool open(const SFontFaceFile& file, irr::u32 pixelHeight);

	//! Pixels above and below the baseline, as the face's Windows metrics
	//! give them when it has them (so line heights match the authored ones).
	irr::s32 getAscent() const { return Ascent; }
	irr::s32 getDescent() const { return Descent; }

	//! Loads and renders a character (the face's missing glyph when it has
	//! none); false when FreeType fails.
	bool renderGlyph(irr::u32 codePoint, SGlyphBitmap& out);

	//! Only loads a character: its advance, for measuring without drawing.
	bool loadGlyph(irr::u32 codePoint, SGlyphBitmap& out);

private:
	bool load(irr::u32 codePoint, bool render, SGlyphBitmap& out);

	struct SState;
	SState* State;
	irr::s32 Ascent = 0;
	irr::s32 Descent = 0;
	bool Embolden = false;
	bool Slant = false;
};

} // namespace tandril

#endif
