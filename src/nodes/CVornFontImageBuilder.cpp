#include "nodes/CVornFontImageBuilder.h"

#include <algorithm>
#include <string>

using irr::s32;
using irr::u32;
using irr::u8;

namespace tandril
{

namespace
{

constexpr u32 Width = SVornFontImage::Width;

//! The first row of a cell holds the key pixels (0, 0) to (2, 0); the space
//! cell is at least three pixels wide so the next cell's marker stays clear.
constexpr s32 MinimumSpaceAdvance = 2;

void drawGlyph(const SGlyphBitmap& glyph, s32 penX, s32 baseline, const irr::core::recti& clip,
	std::vector<u32>& pixels)
{
	for (u32 row = 0; row < glyph.Rows; ++row)
	{
		const s32 y = baseline - glyph.Top + s32(row);
		if (y < clip.UpperLeftCorner.Y || y >= clip.LowerRightCorner.Y)
			continue;
		const u8* source = glyph.Pitch >= 0 ? glyph.Coverage + size_t(row) * size_t(glyph.Pitch)
											: glyph.Coverage + size_t(glyph.Rows - 1 - row) * size_t(-glyph.Pitch);
		for (u32 column = 0; column < glyph.Width; ++column)
		{
			const s32 x = penX + glyph.Left + s32(column);
			const u8 coverage = source[column];
			if (coverage == 0 || x < clip.UpperLeftCorner.X || x >= clip.LowerRightCorner.X)
				continue;
			pixels[size_t(y) * Width + size_t(x)] = (u32(coverage) << 24) | 0x00FFFFFF;
		}
	}
}

u32 nextPowerOfTwo(u32 value)
{
	u32 power = 1;
	while (power < value)
		power <<= 1;
	return power;
}

} // namespace

bool CVornFontImageBuilder::build(CFreeTypeFont& font, SVornFontImage& out, u32 maxHeight)
{
	std::vector<SVornFontImage> pages;
	if (!layout(font, true, maxHeight, pages) || pages.size() != 1 || !draw(font, true, pages))
		return false;
	out = std::move(pages[0]);
	return true;
}

bool CVornFontImageBuilder::buildPages(CFreeTypeFont& font, std::vector<SVornFontImage>& out, u32 maxHeight)
{
	std::vector<SVornFontImage> pages;
	if (!layout(font, false, maxHeight, pages) || !draw(font, false, pages))
		return false;
	out = std::move(pages);
	return true;
}

bool CVornFontImageBuilder::layout(CFreeTypeFont& font, bool markers, u32 maxHeight, std::vector<SVornFontImage>& pages)
{
	// A power of two, so that rounding a page up stays within it.
	u32 limit = 1;
	while (limit * 2 <= std::min(maxHeight, MaxHeight))
		limit *= 2;
	// The layout first, from the advances alone, so that each image is
	// allocated once at its final size. Cells keep a row below them free:
	// the marker row of the single image, and the same spacing on pages.
	const s32 cellHeight = std::max(font.getAscent() + font.getDescent(), 1);
	if (cellHeight + 1 > s32(limit))
		return false;
	pages.assign(1, SVornFontImage());
	pages.back().Glyphs.reserve(SVornFontImage::GlyphCount);
	s32 x = 0;
	s32 y = 0;
	for (u32 codePoint = SVornFontImage::FirstCodePoint; codePoint <= SVornFontImage::LastCodePoint; ++codePoint)
	{
		SGlyphBitmap glyph;
		if (!font.loadGlyph(codePoint, glyph))
			return false;
		// Beside a marker image's key pixels the space cell keeps room.
		const s32 minimum = codePoint == SVornFontImage::FirstCodePoint && markers ? MinimumSpaceAdvance : 0;
		const s32 advance = std::clamp(glyph.Advance, minimum, s32(Width) - 1);
		if (x + advance + 1 > s32(Width))
		{
			x = 0;
			y += cellHeight + 1;
		}
		if (y + cellHeight + 1 > s32(limit))
		{
			if (markers)
				return false;
			pages.back().Height = nextPowerOfTwo(u32(y));
			pages.emplace_back();
			y = 0;
		}
		pages.back().Glyphs.emplace_back(x, y, x + advance, y + cellHeight);
		x += advance + 1;
	}
	pages.back().Height = nextPowerOfTwo(u32(y + cellHeight + 1));
	return true;
}

bool CVornFontImageBuilder::draw(CFreeTypeFont& font, bool markers, std::vector<SVornFontImage>& pages)
{
	u32 codePoint = SVornFontImage::FirstCodePoint;
	for (SVornFontImage& page : pages)
	{
		std::vector<u32> pixels(size_t(page.Height) * Width, SVornFontImage::Background);
		for (const irr::core::recti& cell : page.Glyphs)
		{
			SGlyphBitmap glyph;
			if (!font.renderGlyph(codePoint++, glyph))
				return false;
			const s32 left = cell.UpperLeftCorner.X;
			const s32 top = cell.UpperLeftCorner.Y;
			drawGlyph(glyph, left, top + font.getAscent(), cell, pixels);
			if (!markers)
				continue;
			pixels[size_t(top) * Width + size_t(left)] = SVornFontImage::UpperLeftMarker;
			pixels[size_t(cell.LowerRightCorner.Y) * Width + size_t(cell.LowerRightCorner.X)] =
				SVornFontImage::LowerRightMarker;
		}
		if (markers)
		{
			pixels[0] = SVornFontImage::UpperLeftMarker;
			pixels[1] = SVornFontImage::LowerRightMarker;
			pixels[2] = SVornFontImage::Background;
		}
		page.Pixels = std::move(pixels);
	}
	return true;
}

std::vector<u8> CVornFontImageBuilder::encodeXml(
	const std::vector<SVornFontImage>& pages, const std::vector<std::string>& pageNames)
{
	// The engine's XML reader takes UTF-16 with a byte-order mark; every
	// character here lies in the basic plane.
	std::u16string text = u"\xFEFF<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n";
	const auto append = [&text](const std::string& ascii) { text.append(ascii.begin(), ascii.end()); };
	for (size_t i = 0; i < pages.size() && i < pageNames.size(); ++i)
		append("<Texture index=\"" + std::to_string(i) + "\" filename=\"" + pageNames[i] + "\" hasAlpha=\"true\" />\n");
	u32 codePoint = SVornFontImage::FirstCodePoint;
	for (size_t i = 0; i < pages.size(); ++i)
		for (const irr::core::recti& cell : pages[i].Glyphs)
		{
			append("<c c=\"");
			switch (codePoint)
			{
			case '&': append("&amp;"); break;
			case '<': append("&lt;"); break;
			case '>': append("&gt;"); break;
			case '"': append("&quot;"); break;
			default: text.push_back(char16_t(codePoint));
			}
			append("\" r=\"" + std::to_string(cell.UpperLeftCorner.X) + ", " + std::to_string(cell.UpperLeftCorner.Y) + ", "
				+ std::to_string(cell.LowerRightCorner.X) + ", " + std::to_string(cell.LowerRightCorner.Y) + "\" i=\""
				+ std::to_string(i) + "\" />\n");
			++codePoint;
		}
	append("</font>\n");
	std::vector<u8> bytes;
	bytes.reserve(text.size() * 2);
	for (const char16_t unit : text)
	{
		bytes.push_back(u8(unit & 0xFF));
		bytes.push_back(u8(unit >> 8));
	}
	return bytes;
}

std::vector<u8> CVornFontImageBuilder::encodeTga(const SVornFontImage& image)
{
	std::vector<u8> bytes(18, 0);
	bytes.reserve(18 + image.Pixels.size()); // a quarter of the pixels' bytes: room for typical ink
	bytes[2] = 10; // run-length encoded true colour
	bytes[12] = u8(Width & 0xFF);
	bytes[13] = u8(Width >> 8);
	bytes[14] = u8(image.Height & 0xFF);
	bytes[15] = u8(image.Height >> 8);
	bytes[16] = 32;
	bytes[17] = 0x28; // rows top to bottom, eight alpha bits
	// Blue, green, red, alpha: an A8R8G8B8 value in little-endian order.
	const auto put = [&bytes](u32 pixel) {
		bytes.push_back(u8(pixel));
		bytes.push_back(u8(pixel >> 8));
		bytes.push_back(u8(pixel >> 16));
		bytes.push_back(u8(pixel >> 24));
	};
	// Packets of at most 128 pixels that stay within a row: repeated pixels
	// (mostly the background) as one, the rest as they are.
	constexpr u32 MaxPacket = 128;
	for (u32 y = 0; y < image.Height; ++y)
	{
		const u32* row = image.Pixels.data() + size_t(y) * Width;
		u32 x = 0;
		while (x < Width)
		{
			u32 run = 1;
			while (x + run < Width && run < MaxPacket && row[x + run] == row[x])
				++run;
			if (run >= 2)
			{
				bytes.push_back(u8(0x80 | (run - 1)));
				put(row[x]);
				x += run;
				continue;
			}
			u32 count = 0;
			while (x + count < Width && count < MaxPacket
				&& !(x + count + 1 < Width && row[x + count + 1] == row[x + count]))
				++count;
			bytes.push_back(u8(count - 1));
			for (u32 i = 0; i < count; ++i)
				put(row[x + i]);
			x += count;
		}
	}
	return bytes;
}

} // namespace tandril
