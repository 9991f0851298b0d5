/*
 * Converts between one-byte-per-character Latin-1 text and UTF-8, keeping no state. toUtf8 widens
 * each byte to the code point of the same number and encodes it through appendUtf8. fromUtf8 walks
 * the UTF-8 with decode and narrows each character, stopping at the first one that is malformed or
 * above U+FF. describeCharacter uses decode to name the character at such an offset for messages.
 */
#include "format/CLatin1Text.h"

#include <cstdio>

namespace tandril
{

std::string CLatin1Text::toUtf8(std::string_view latin1)
{
	std::string out;
	// Reserving the input size covers pure ASCII; bytes 0x80 to 0xFF take two UTF-8 bytes each, so
	// the output can grow to twice the input.
	out.reserve(latin1.size());
	for (const char c : latin1)
		appendUtf8(out, char32_t(static_cast<unsigned char>(c)));
	return out;
}

bool CLatin1Text::fromUtf8(std::string_view utf8, std::string& latin1, std::size_t* outsideAt)
{
	std::string out;
	// Each accepted character becomes one byte, so the output is never longer than the input.
	out.reserve(utf8.size());
	for (std::size_t i = 0; i < utf8.size();)
	{
		char32_t character = 0;
		std::size_t length = 0;
		// Example: "é" is C3 A9, decoded as U+E9 with length 2 and stored as byte 0xE9; "€" is E2
		// 82 AC, U+20AC is above 0xFF, so the call fails with outsideAt at the offset of E2.
		if (!decode(utf8, i, character, length) || character > 0xFF)
		{
			if (outsideAt)
				*outsideAt = i;
			return false;
		}
		out += char(static_cast<unsigned char>(character));
		i += length;
	}
	// latin1 is assigned only on success; after a failure it keeps its earlier contents.
	latin1 = std::move(out);
	return true;
}

std::string CLatin1Text::describeCharacter(std::string_view utf8, std::size_t offset)
{
	char32_t character = 0;
	std::size_t length = 0;
	char number[16];
	if (!decode(utf8, offset, character, length))
	{
		// When offset lies past the end there is no byte to show, and 0x00 is reported.
		std::snprintf(number, sizeof number, "0x%02X", offset < utf8.size() ? unsigned(static_cast<unsigned char>(utf8[offset])) : 0u);
		return std::string("the byte ") + number + ", which is not UTF-8";
	}
	std::snprintf(number, sizeof number, "U+%04X", unsigned(character));
	// A valid sequence is quoted as its own bytes, followed by its number, such as "é" (U+00E9).
	return "\"" + std::string(utf8.substr(offset, length)) + "\" (" + number + ")";
}

void CLatin1Text::appendUtf8(std::string& out, char32_t character)
{
	if ((character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF)
		character = 0xFFFD;
	if (character < 0x80)
	{
		out += char(character);
	}
	else if (character < 0x800)
	{
		// Two bytes carry 11 bits, for example U+E9 gives 0xC0|0x03 = C3 and 0x80|0x29 = A9.
		out += char(0xC0 | (character >> 6));
		out += char(0x80 | (character & 0x3F));
	}
	else if (character < 0x10000)
	{
		out += char(0xE0 | (character >> 12));
		out += char(0x80 | ((character >> 6) & 0x3F));
		out += char(0x80 | (character & 0x3F));
	}
	else
	{
		// After the replacement above the value is at most 0x10FFFF, so character >> 18 is at most
		// 4 and the lead byte lies in F0 to F4.
		out += char(0xF0 | (character >> 18));
		out += char(0x80 | ((character >> 12) & 0x3F));
		out += char(0x80 | ((character >> 6) & 0x3F));
		out += char(0x80 | (character & 0x3F));
	}
}

bool CLatin1Text::decode(std::string_view utf8, std::size_t offset, char32_t& character, std::size_t& length)
{
	if (offset >= utf8.size())
		return false;
	const unsigned char lead = static_cast<unsigned char>(utf8[offset]);
	char32_t minimum = 0;
	if (lead < 0x80)
	{
		character = lead;
		length = 1;
		return true;
	}
	// C0 and C1 could only start overlong two-byte forms and F5 to FF would go past U+10FFFF; they
	// and lone continuation bytes 80 to BF fall to the final else.
	if (lead >= 0xC2 && lead <= 0xDF)
	{
		character = lead & 0x1F;
		length = 2;
		minimum = 0x80;
	}
	else if (lead >= 0xE0 && lead <= 0xEF)
	{
		character = lead & 0x0F;
		length = 3;
		minimum = 0x800;
	}
	else if (lead >= 0xF0 && lead <= 0xF4)
	{
		character = lead & 0x07;
		length = 4;
		minimum = 0x10000;
	}
	else
	{
		return false;
	}
	// The subtraction cannot wrap because offset < size was checked above.
	if (utf8.size() - offset < length)
		return false;
	for (std::size_t k = 1; k < length; ++k)
	{
		const unsigned char next = static_cast<unsigned char>(utf8[offset + k]);
		if ((next & 0xC0) != 0x80)
			return false;
		// Example for E2 82 AC: 0x2, then (0x2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C =
		// 0x20AC.
		character = (character << 6) | (next & 0x3F);
	}
	// Overlong forms, surrogates and numbers past U+10FFFF are not UTF-8.
	return character >= minimum && character <= 0x10FFFF && !(character >= 0xD800 && character <= 0xDFFF);
}

} // namespace tandril
