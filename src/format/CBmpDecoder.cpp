/*
 * Decodes a Windows bitmap held in memory into 32-bit ARGB pixels, top row first. readLayout
 * parses the file and info headers into an SLayout, refuses sizes beyond CImageHeaderCheck's
 * limits and unsupported pairs of bit depth and compression, and converts the palette. decode then
 * prefills every pixel with opaque black and passes the pixel data, found at the offset the file
 * header stores, to either the run-length decoder or the row decoder.
 */
#include "format/CBmpDecoder.h"

#include "format/CImageHeaderCheck.h"

#include <bit>

using namespace irr;

namespace tandril
{

namespace
{

// Bitmap fields are little-endian, low byte first.
u32 le16(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8); }
u32 le32(const u8* p) { return le16(p) | (le16(p + 2) << 16); }

enum ECompression
{
	EC_RGB = 0,
	EC_RLE8 = 1,
	EC_RLE4 = 2,
	EC_BITFIELDS = 3
};

//! One channel of a bit-field pixel scaled to eight bits.
u32 channel(u32 value, u32 mask)
{
	if (!mask)
		return 0;
	// Below eight bits, the channel is stretched to the range 0 to 255; at eight bits or more, its
	// top eight bits are kept. For example, mask 0x7C00 gives shift 10 and 5 bits, so a value of
	// 16 becomes 16 * 255 / 31 = 131; a 10-bit value of 1023 becomes 1023 >> 2 = 255.
	const u32 shift = u32(std::countr_zero(mask));
	const u32 bits = u32(std::popcount(mask));
	const u64 v = (value & mask) >> shift;
	return bits >= 8 ? u32(v >> (bits - 8)) : u32(v * 255 / ((1ull << bits) - 1));
}

struct SLayout
{
	s64 Width = 0;
	s64 Height = 0;
	bool TopDown = false;
	u32 Bits = 0;
	u32 Compression = EC_RGB;
	u32 Masks[4] = {0, 0, 0, 0};
	std::vector<u32> Palette;
};

bool readLayout(const u8* data, size_t size, SLayout& layout)
{
	// 26 bytes cover the file header and the shorter 12-byte core header.
	if (size < 26 || data[0] != 'B' || data[1] != 'M')
		return false;
	const u32 headerSize = le32(data + 14);
	u32 paletteEntryBytes = 4;
	u32 paletteCount = 0;
	// A 12-byte core header has 16-bit sizes, no compression field and 3-byte palette entries.
	if (headerSize == 12)
	{
		layout.Width = le16(data + 18);
		layout.Height = le16(data + 20);
		layout.Bits = le16(data + 24);
		paletteEntryBytes = 3;
	}
	else if (headerSize >= 40 && size >= 54)
	{
		const s32 width = s32(le32(data + 18));
		const s32 height = s32(le32(data + 22));
		layout.Width = width;
		// A negative height marks rows stored top row first; its magnitude is the height.
		layout.TopDown = height < 0;
		layout.Height = height < 0 ? -s64(height) : s64(height);
		layout.Bits = le16(data + 28);
		layout.Compression = le32(data + 30);
		paletteCount = le32(data + 46);
		if (layout.Compression == EC_BITFIELDS)
		{
			// The masks follow a 40-byte header and are part of a longer one.
			const u32 maskCount = headerSize >= 56 ? 4 : 3;
			// Three masks, or four with alpha when the header is at least 56 bytes; without an
			// alpha mask, Masks[3] stays 0 and pixels decode as opaque.
			if (size < 54 + size_t(maskCount) * 4)
				return false;
			for (u32 i = 0; i < maskCount; ++i)
				layout.Masks[i] = le32(data + 54 + i * 4);
		}
	}
	else
		return false;

	// Each side is bounded by MaxSide before they are multiplied, so the product cannot overflow.
	// For example, 16384 by 2048 passes, and 16384 by 2049 fails on MaxPixels.
	if (layout.Width <= 0 || layout.Height <= 0 || layout.Width > CImageHeaderCheck::MaxSide
		|| layout.Height > CImageHeaderCheck::MaxSide
		|| u64(layout.Width * layout.Height) > CImageHeaderCheck::MaxPixels)
		return false;

	const bool valid = (layout.Compression == EC_RGB
						   && (layout.Bits == 1 || layout.Bits == 4 || layout.Bits == 8 || layout.Bits == 16
							   || layout.Bits == 24 || layout.Bits == 32))
		|| (layout.Compression == EC_RLE8 && layout.Bits == 8) || (layout.Compression == EC_RLE4 && layout.Bits == 4)
		|| (layout.Compression == EC_BITFIELDS && (layout.Bits == 16 || layout.Bits == 32));
	// Run-length data is accepted only bottom-up.
	if (!valid || (layout.TopDown && (layout.Compression == EC_RLE8 || layout.Compression == EC_RLE4)))
		return false;

	if (layout.Bits <= 8)
	{
		const u32 maximum = 1u << layout.Bits;
		// A count of 0, or one above what the depth allows, means the full 2^Bits entries; 8 bits
		// gives 256.
		if (paletteCount == 0 || paletteCount > maximum)
			paletteCount = maximum;
		const size_t paletteStart = 14 + size_t(headerSize) + (layout.Compression == EC_BITFIELDS ? 12 : 0);
		for (u32 i = 0; i < paletteCount; ++i)
		{
			const size_t entry = paletteStart + size_t(i) * paletteEntryBytes;
			// Entries cut off by the end of the data are dropped, so the palette may be shorter,
			// and higher indices decode as opaque black.
			if (entry + 3 > size)
				break;
			// Entries are stored blue, green, red and are packed here as opaque ARGB.
			layout.Palette.push_back(0xFF000000u | (u32(data[entry + 2]) << 16) | (u32(data[entry + 1]) << 8) | data[entry]);
		}
	}
	return true;
}

//! Pixels of an uncompressed or bit-field bitmap, bottom-up rows unless TopDown.
void decodeRows(const u8* data, size_t size, size_t start, const SLayout& layout, SDecodedImage& image)
{
	const u32 width = u32(layout.Width);
	// Rows are padded to whole 4-byte words. For example, 3 pixels at 24 bits are 72 bits, rounded
	// up to 96, so the stride is 12 bytes.
	const size_t stride = ((size_t(width) * layout.Bits + 31) / 32) * 4;
	u32 masks[4] = {layout.Masks[0], layout.Masks[1], layout.Masks[2], layout.Masks[3]};
	// Uncompressed 16-bit pixels are 5-5-5 with no alpha.
	if (layout.Compression == EC_RGB && layout.Bits == 16)
	{
		masks[0] = 0x7C00;
		masks[1] = 0x03E0;
		masks[2] = 0x001F;
	}
	for (u32 row = 0; row < image.Height; ++row)
	{
		const size_t rowStart = start + size_t(row) * stride;
		// Rows past the end of the data keep their prefilled value.
		if (rowStart >= size)
			break;
		// Bottom-up files store the last image row first.
		const u32 target = layout.TopDown ? row : image.Height - 1 - row;
		u32* out = &image.Pixels[size_t(target) * width];
		for (u32 x = 0; x < width; ++x)
		{
			const size_t bitOffset = size_t(x) * layout.Bits;
			const size_t byte = rowStart + bitOffset / 8;
			if (byte + (layout.Bits + 7) / 8 > size)
				break;
			const u8* p = data + byte;
			switch (layout.Bits)
			{
			case 1:
			case 4:
			case 8:
			{
				// Pixels narrower than a byte come from its high bits first: at 4 bits, x = 0 uses
				// shift 4 and x = 1 uses shift 0.
				const u32 shift = 8 - layout.Bits - u32(bitOffset % 8);
				const u32 index = (p[0] >> shift) & ((1u << layout.Bits) - 1);
				out[x] = index < layout.Palette.size() ? layout.Palette[index] : 0xFF000000u;
				break;
			}
			case 16:
			case 32:
			{
				const u32 v = layout.Bits == 16 ? le16(p) : le32(p);
				// Uncompressed 32-bit pixels ignore the top byte and are made opaque.
				if (layout.Compression == EC_RGB && layout.Bits == 32)
					out[x] = 0xFF000000u | (v & 0x00FFFFFFu);
				else
					out[x] = ((masks[3] ? channel(v, masks[3]) : 0xFFu) << 24) | (channel(v, masks[0]) << 16)
						| (channel(v, masks[1]) << 8) | channel(v, masks[2]);
				break;
			}
			case 24:
				// The three bytes are blue, green, red.
				out[x] = 0xFF000000u | (u32(p[2]) << 16) | (u32(p[1]) << 8) | p[0];
				break;
			}
		}
	}
}

//! Run-length encoded pixels (RLE8 or RLE4); bottom-up rows.
void decodeRunLength(const u8* data, size_t size, size_t at, const SLayout& layout, SDecodedImage& image)
{
	const bool four = layout.Compression == EC_RLE4;
	u32 x = 0, y = 0; // y counts rows from the bottom
	auto put = [&](u32 index) {
		// Pixels outside the image are dropped, but x still advances, so no run can write past its
		// row.
		if (x < image.Width && y < image.Height)
			image.Pixels[size_t(image.Height - 1 - y) * image.Width + x]
				= index < layout.Palette.size() ? layout.Palette[index] : 0xFF000000u;
		++x;
	};
	while (at + 2 <= size && y < image.Height)
	{
		const u32 count = data[at];
		const u32 value = data[at + 1];
		at += 2;
		// A nonzero count repeats one value; in RLE4 the byte's two nibbles alternate, high nibble
		// first.
		if (count > 0)
		{
			for (u32 i = 0; i < count; ++i)
				put(four ? ((i % 2) ? (value & 0x0F) : (value >> 4)) : value);
		}
		else if (value == 0)
		{
			// Escape 0 ends the line, 1 ends the bitmap, 2 moves by the next two bytes, and higher
			// values start a literal run of that many pixels.
			x = 0;
			++y;
		}
		else if (value == 1)
			break;
		else if (value == 2)
		{
			if (at + 2 > size)
				break;
			x += data[at];
			y += data[at + 1];
			at += 2;
		}
		else
		{
			// Literal runs take a byte per pixel, or a byte per two pixels in RLE4. For example, 3
			// RLE4 pixels take 2 bytes, while 3 RLE8 pixels take 3 bytes plus 1 byte of padding.
			const size_t bytes = four ? (value + 1) / 2 : value;
			if (at + bytes > size)
				break;
			for (u32 i = 0; i < value; ++i)
				put(four ? ((i % 2) ? (data[at + i / 2] & 0x0F) : (data[at + i / 2] >> 4)) : data[at + i]);
			at += bytes + (bytes % 2); // runs are padded to whole words
		}
	}
}

} // namespace

bool CBmpDecoder::decode(const u8* data, size_t size, SDecodedImage& image)
{
	SLayout layout;
	if (!data || !readLayout(data, size, layout))
		return false;
	// The pixel data offset sits at byte 10 of the file header, inside the 26 bytes readLayout
	// required.
	const size_t start = le32(data + 10);
	if (start >= size)
		return false;
	image.Width = u32(layout.Width);
	image.Height = u32(layout.Height);
	// Every pixel the data never reaches stays opaque black, and decode still returns true for
	// such truncated pixel data.
	image.Pixels.assign(size_t(image.Width) * image.Height, 0xFF000000u);
	if (layout.Compression == EC_RLE8 || layout.Compression == EC_RLE4)
		decodeRunLength(data, size, start, layout, image);
	else
		decodeRows(data, size, start, layout, image);
	return true;
}

} // namespace tandril
