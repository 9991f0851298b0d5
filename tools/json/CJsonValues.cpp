/*
 * Converts stored values that JSON has no native type for into JSON forms and back: byte text as a
 * Latin-1 string or a hex object, floats with spellings for non-finite values, colours as hex
 * strings, and four-character codes. Each from function produces a form that the matching to
 * function accepts. The to functions return false on any unexpected shape or range rather than
 * throwing, which leaves reporting to the caller. The hex parsers share hexDigit.
 */
#include "json/CJsonValues.h"

#include "format/CLatin1Text.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace tandril::tools
{

namespace
{

// Value of one hex digit in either case, or -1 for any other character, which callers treat as a
// parse failure.
int hexDigit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

} // namespace

json CJsonValues::fromBytes(const std::string& bytes)
{
	// A NUL ends the text for the player; as hex the bytes after it are kept
	// and cannot be mistaken for text.
	if (bytes.find('\0') == std::string::npos)
		return CLatin1Text::toUtf8(bytes);
	std::string hex;
	// Two lowercase digits per byte, so a text of n bytes gives 2n digits; the bytes "a\0" give
	// "6100".
	for (unsigned char c : bytes)
	{
		char digits[3];
		std::snprintf(digits, sizeof digits, "%02x", c);
		hex += digits;
	}
	return json{{"hex", hex}};
}

bool CJsonValues::toBytes(const json& value, std::string& bytes, size_t* outsideAt)
{
	if (value.is_string())
		return CLatin1Text::fromUtf8(value.get_ref<const std::string&>(), bytes, outsideAt);
	// The hex form must be an object with exactly one member, so {"hex": "00", "x": 1} is refused.
	if (!value.is_object() || value.size() != 1 || !value.contains("hex") || !value["hex"].is_string())
		return false;
	const std::string hex = value["hex"].get<std::string>();
	if (hex.size() % 2 != 0)
		return false;
	// On a later failure, bytes keeps the part decoded so far.
	bytes.clear();
	for (size_t i = 0; i < hex.size(); i += 2)
	{
		const int high = hexDigit(hex[i]);
		const int low = hexDigit(hex[i + 1]);
		if (high < 0 || low < 0)
			return false;
		bytes += char(high * 16 + low);
	}
	return true;
}

json CJsonValues::fromFloat(irr::f32 value)
{
	if (std::isnan(value))
		return "nan";
	if (std::isinf(value))
		return value > 0 ? "inf" : "-inf";
	// Widening to double is exact, so the JSON number holds the float's exact value.
	return double(value);
}

bool CJsonValues::toFloat(const json& value, irr::f32& out)
{
	if (value.is_number())
	{
		// Narrowing rounds to the nearest float, so 0.1 does not come back as the double 0.1.
		out = irr::f32(value.get<double>());
		return true;
	}
	if (!value.is_string())
		return false;
	const std::string text = value.get<std::string>();
	if (text == "nan")
		out = std::numeric_limits<irr::f32>::quiet_NaN();
	else if (text == "inf")
		out = std::numeric_limits<irr::f32>::infinity();
	else if (text == "-inf")
		out = -std::numeric_limits<irr::f32>::infinity();
	else
		return false;
	return true;
}

json CJsonValues::fromColour(irr::u32 argb)
{
	// Room for '#', eight digits and the terminating NUL.
	char text[10];
	std::snprintf(text, sizeof text, "#%08X", argb);
	return text;
}

bool CJsonValues::toColour(const json& value, irr::u32& out)
{
	if (value.is_number_integer())
	{
		const long long number = value.get<long long>();
		// Accepts both the signed and the unsigned 32-bit range; a negative number wraps, so -1
		// gives 0xFFFFFFFF.
		if (number < -2147483648LL || number > 4294967295LL)
			return false;
		out = irr::u32(number);
		return true;
	}
	if (!value.is_string())
		return false;
	const std::string text = value.get<std::string>();
	if ((text.size() != 9 && text.size() != 7) || text[0] != '#')
		return false;
	irr::u32 result = 0;
	for (size_t i = 1; i < text.size(); ++i)
	{
		const int digit = hexDigit(text[i]);
		if (digit < 0)
			return false;
		result = result * 16 + irr::u32(digit);
	}
	// Six digits leave the alpha at zero, so it is set to FF: "#102030" gives 0xFF102030.
	out = text.size() == 7 ? (0xFF000000u | result) : result;
	return true;
}

const char* CJsonValues::familyName(E_VORN_RECORD_FAMILY family)
{
	switch (family)
	{
	case EVRF_SCENE:
		return "scene";
	case EVRF_NODE:
		return "node";
	case EVRF_BEHAVIOUR:
		return "behaviour";
	case EVRF_ACTION:
		return "action";
	case EVRF_METADATA_ENTRY:
		return "metadata entry";
	default:
		return "record";
	}
}

json CJsonValues::fromFourCC(irr::u32 id)
{
	std::string text;
	for (int i = 0; i < 4; ++i)
	{
		// Byte i of the value is character i, so the lowest byte comes first in the text.
		const char c = char((id >> (8 * i)) & 0xFF);
		// Space, control characters and bytes outside the printable ASCII range make the whole
		// value come out as a number instead.
		if (c < 0x21 || c > 0x7E)
			return id;
		text += c;
	}
	return text;
}

bool CJsonValues::toFourCC(const json& value, irr::u32& out)
{
	if (value.is_number_unsigned() || value.is_number_integer())
	{
		const long long number = value.get<long long>();
		if (number < -2147483648LL || number > 4294967295LL)
			return false;
		out = irr::u32(number);
		return true;
	}
	if (!value.is_string() || value.get<std::string>().size() != 4)
		return false;
	const std::string text = value.get<std::string>();
	out = 0;
	// Reverses fromFourCC by shifting from the last character down, which leaves text[0] in the
	// lowest byte.
	for (int i = 3; i >= 0; --i)
		out = (out << 8) | irr::u8(text[size_t(i)]);
	return true;
}

} // namespace tandril::tools
