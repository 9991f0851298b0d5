/*
 * Splits a font description into size, name, face, style, weight and flag, and derives a cache key
 * and the form shown for editing. parse trims the text, strips the prefix in any letter case and
 * cuts at the first five semicolons; the sixth field keeps the rest, semicolons included. makeKey,
 * toDisplayForm and fromDisplayForm also go through trim, but toDisplayForm matches the prefix
 * only in lower case.
 */
#include "nodes/SVornFontDescription.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tandril
{

namespace
{

const char Prefix[] = "#fnt_";
// The number of characters in Prefix, without its terminator.
const size_t PrefixLength = 5;

bool isBlank(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

char lowerAscii(char c)
{
	return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Only text is lower-cased, so word must already be lower case, and the lengths must match. For
// example, "Italic" matches "italic" but "italics" does not.
bool equalsIgnoringCase(const std::string& text, const char* word)
{
	size_t i = 0;
	for (; i < text.size() && word[i]; ++i)
		if (lowerAscii(text[i]) != word[i])
			return false;
	return i == text.size() && !word[i];
}

//! A decimal number at the start of the text (sign, fraction and exponent
//! allowed), truncated toward zero and saturated; fallback when there is none.
irr::s32 readSize(const std::string& text, irr::s32 fallback)
{
	const char* first = text.data();
	const char* last = first + text.size();
	// from_chars takes a minus sign but not a plus sign.
	if (first != last && *first == '+' && (first + 1 == last || first[1] != '-'))
		++first;
	double value = 0;
	// The general format accepts fractions and exponents: "10.9" gives 10 and "1e3" gives 1000.
	const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
	// A value out of range saturates by its sign: "1e400" gives the s32 maximum and "-1e400" the
	// minimum.
	if (error == std::errc::result_out_of_range)
		return (first != last && *first == '-') ? std::numeric_limits<irr::s32>::min()
												: std::numeric_limits<irr::s32>::max();
	// Text that is empty or not a number, such as "Default", yields the fallback.
	if (error != std::errc() || end == first || std::isnan(value))
		return fallback;
	// For example, "3e9" saturates to the s32 maximum.
	if (value >= double(std::numeric_limits<irr::s32>::max()))
		return std::numeric_limits<irr::s32>::max();
	if (value <= double(std::numeric_limits<irr::s32>::min()))
		return std::numeric_limits<irr::s32>::min();
	// The conversion truncates toward zero: "-7.8" gives -7.
	return irr::s32(value);
}

} // namespace

std::string SVornFontDescription::trim(const std::string& text)
{
	size_t first = 0;
	size_t last = text.size();
	// Text made only of blanks becomes empty.
	while (first < last && isBlank(text[first]))
		++first;
	while (last > first && isBlank(text[last - 1]))
		--last;
	return text.substr(first, last - first);
}

bool SVornFontDescription::parse(const std::string& description, SVornFontDescription& out)
{
	std::string text = trim(description);
	if (text.size() >= PrefixLength && equalsIgnoringCase(text.substr(0, PrefixLength), Prefix))
		text.erase(0, PrefixLength);

	std::string fields[6];
	size_t start = 0;
	// With fewer than five separators the function returns false.
	for (int i = 0; i < 5; ++i)
	{
		const size_t separator = text.find(';', start);
		if (separator == std::string::npos)
			return false;
		fields[i] = trim(text.substr(start, separator - start));
		start = separator + 1;
	}
	fields[5] = trim(text.substr(start));

	// The result is built apart from out so that out only changes on success. For example,
	// "#fnt_10;Default;Arial;Normal;Normal;False" gives size 10, name Default, face Arial and all
	// three flags false.
	SVornFontDescription result;
	result.Size = readSize(fields[0], 12);
	result.Name = fields[1];
	result.Face = fields[2];
	result.Italic = equalsIgnoringCase(fields[3], "italic");
	result.Bold = equalsIgnoringCase(fields[4], "bold");
	result.Flag = equalsIgnoringCase(fields[5], "true");
	out = result;
	return true;
}

std::string SVornFontDescription::makeKey(const std::string& description)
{
	std::string key = trim(description);
	for (char& c : key)
		c = lowerAscii(c);
	return key;
}

std::string SVornFontDescription::toDisplayForm(const std::string& description)
{
	std::string text = trim(description);
	// Unlike parse, this prefix match is case-sensitive.
	if (text.compare(0, PrefixLength, Prefix) == 0)
		text.erase(0, PrefixLength);
	return text;
}

std::string SVornFontDescription::fromDisplayForm(const std::string& value)
{
	// The prefix is added before trimming, so only the value's trailing blanks are removed.
	return trim(Prefix + value);
}

} // namespace tandril
