/*
 * Estimates the width and height an image file's header claims for every format the engine might
 * decode it as, and refuses the file when any estimate is zero or too large. isAcceptable picks
 * formats two ways. TGA, WAL and LMP are picked by file extension, and TGA also by its footer.
 * PNG, BMP, JPEG, PCX, PSD, SGI and PPM are picked by signature, whatever the name. Each size
 * reader returns nullopt when its signature is absent, which reasonable() lets pass. Every reader
 * seeks to absolute offsets, so they can run in any order, and the caller's position is put back
 * at the end.
 */
#include "document/CImageHeaderCheck.h"

#include <IReadFile.h>
#include <irrString.h>

#include <cctype>
#include <cstring>
#include <optional>

using namespace irr;

namespace tandril
{

namespace
{

//! Text sizes stop growing here, well above any accepted side.
constexpr u64 MaxDigitsGuard = 1000000000000ull;

// Sides are kept as 64-bit values, wide enough for large PPM numbers and for the width times
// height product in reasonable().
struct SSize
{
	u64 Width;
	u64 Height;
};

//! Reads at an absolute offset; false when the bytes are not all there.
bool readAt(io::IReadFile* file, long offset, void* buffer, u32 count)
{
	// A negative offset is refused before seeking. The position is left wherever the seek or read
	// stopped; isAcceptable restores it at the end.
	return offset >= 0 && file->seek(offset) && file->read(buffer, count) == s32(count);
}

// These helpers build values byte by byte, so the result does not depend on the host: bytes 0x34
// 0x12 give 0x1234 from le16 and 0x3412 from be16.
u32 le16(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8); }
u32 le32(const u8* p) { return le16(p) | (le16(p + 2) << 16); }
u32 be16(const u8* p) { return (u32(p[0]) << 8) | u32(p[1]); }
u32 be32(const u8* p) { return (be16(p) << 16) | be16(p + 2); }

std::optional<SSize> pngSize(io::IReadFile* file)
{
	u8 h[24];
	// Width and height are big-endian 32-bit words at offsets 16 and 20, after the 8-byte
	// signature.
	if (!readAt(file, 0, h, sizeof(h)) || std::memcmp(h, "\x89PNG\r\n\x1a\n", 8) != 0)
		return std::nullopt;
	return SSize{be32(h + 16), be32(h + 20)};
}

std::optional<SSize> bmpSize(io::IReadFile* file)
{
	u8 h[26];
	if (!readAt(file, 0, h, sizeof(h)) || h[0] != 'B' || h[1] != 'M')
		return std::nullopt;
	// Both sides are signed 32-bit values at offsets 18 and 22. Widening to s64 before negating
	// keeps -2147483648 from overflowing; it becomes 2147483648, which reasonable() then refuses.
	const s32 width = s32(le32(h + 18));
	const s32 height = s32(le32(h + 22));
	// Negative heights mean top-down rows; either sign is a size.
	return SSize{u64(width < 0 ? -s64(width) : width), u64(height < 0 ? -s64(height) : height)};
}

std::optional<SSize> jpegSize(io::IReadFile* file)
{
	u8 marker[2];
	// Only the two start bytes act as a signature. Once they match, a missing or broken frame
	// header gives size zero, so the file is refused instead of passing as not-JPEG.
	if (!readAt(file, 0, marker, 2) || marker[0] != 0xFF || marker[1] != 0xD8)
		return std::nullopt;
	long position = 2;
	// Walk the segments up to the frame header; a file without one has no size.
	for (int segments = 0; segments < 4096; ++segments)
	{
		// At first only 4 bytes are read: marker, type and 16-bit length. A frame segment is read
		// again with 9 bytes so that height at offset 5 and width at offset 7 fall inside h.
		u8 h[9];
		if (!readAt(file, position, h, 4) || h[0] != 0xFF)
			return SSize{0, 0};
		const u8 type = h[1];
		// A 0xFF type is padding; moving on one byte lets the next round see 0xFF followed by the
		// real type.
		if (type == 0xFF)
		{
			++position; // fill byte
			continue;
		}
		const u32 length = be16(h + 2);
		// Types 0xC0 through 0xCF count as frame headers, apart from the three excluded values,
		// which are passed over like any other segment.
		const bool frame = type >= 0xC0 && type <= 0xCF && type != 0xC4 && type != 0xC8 && type != 0xCC;
		if (frame)
		{
			if (!readAt(file, position, h, 9))
				return SSize{0, 0};
			return SSize{be16(h + 7), be16(h + 5)};
		}
		// A length under 2 cannot cover its own two length bytes, so the chain is treated as
		// broken.
		if (length < 2)
			return SSize{0, 0};
		// The step covers the two marker bytes plus the length, which includes the length field:
		// at position 2, a segment of length 16 moves on to 20.
		position += 2 + long(length);
	}
	// After 4096 segments with no frame the walk stops with size zero, which bounds the work done
	// on long chains of small segments.
	return SSize{0, 0};
}

std::optional<SSize> pcxSize(io::IReadFile* file)
{
	u8 h[12];
	// The engine takes a file for PCX by these two bytes.
	if (!readAt(file, 0, h, sizeof(h)) || h[0] != 0x0A || h[2] != 0x01)
		return std::nullopt;
	// Sides come from inclusive min and max corners: Xmin 0 and Xmax 639 give width 640. The s64
	// arithmetic lets a max below min go to zero or less, which is then clamped to 0 and refused.
	const s64 width = s64(le16(h + 8)) - s64(le16(h + 4)) + 1;
	const s64 height = s64(le16(h + 10)) - s64(le16(h + 6)) + 1;
	return SSize{u64(width > 0 ? width : 0), u64(height > 0 ? height : 0)};
}

std::optional<SSize> psdSize(io::IReadFile* file)
{
	u8 h[22];
	if (!readAt(file, 0, h, sizeof(h)) || std::memcmp(h, "8BPS", 4) != 0)
		return std::nullopt;
	// Height sits at offset 14 and width at 18, the reverse of SSize's order.
	return SSize{be32(h + 18), be32(h + 14)};
}

std::optional<SSize> sgiSize(io::IReadFile* file)
{
	u8 h[10];
	if (!readAt(file, 0, h, sizeof(h)) || be16(h) != 474)
		return std::nullopt;
	return SSize{be16(h + 6), be16(h + 8)};
}

std::optional<SSize> ppmSize(io::IReadFile* file)
{
	c8 h[256] = {};
	const long available = file->getSize();
	// count is the smaller of the file size and 255, so h always keeps a terminating zero. A file
	// under 2 bytes cannot hold the two-character magic.
	const u32 count = u32(available < long(sizeof(h)) - 1 ? available : long(sizeof(h)) - 1);
	if (count < 2 || !readAt(file, 0, h, count) || h[0] != 'P' || h[1] < '1' || h[1] > '6')
		return std::nullopt;
	u64 values[2] = {0, 0};
	u32 at = 2;
	// Two decimal numbers are parsed after the magic, skipping whitespace and '#' comments that
	// run to the end of the line: "P6\n# c\n640 480" gives 640 and 480. A missing number stays 0
	// and is refused.
	for (u64& value : values)
	{
		while (at < count && (std::isspace(u8(h[at])) || h[at] == '#'))
		{
			if (h[at] == '#')
				while (at < count && h[at] != '\n')
					++at;
			else
				++at;
		}
		// Digits stop being taken once a value passes MaxDigitsGuard, so it cannot wrap; it stays
		// near ten times the guard and then fails reasonable().
		while (at < count && std::isdigit(u8(h[at])) && value <= MaxDigitsGuard)
			value = value * 10 + u64(h[at++] - '0');
	}
	return SSize{values[0], values[1]};
}

std::optional<SSize> tgaSize(io::IReadFile* file)
{
	u8 h[18];
	// TGA has no leading signature. A file too short for the 18-byte header gets size zero and is
	// refused; otherwise width and height come from offsets 12 and 14.
	if (!readAt(file, 0, h, sizeof(h)))
		return SSize{0, 0};
	return SSize{le16(h + 12), le16(h + 14)};
}

bool hasTgaFooter(io::IReadFile* file)
{
	c8 footer[18];
	// The size test keeps the footer offset from going negative for files under 18 bytes.
	return file->getSize() >= 18 && readAt(file, file->getSize() - 18, footer, 18)
		&& std::memcmp(footer, "TRUEVISION-XFILE.", 17) == 0;
}

std::optional<SSize> walSize(io::IReadFile* file)
{
	u8 h[40];
	// Width and height are little-endian 32-bit values at offsets 32 and 36; a file under 40 bytes
	// gets size zero.
	if (!readAt(file, 0, h, sizeof(h)))
		return SSize{0, 0};
	return SSize{le32(h + 32), le32(h + 36)};
}

std::optional<SSize> lmpSize(io::IReadFile* file)
{
	u8 h[8];
	// The first eight bytes are width then height; a shorter file gets size zero.
	if (!readAt(file, 0, h, sizeof(h)))
		return SSize{0, 0};
	return SSize{le32(h), le32(h + 4)};
}

bool reasonable(const std::optional<SSize>& size)
{
	// nullopt means the format was not found and passes. A present size needs both sides positive,
	// each at most MaxSide, and a product at most MaxPixels. 16384 x 4096 passes the side test but
	// gives 67108864 pixels, twice 33554432, so it fails. The sides are checked before the product
	// is formed, so the multiplication stays small.
	if (!size)
		return true; // not this format
	return size->Width > 0 && size->Height > 0 && size->Width <= CImageHeaderCheck::MaxSide
		&& size->Height <= CImageHeaderCheck::MaxSide && size->Width * size->Height <= CImageHeaderCheck::MaxPixels;
}

} // namespace

bool CImageHeaderCheck::isAcceptable(io::IReadFile* file)
{
	if (!file)
		return false;
	// Saved because every reader seeks freely.
	const long start = file->getPos();

	core::stringc extension;
	const core::stringc name = file->getFileName();
	// The extension is the text after the last dot, lowercased: "a.TGA" gives "tga", and a name
	// without a dot gives none.
	const s32 dot = name.findLast('.');
	if (dot >= 0)
		extension = name.subString(u32(dot) + 1, name.size()).make_lower();

	// Formats without a signature are decoded when the name says so.
	bool acceptable = true;
	// && short-circuits, so once a check fails the later readers are not run.
	if (extension == "tga" || hasTgaFooter(file))
		acceptable = acceptable && reasonable(tgaSize(file));
	if (extension == "wal")
		acceptable = acceptable && reasonable(walSize(file));
	if (extension == "lmp")
		acceptable = acceptable && reasonable(lmpSize(file));

	// Formats with a signature may be decoded by content whatever the name.
	acceptable = acceptable && reasonable(pngSize(file)) && reasonable(bmpSize(file)) && reasonable(jpegSize(file))
		&& reasonable(pcxSize(file)) && reasonable(psdSize(file)) && reasonable(sgiSize(file))
		&& reasonable(ppmSize(file));

	// The entry position is restored whatever the outcome.
	file->seek(start);
	return acceptable;
}

} // namespace tandril
