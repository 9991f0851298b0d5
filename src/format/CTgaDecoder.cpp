/*
 * Decodes a TGA image held in memory into 0xAARRGGBB pixels. decode reads the 18-byte header and
 * rejects unknown kinds, depths and oversized images, then builds the colour map when one is
 * present. Pixels are read in file order, raw or as run-length packets, into a stream prefilled
 * with opaque black. They are finally placed into image.Pixels according to the two origin bits.
 * Data that ends early leaves the remaining stream pixels black instead of failing.
 */
#include "format/CTgaDecoder.h"

#include "format/CImageHeaderCheck.h"

#include <algorithm>

using namespace irr;

namespace tandril
{

namespace
{

// Every multi-byte TGA field is little-endian.
u32 le16(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8); }

//! One pixel or colour-map entry of the given bit depth as 0xAARRGGBB.
u32 colour(const u8* p, u32 bits, bool grey)
{
	// 16-bit grey is a value byte followed by an alpha byte; 8-bit grey is opaque.
	if (grey)
		return bits == 16 ? (u32(p[1]) << 24) | (u32(p[0]) << 16) | (u32(p[0]) << 8) | p[0]
						  : 0xFF000000u | (u32(p[0]) << 16) | (u32(p[0]) << 8) | p[0];
	switch (bits)
	{
	case 15:
	case 16:
	{
		const u32 v = le16(p);
		const u32 r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
		// Each 5-bit channel widens to 8 bits by repeating its top bits: 31 gives 248|7 = 255, 16
		// gives 128|4 = 132. Bit 15 is ignored, so these pixels are opaque.
		return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
	}
	case 24:
		return 0xFF000000u | (u32(p[2]) << 16) | (u32(p[1]) << 8) | p[0];
	case 32:
		return (u32(p[3]) << 24) | (u32(p[2]) << 16) | (u32(p[1]) << 8) | p[0];
	default:
		return 0xFF000000u;
	}
}

} // namespace

bool CTgaDecoder::decode(const u8* data, size_t size, SDecodedImage& image)
{
	if (!data || size < 18)
		return false;
	const u32 idLength = data[0];
	const u32 mapType = data[1];
	const u32 type = data[2];
	const u32 mapFirst = le16(data + 3);
	const u32 mapLength = le16(data + 5);
	const u32 mapBits = data[7];
	const u32 width = le16(data + 12);
	const u32 height = le16(data + 14);
	const u32 bits = data[16];
	const bool topDown = (data[17] & 0x20) != 0;
	const bool rightToLeft = (data[17] & 0x10) != 0;

	// Types 9 to 11 are the run-length versions of 1 to 3, so subtracting 8 gives the same kind.
	const bool rle = type >= 9 && type <= 11;
	const u32 kind = rle ? type - 8 : type; // 1 colour-mapped, 2 true colour, 3 grey
	if (kind < 1 || kind > 3 || width == 0 || height == 0 || width > CImageHeaderCheck::MaxSide
		|| height > CImageHeaderCheck::MaxSide || u64(width) * height > CImageHeaderCheck::MaxPixels)
		return false;
	const bool validDepth = kind == 1 ? (bits == 8 || bits == 16)
		: kind == 2 ? (bits == 15 || bits == 16 || bits == 24 || bits == 32)
					: (bits == 8 || bits == 16);
	if (!validDepth || (kind == 1 && mapType != 1))
		return false;

	// The image ID field of idLength bytes is skipped.
	size_t at = 18 + idLength;
	std::vector<u32> map;
	if (mapType == 1)
	{
		const u32 entryBytes = (mapBits + 7) / 8;
		// Entry size is mapBits rounded up to bytes, and the whole map must lie inside the data.
		if (entryBytes == 0 || entryBytes > 4 || at + size_t(mapLength) * entryBytes > size)
			return false;
		map.resize(mapLength);
		for (u32 i = 0; i < mapLength; ++i)
			map[i] = colour(data + at + size_t(i) * entryBytes, mapBits == 15 ? 15 : entryBytes * 8, false);
		at += size_t(mapLength) * entryBytes;
	}
	if (at > size)
		return false;

	const u32 bytesPerPixel = (bits + 7) / 8;
	auto pixelAt = [&](const u8* p) -> u32 {
		if (kind == 1)
		{
			const u32 index = bytesPerPixel == 2 ? le16(p) : p[0];
			// An index below mapFirst or past the map's end gives opaque black.
			return index >= mapFirst && index - mapFirst < map.size() ? map[index - mapFirst] : 0xFF000000u;
		}
		return colour(p, bits, kind == 3);
	};

	// Pixels in file order; rows are flipped into place afterwards.
	const size_t total = size_t(width) * height;
	std::vector<u32> stream(total, 0xFF000000u);
	size_t written = 0;
	if (!rle)
	{
		for (; written < total && at + bytesPerPixel <= size; ++written, at += bytesPerPixel)
			stream[written] = pixelAt(data + at);
	}
	else
	{
		while (written < total && at < size)
		{
			const u32 packet = data[at++];
			// The low 7 bits hold the count minus one, so a packet covers 1 to 128 pixels;
			// clamping to the pixels left keeps writes inside stream.
			const size_t count = std::min<size_t>((packet & 0x7F) + 1, total - written);
			// With the high bit set one pixel value is repeated count times; otherwise count
			// literal pixels follow.
			if (packet & 0x80)
			{
				if (at + bytesPerPixel > size)
					break;
				const u32 value = pixelAt(data + at);
				at += bytesPerPixel;
				for (size_t i = 0; i < count; ++i)
					stream[written++] = value;
			}
			else
			{
				for (size_t i = 0; i < count && at + bytesPerPixel <= size; ++i, at += bytesPerPixel)
					stream[written++] = pixelAt(data + at);
				// Data ran out inside a literal packet, so the leftover bytes are not read as
				// another packet header.
				if (at + bytesPerPixel > size && written < total)
					break;
			}
		}
	}

	image.Width = width;
	image.Height = height;
	image.Pixels.assign(total, 0);
	for (u32 row = 0; row < height; ++row)
	{
		// Rows run bottom-up unless bit 5 of the descriptor is set; with height 4, file row 0
		// lands in image row 3.
		const u32 targetRow = topDown ? row : height - 1 - row;
		for (u32 column = 0; column < width; ++column)
		{
			// Bit 4 of the descriptor mirrors the columns.
			const u32 targetColumn = rightToLeft ? width - 1 - column : column;
			image.Pixels[size_t(targetRow) * width + targetColumn] = stream[size_t(row) * width + column];
		}
	}
	return true;
}

} // namespace tandril
