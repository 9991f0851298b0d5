#ifndef TANDRIL_NODES_SVORNFONTIMAGE_H
#define TANDRIL_NODES_SVORNFONTIMAGE_H

#include <irrTypes.h>
#include <rect.h>

#include <vector>

namespace tandril
{

//! A font's glyphs in the engine's bitmap-font layout.
/** Cells lie in rows of a 512-pixel-wide image in code-point order. A cell
is one column wider than its glyph's advance; a yellow pixel marks its
top-left corner and a red pixel the pixel after its last column and last row;
pixels (0, 0), (1, 0) and (2, 0) hold the key colours (yellow, red,
background) that the engine's loader reads first. Glyphs are white, their
coverage in the alpha channel; the background is transparent black. */
struct SVornFontImage
{
	static constexpr irr::u32 Width = 512;
	static constexpr irr::u32 FirstCodePoint = 32;
	static constexpr irr::u32 LastCodePoint = 380;
	static constexpr irr::u32 GlyphCount = LastCodePoint - FirstCodePoint + 1;

	static constexpr irr::u32 UpperLeftMarker = 0xFFFFFF00;
	static constexpr irr::u32 LowerRightMarker = 0xFFFF0000;
	static constexpr irr::u32 Background = 0x00000000;

	//! A power of two.
	irr::u32 Height = 0;
	//! A8R8G8B8, rows top to bottom, Width × Height.
	std::vector<irr::u32> Pixels;
	//! Per glyph, the area the engine's font draws: from the top-left marker
	//! to the lower-right marker, the latter exclusive.
	std::vector<irr::core::recti> Glyphs;

	irr::u32 getPixel(irr::u32 x, irr::u32 y) const { return Pixels[size_t(y) * Width + x]; }
};

} // namespace tandril

#endif
