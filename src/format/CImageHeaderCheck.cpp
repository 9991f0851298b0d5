/*
 * Inspects an image file through IReadFile to tell its format and whether a PNG or JPEG header
 * claims a size within MaxSide and MaxPixels. identify and hasReasonableSize both save the file
 * position, read at absolute offsets through readAt, and seek back before returning. A wrong
 * signature gives an empty optional and a JPEG without a readable frame header gives a zero size;
 * reasonable refuses both.
 */
#include "format/CImageHeaderCheck.h"

#include <IReadFile.h>
#include <irrString.h>

#include <cstring>
#include <optional>

using namespace irr;

namespace tandril
{

namespace
{

struct SSize
{
	u64 Width;
	u64 Height;
};

//! Reads at an absolute offset; false when the bytes are not all there.
bool readAt(io::IReadFile* file, long offset, void* buffer, u32 count)
{
	// A short read counts as failure, so callers never use a partly filled buffer.
	return offset >= 0 && file->seek(offset) && file->read(buffer, count) == s32(count);
}

u32 be16(const u8* p) { return (u32(p[0]) << 8) | u32(p[1]); }
u32 be32(const u8* p) { return (be16(p) << 16) | be16(p + 2); }

std::optional<SSize> pngSize(io::IReadFile* file)
{
	u8 h[24];
	if (!readAt(file, 0, h, sizeof(h)) || std::memcmp(h, "\x89PNG\r\n\x1a\n", 8) != 0)
		return std::nullopt;
	// Width and height are the big-endian words at offsets 16 and 20.
	return SSize{be32(h + 16), be32(h + 20)};
}

std::optional<SSize> jpegSize(io::IReadFile* file)
{
	u8 marker[2];
	if (!readAt(file, 0, marker, 2) || marker[0] != 0xFF || marker[1] != 0xD8)
		return std::nullopt;
	long position = 2;
	// Walk the segments up to the frame header; a file without one has no size.
	for (int segments = 0; segments < 4096; ++segments)
	{
		u8 h[9];
		// Each segment must begin with 0xFF; anything else, or running out of data, ends the walk
		// with no size.
		if (!readAt(file, position, h, 4) || h[0] != 0xFF)
			return SSize{0, 0};
		const u8 type = h[1];
		if (type == 0xFF)
		{
			// Extra 0xFF bytes before a marker are skipped one at a time.
			++position; // fill byte
			continue;
		}
		const u32 length = be16(h + 2);
		// Start-of-frame markers are C0 to CF, except C4, C8 and CC.
		const bool frame = type >= 0xC0 && type <= 0xCF && type != 0xC4 && type != 0xC8 && type != 0xCC;
		if (frame)
		{
			if (!readAt(file, position, h, 9))
				return SSize{0, 0};
			// The frame header holds the height at offset 5 and the width at offset 7 from its
			// marker.
			return SSize{be16(h + 7), be16(h + 5)};
		}
		if (length < 2)
			return SSize{0, 0};
		// The length counts itself but not the two marker bytes; the walk gives up after 4096
		// segments.
		position += 2 + long(length);
	}
	return SSize{0, 0};
}

bool hasTgaFooter(io::IReadFile* file)
{
	c8 footer[18];
	// The footer is the file's last 18 bytes, and only its first 17 are compared.
	return file->getSize() >= 18 && readAt(file, file->getSize() - 18, footer, 18)
		&& std::memcmp(footer, "TRUEVISION-XFILE.", 17) == 0;
}

bool reasonable(const std::optional<SSize>& size)
{
	if (!size)
		return false;
	// Both sides are checked before the product, and each is at most 16384, so the product cannot
	// overflow a u64.
	return size->Width > 0 && size->Height > 0 && size->Width <= CImageHeaderCheck::MaxSide
		&& size->Height <= CImageHeaderCheck::MaxSide && size->Width * size->Height <= CImageHeaderCheck::MaxPixels;
}

} // namespace

CImageHeaderCheck::EImageFormat CImageHeaderCheck::identify(io::IReadFile* file)
{
	if (!file)
		return EIF_UNKNOWN;
	const long start = file->getPos();
	u8 h[8] = {};
	const bool read = readAt(file, 0, h, 2);
	EImageFormat format = EIF_UNKNOWN;
	if (read && h[0] == 0x89 && readAt(file, 0, h, 8) && std::memcmp(h, "\x89PNG\r\n\x1a\n", 8) == 0)
		format = EIF_PNG;
	else if (read && h[0] == 0xFF && h[1] == 0xD8)
		format = EIF_JPEG;
	else if (read && h[0] == 'B' && h[1] == 'M')
		format = EIF_BMP;
	else
	{
		core::stringc name = file->getFileName();
		name.make_lower();
		// The test ignores case because the name was lowered first.
		const bool tgaName = name.size() >= 4 && name.subString(name.size() - 4, 4) == ".tga";
		if (tgaName || hasTgaFooter(file))
			format = EIF_TGA;
	}
	file->seek(start);
	return format;
}

bool CImageHeaderCheck::hasReasonableSize(io::IReadFile* file, EImageFormat format)
{
	if (!file)
		return false;
	const long start = file->getPos();
	bool result = false;
	// Any other format, including BMP and TGA, leaves the result false.
	if (format == EIF_PNG)
		result = reasonable(pngSize(file));
	else if (format == EIF_JPEG)
		result = reasonable(jpegSize(file));
	file->seek(start);
	return result;
}

} // namespace tandril
