#ifndef TANDRIL_TESTS_CBYTEBUILDER_H
#define TANDRIL_TESTS_CBYTEBUILDER_H

#include <cstdint>
#include <string>
#include <vector>

namespace tandril::test
{

//! Assembles test fixtures byte by byte, little-endian, with every length
//! spelled out by the test (no chunk length patching).
class CByteBuilder
{
public:
	CByteBuilder& u8(std::uint8_t value);
	CByteBuilder& u16(std::uint16_t value);
	CByteBuilder& s32(std::int32_t value);
	CByteBuilder& f32(float value);
	//! The characters as they stand, without a length or terminator.
	CByteBuilder& text(const std::string& value);
	//! An int32 length, then the characters.
	CByteBuilder& string(const std::string& value);
	//! Magic and version as four characters each, then the flags word.
	CByteBuilder& header(const std::string& magic, const std::string& version, std::int32_t flags = 0);
	CByteBuilder& chunkHeader(std::uint16_t tag, std::int32_t length);
	CByteBuilder& fill(std::size_t count, std::uint8_t value);
	CByteBuilder& append(const std::vector<std::uint8_t>& bytes);

	std::size_t size() const { return Bytes.size(); }
	const std::vector<std::uint8_t>& bytes() const { return Bytes; }

private:
	std::vector<std::uint8_t> Bytes;
};

} // namespace tandril::test

#endif
