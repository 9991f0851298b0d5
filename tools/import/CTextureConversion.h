#ifndef TANDRIL_TOOLS_CTEXTURECONVERSION_H
#define TANDRIL_TOOLS_CTEXTURECONVERSION_H

#include <irrTypes.h>

#include <string>
#include <vector>

namespace tandril::tools
{

//! Turns an image in a format the player does not decode (GIF, TIFF, WebP,
//! PSD, PCX, PPM/PGM/PBM, SGI) into PNG. The decoders run in a child
//! process with the asset import's limits: they parse what an author
//! downloaded, and a crash or a huge allocation must end only the child.
class CTextureConversion
{
public:
	//! Images larger than this on either side, or in all, are refused.
	static constexpr irr::u32 MaxSide = 16384;
	static constexpr irr::u64 MaxPixels = irr::u64(64) << 20;

	//! The format's name by its signature ("GIF", "TIFF", ...), or empty.
	static std::string formatOf(const std::vector<irr::u8>& bytes);

	//! The image as PNG (its first frame where it has several). False with
	//! error saying why (no decoder, damaged, too large, the child failed).
	static bool toPng(const std::vector<irr::u8>& bytes, std::vector<irr::u8>& png, std::string& error);

	//! The same in this process; the child's work, and the fuzzer's.
	static bool decodeAndEncode(const std::vector<irr::u8>& bytes, std::vector<irr::u8>& png, std::string& error);
};

} // namespace tandril::tools

#endif
