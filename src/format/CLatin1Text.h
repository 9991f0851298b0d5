#ifndef TANDRIL_FORMAT_CLATIN1TEXT_H
#define TANDRIL_FORMAT_CLATIN1TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace tandril
{

//! Document text is 8-bit Latin-1: each byte is the character of its
//! number, which is what the player draws when it widens a byte. Everything
//! that leaves or enters the tools as text (JSON, listings, reports) is
//! UTF-8; these convert between the two.
class CLatin1Text
{
public:
	//! UTF-8 of document text; every byte string has one.
	static std::string toUtf8(std::string_view latin1);

	//! Document text of UTF-8 text. False when a character lies outside
	//! Latin-1 or the text is not UTF-8; then outsideAt (when given) is the
	//! byte offset in utf8 where that character starts.
	static bool fromUtf8(std::string_view utf8, std::string& latin1, std::size_t* outsideAt = nullptr);

	//! The character of utf8 that starts at offset, for messages: itself
	//! in quotes and its number, such as "€" (U+20AC).
	static std::string describeCharacter(std::string_view utf8, std::size_t offset);

	//! Appends one character as UTF-8; a number that is no character (a
	//! surrogate, beyond U+10FFFF) appends U+FFFD instead.
	static void appendUtf8(std::string& out, char32_t character);

private:
	//! Decodes the character at offset; false when the bytes there are not
	//! UTF-8. length is the sequence's length in bytes.
	static bool decode(std::string_view utf8, std::size_t offset, char32_t& character, std::size_t& length);
};

} // namespace tandril

#endif
