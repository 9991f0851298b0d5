#ifndef TANDRIL_FORMAT_CBMPDECODER_H
#define TANDRIL_FORMAT_CBMPDECODER_H

#include "format/SDecodedImage.h"

#include <cstddef>

namespace tandril
{

//! Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed,
//! with bit fields or run-length encoded (RLE8, RLE4). Every read is checked
//! against the data, so a damaged file gives false, never a read or write
//! outside the buffers.
class CBmpDecoder
{
public:
	static bool decode(const irr::u8* data, size_t size, SDecodedImage& image);
};

} // namespace tandril

#endif
