/*
 * Wraps one FreeType library and one face. The constructor starts the library, and open loads a
 * face from an SFontFaceFile at a pixel height and derives its ascent and descent. renderGlyph and
 * loadGlyph both go through load, which applies the synthetic bold or slant the file asked for.
 * open must succeed before any glyph loads, and a second open on the same object returns false
 * because a face is already held.
 */
#include "platform/CFreeTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>

namespace tandril
{

struct CFreeTypeFont::SState
{
	FT_Library Library = nullptr;
	FT_Face Face = nullptr;
};

CFreeTypeFont::CFreeTypeFont() : State(new SState)
{
	// A failed start leaves Library null, so every later open returns false without calling
	// FreeType.
	if (FT_Init_FreeType(&State->Library) != 0)
		State->Library = nullptr;
}

CFreeTypeFont::~CFreeTypeFont()
{
	if (State->Face)
		FT_Done_Face(State->Face);
	if (State->Library)
		FT_Done_FreeType(State->Library);
	delete State;
}

bool CFreeTypeFont::open(const SFontFaceFile& file, irr::u32 pixelHeight)
{
	if (!State->Library || State->Face || pixelHeight == 0)
		return false;
	if (FT_New_Face(State->Library, file.Path.c_str(), file.Index, &State->Face) != 0)
	{
		State->Face = nullptr;
		return false;
	}
	FT_Face face = State->Face;
	if (FT_Set_Pixel_Sizes(face, 0, pixelHeight) != 0)
		return false;
	Embolden = file.NeedsEmbolden;
	Slant = file.NeedsSlant;

	const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
	if (os2 && face->units_per_EM > 0 && (os2->usWinAscent + os2->usWinDescent) > 0)
	{
		// Scales the Windows metrics from font units to pixels: usWinAscent 1800 with units_per_EM
		// 2000 at 20 pixels gives round(1800 × 0.01) = 18.
		const double scale = double(pixelHeight) / double(face->units_per_EM);
		Ascent = irr::s32(std::lround(os2->usWinAscent * scale));
		Descent = irr::s32(std::lround(os2->usWinDescent * scale));
	}
	else
	{
		// The size metrics are 26.6 fixed point, and adding 63 before the shift rounds up: 912
		// (14.25 pixels) becomes 975 >> 6 = 15. The descender is negative, so it is negated first.
		Ascent = irr::s32((face->size->metrics.ascender + 63) >> 6);
		Descent = irr::s32((-face->size->metrics.descender + 63) >> 6);
	}
	if (Ascent < 1)
		Ascent = 1;
	if (Descent < 0)
		Descent = 0;
	return true;
}

bool CFreeTypeFont::renderGlyph(irr::u32 codePoint, SGlyphBitmap& out)
{
	return load(codePoint, true, out);
}

bool CFreeTypeFont::loadGlyph(irr::u32 codePoint, SGlyphBitmap& out)
{
	return load(codePoint, false, out);
}

bool CFreeTypeFont::load(irr::u32 codePoint, bool render, SGlyphBitmap& out)
{
	FT_Face face = State->Face;
	if (!face)
		return false;
	// Index 0 is the face's missing glyph, as the Windows rasteriser draws it.
	const FT_UInt index = FT_Get_Char_Index(face, codePoint);
	// FT_LOAD_NO_BITMAP skips embedded bitmaps, so the glyph always comes from its outline, which
	// the emboldening and slanting below then transform.
	if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
		return false;
	FT_GlyphSlot slot = face->glyph;
	if (Embolden)
		FT_GlyphSlot_Embolden(slot);
	if (Slant)
		FT_GlyphSlot_Oblique(slot);
	// Resetting first means a glyph without a gray bitmap comes back with zero size and null
	// Coverage.
	out = SGlyphBitmap();
	// Rounds the 26.6 advance to the nearest pixel: 608 (9.5 pixels) plus 32 is 640, and 640 >> 6
	// = 10.
	out.Advance = irr::s32((slot->advance.x + 32) >> 6);
	if (!render)
		return true;
	if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
		return false;
	const FT_Bitmap& bitmap = slot->bitmap;
	if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
		return true; // nothing drawable in a form we blend
	out.Left = slot->bitmap_left;
	out.Top = slot->bitmap_top;
	out.Width = bitmap.width;
	out.Rows = bitmap.rows;
	out.Pitch = bitmap.pitch;
	// This points into the glyph slot's own buffer, which the next load of any glyph overwrites.
	out.Coverage = bitmap.buffer;
	return true;
}

} // namespace tandril
