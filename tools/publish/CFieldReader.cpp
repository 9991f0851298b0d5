/*
 * Reads unsigned header fields of 1 to 8 bytes at absolute offsets in a seekable stream, in the
 * byte order fixed at construction, refusing any field not wholly inside the stated file size.
 */
#include "publish/CFieldReader.h"

namespace tandril::tools
{

CFieldReader::CFieldReader(std::istream& in, unsigned long long fileSize, bool bigEndian)
	: In(in), FileSize(fileSize), BigEndian(bigEndian)
{
}

bool CFieldReader::read(unsigned long long offset, unsigned bytes, unsigned long long& value)
{
	unsigned char buffer[8] = {};
	if (bytes == 0 || bytes > sizeof(buffer) || offset > FileSize || FileSize - offset < bytes)
		return false;
	In.clear();
	In.seekg(std::streamoff(offset));
	In.read(reinterpret_cast<char*>(buffer), std::streamsize(bytes));
	if (size_t(In.gcount()) != bytes)
		return false;
	value = 0;
	for (unsigned i = 0; i < bytes; ++i)
		value |= static_cast<unsigned long long>(buffer[BigEndian ? bytes - 1 - i : i]) << (8 * i);
	return true;
}

} // namespace tandril::tools
