#ifndef TANDRIL_FORMAT_CIMAGEHEADERCHECK_H
#define TANDRIL_FORMAT_CIMAGEHEADERCHECK_H

#include <irrTypes.h>

namespace irr::io
{
class IReadFile;
}

namespace tandril
{

//! Looks at an image file's header before anything decodes it: which format
//! it is, and whether the size it claims is reasonable. Decoders allocate
//! whatever size a header claims, so a damaged or hostile file could ask for
//! gigabytes; such a file is refused instead.
class CImageHeaderCheck
{
public:
	enum EImageFormat
	{
		EIF_UNKNOWN,
		EIF_PNG,
		EIF_JPEG,
		EIF_BMP,
		EIF_TGA
	};

	//! Largest accepted width or height.
	static constexpr irr::u32 MaxSide = 16384;
	//! Largest accepted width times height.
	static constexpr irr::u64 MaxPixels = 8192ull * 4096ull;

	//! The format by the file's signature; TGA, which has none, by the name's
	//! extension or the format's footer. The file position is restored.
	static EImageFormat identify(irr::io::IReadFile* file);

	//! True when a PNG or JPEG file's header gives a size within the limits
	//! (other formats are checked by their decoders). The position is restored.
	static bool hasReasonableSize(irr::io::IReadFile* file, EImageFormat format);
};

} // namespace tandril

#endif
