#ifndef TANDRIL_DOCUMENT_CIMAGEHEADERCHECK_H
#define TANDRIL_DOCUMENT_CIMAGEHEADERCHECK_H

#include <irrTypes.h>

namespace irr::io
{
class IReadFile;
}

namespace tandril
{

//! Looks at an image file's header before the engine decodes it. The engine's
//! decoders allocate whatever size a header claims, so a damaged or hostile
//! file could ask for gigabytes; such a file is refused here instead.
class CImageHeaderCheck
{
public:
	//! Largest accepted width or height.
	static constexpr irr::u32 MaxSide = 16384;
	//! Largest accepted width times height.
	static constexpr irr::u64 MaxPixels = 8192ull * 4096ull;

	//! True when every way the engine might decode the file (by its name's
	//! extension, then by its content) finds reasonable dimensions. The file
	//! position is restored.
	static bool isAcceptable(irr::io::IReadFile* file);
};

} // namespace tandril

#endif
