#ifndef TANDRIL_TOOLS_CDUMPTEXT_H
#define TANDRIL_TOOLS_CDUMPTEXT_H

#include <cstdint>
#include <string>

namespace tandril::tools
{

//! How the dump listing shows stored values.
class CDumpText
{
public:
	//! Text quoted, Latin-1 characters in UTF-8, control bytes escaped,
	//! long texts cut.
	static std::string quote(const std::string& text);
	//! A float as short as it reads back the same.
	static std::string number(float value);
	//! A little-endian int32 at p.
	static std::uint32_t decodeU32(const std::uint8_t* p);
};

} // namespace tandril::tools

#endif
