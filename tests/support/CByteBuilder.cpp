/*
 * Appends little-endian bytes to a growing vector through chainable calls, each returning the
 * builder. The composite pieces (length-prefixed string, file header, chunk header) are built from
 * the primitive writers, and floats are written as their raw bit pattern through s32.
 */
#include "support/CByteBuilder.h"

#include <bit>

namespace tandril::test
{

CByteBuilder& CByteBuilder::u8(std::uint8_t value)
{
	Bytes.push_back(value);
	return *this;
}

CByteBuilder& CByteBuilder::u16(std::uint16_t value)
{
	// The low byte comes first, so 0x1234 is written as 34 12.
	Bytes.push_back(static_cast<std::uint8_t>(value));
	Bytes.push_back(static_cast<std::uint8_t>(value >> 8));
	return *this;
}

CByteBuilder& CByteBuilder::s32(std::int32_t value)
{
	// Shifting the unsigned copy keeps the bytes well defined for negative values: -1 is written
	// as FF FF FF FF.
	const auto bits = static_cast<std::uint32_t>(value);
	for (int shift = 0; shift < 32; shift += 8)
		Bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
	return *this;
}

CByteBuilder& CByteBuilder::f32(float value)
{
	// The IEEE bits are written unchanged, so 1.0f becomes 00 00 80 3F.
	return s32(std::bit_cast<std::int32_t>(value));
}

CByteBuilder& CByteBuilder::text(const std::string& value)
{
	Bytes.insert(Bytes.end(), value.begin(), value.end());
	return *this;
}

CByteBuilder& CByteBuilder::string(const std::string& value)
{
	s32(static_cast<std::int32_t>(value.size()));
	return text(value);
}

CByteBuilder& CByteBuilder::header(const std::string& magic, const std::string& version, std::int32_t flags)
{
	// Longer strings are cut to four characters. Shorter ones are not padded, so the header then
	// comes out shorter than 12 bytes.
	text(magic.substr(0, 4));
	text(version.substr(0, 4));
	return s32(flags);
}

CByteBuilder& CByteBuilder::chunkHeader(std::uint16_t tag, std::int32_t length)
{
	// A 2-byte tag followed by a 4-byte length makes 6 bytes.
	u16(tag);
	return s32(length);
}

CByteBuilder& CByteBuilder::fill(std::size_t count, std::uint8_t value)
{
	Bytes.insert(Bytes.end(), count, value);
	return *this;
}

CByteBuilder& CByteBuilder::append(const std::vector<std::uint8_t>& bytes)
{
	Bytes.insert(Bytes.end(), bytes.begin(), bytes.end());
	return *this;
}

} // namespace tandril::test
