#ifndef TANDRIL_FORMAT_CTGADECODER_H
#define TANDRIL_FORMAT_CTGADECODER_H

#include "format/SDecodedImage.h"

#include <cstddef>

namespace tandril
{

//! Truevision TGA: colour-mapped, true-colour and grey images, raw or
//! run-length encoded, 8, 15, 16, 24 and 32 bits per pixel. Every read and
//! write is checked, so a damaged file gives false or a partly black image,
//! never an access outside the buffers.
class CTgaDecoder
{
public:
	static bool decode(const irr::u8* data, size_t size, SDecodedImage& image);
};

} // namespace tandril

#endif
