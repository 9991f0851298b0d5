#ifndef TANDRIL_FORMAT_SDECODEDIMAGE_H
#define TANDRIL_FORMAT_SDECODEDIMAGE_H

#include <irrTypes.h>

#include <vector>

namespace tandril
{

//! An image decoded by our own decoders: rows from the top, one 0xAARRGGBB
//! value per pixel.
struct SDecodedImage
{
	irr::u32 Width = 0;
	irr::u32 Height = 0;
	std::vector<irr::u32> Pixels;
};

} // namespace tandril

#endif
