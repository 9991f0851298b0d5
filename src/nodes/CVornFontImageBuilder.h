#ifndef TANDRIL_NODES_CVORNFONTIMAGEBUILDER_H
#define TANDRIL_NODES_CVORNFONTIMAGEBUILDER_H

#include "nodes/SVornFontImage.h"
#include "platform/CFreeTypeFont.h"

#include <vector>

namespace tandril
{

//! Lays a font's 349 glyphs out in the bitmap-font layout and draws them.
class CVornFontImageBuilder
{
public:
	//! The tallest image built (512 × 8192 × 4 bytes = 16 MiB), which every
	//! face at CVornFontManager::MaxPointSize fits into.
	static constexpr irr::u32 MaxHeight = 8192;

	//! False, with out untouched, when a glyph cannot be loaded or the image
	//! would be taller than MaxHeight.
	static bool build(CFreeTypeFont& font, SVornFontImage& out);

	//! The image as a run-length encoded 32-bit TGA file with top-down rows,
	//! which the engine's TGA loader reads into an A8R8G8B8 image. Most of
	//! the image is background, so the file is a fraction of the pixels.
	static std::vector<irr::u8> encodeTga(const SVornFontImage& image);
};

} // namespace tandril

#endif
