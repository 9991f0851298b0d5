#ifndef TANDRIL_NODES_CVORNFONTIMAGEBUILDER_H
#define TANDRIL_NODES_CVORNFONTIMAGEBUILDER_H

#include "nodes/SVornFontImage.h"
#include "platform/CFreeTypeFont.h"

#include <string>
#include <vector>

namespace tandril
{

//! Lays a font's 349 glyphs out in the bitmap-font layout and draws them.
class CVornFontImageBuilder
{
public:
	//! The tallest image built (512 × 8192 × 4 bytes = 16 MiB); larger
	//! fonts are drawn on several.
	static constexpr irr::u32 MaxHeight = 8192;

	//! One image with the markers the engine's image loader reads. False,
	//! with out untouched, when a glyph cannot be loaded or the image would
	//! be taller than maxHeight (at most MaxHeight; a renderer's texture
	//! limit).
	static bool build(CFreeTypeFont& font, SVornFontImage& out, irr::u32 maxHeight = MaxHeight);

	//! The glyphs in the same layout on as many images (pages) of at most
	//! maxHeight rows as they need, without markers: each page's Glyphs are
	//! its own cells, the code points running on from page to page. False,
	//! with out untouched, when a glyph cannot be loaded or is taller than
	//! a page.
	static bool buildPages(
		CFreeTypeFont& font, std::vector<SVornFontImage>& out, irr::u32 maxHeight = MaxHeight);

	//! The engine's XML description of a bitmap font over pages whose image
	//! files are named pageNames: each character's cell and page.
	static std::vector<irr::u8> encodeXml(
		const std::vector<SVornFontImage>& pages, const std::vector<std::string>& pageNames);

	//! The image as a run-length encoded 32-bit TGA file with top-down rows,
	//! which the engine's TGA loader reads into an A8R8G8B8 image. Most of
	//! the image is background, so the file is a fraction of the pixels.
	static std::vector<irr::u8> encodeTga(const SVornFontImage& image);

private:
	//! Cells for every glyph, on one page when markers are wanted (false
	//! when they do not fit), else on as many as they need.
	static bool layout(CFreeTypeFont& font, bool markers, irr::u32 maxHeight, std::vector<SVornFontImage>& pages);
	static bool draw(CFreeTypeFont& font, bool markers, std::vector<SVornFontImage>& pages);
};

} // namespace tandril

#endif
