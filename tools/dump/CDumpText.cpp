/*
 * Formats stored values for the dump listing: strings are quoted and escaped, floats get the
 * shortest round-tripping text, and 32-bit integers are decoded little-endian from raw bytes.
 */
#include "dump/CDumpText.h"

#include "format/CLatin1Text.h"

#include <cstdio>
#include <cstdlib>

namespace tandril::tools
{

std::string CDumpText::quote(const std::string& text)
{
	constexpr std::size_t MaxShown = 60;
	std::string result = "\"";
	// Only the first 60 bytes are shown; a longer text gets `"...` after the closing quote.
	for (std::size_t i = 0; i < text.size() && i < MaxShown; ++i)
	{
		const unsigned char c = static_cast<unsigned char>(text[i]);
		// Bytes 0x00–0x1F and 0x7F–0x9F are escaped as \xNN, and so are the quote and the
		// backslash; a quote becomes \x22.
		if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
		{
			result += char(c);
		}
		else if (c >= 0xA0)
		{
			// Document text is Latin-1: its printable upper half is shown as
			// the characters, in UTF-8.
			CLatin1Text::appendUtf8(result, char32_t(c));
		}
		else
		{
			char escaped[8];
			std::snprintf(escaped, sizeof(escaped), "\\x%02X", c);
			result += escaped;
		}
	}
	result += text.size() > MaxShown ? "\"..." : "\"";
	return result;
}

std::string CDumpText::number(float value)
{
	char text[32];
	// Adds digits until strtof reads the text back as the same float. 0.1f stops at 6 digits as
	// "0.1", while 1.0000001f needs 8 digits. Nine digits always round-trip a float, so the loop
	// ends with a value in text.
	for (int precision = 6; precision < 10; ++precision)
	{
		std::snprintf(text, sizeof(text), "%.*g", precision, double(value));
		if (std::strtof(text, nullptr) == value)
			break;
	}
	return text;
}

std::uint32_t CDumpText::decodeU32(const std::uint8_t* p)
{
	// The bytes 01 02 00 00 give 0x201, which is 513.
	return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

} // namespace tandril::tools
