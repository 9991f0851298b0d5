/*
 * Reads and seeks within a shared byte block and tracks the position itself; reads past the end
 * are cut to what remains.
 */
#include "CMemoryFileReader.h"

#include <algorithm>
#include <cstring>

namespace audrel
{

CMemoryFileReader::CMemoryFileReader(std::shared_ptr<const unsigned char> data, long long size,
	const std::string& fileName)
	: Data(std::move(data)), Size(size), FileName(fileName)
{
}

int CMemoryFileReader::read(void* buffer, int sizeToRead)
{
	if (sizeToRead <= 0)
		return 0;
	// With Size 100 and Pos 90, a request for 32 copies 10 bytes; once Pos reaches Size, every
	// read returns 0.
	const long long count = std::min<long long>(sizeToRead, Size - Pos);
	if (count <= 0)
		return 0;
	std::memcpy(buffer, Data.get() + Pos, static_cast<size_t>(count));
	Pos += count;
	return static_cast<int>(count);
}

bool CMemoryFileReader::seek(long long position, bool relative)
{
	const long long target = relative ? Pos + position : position;
	if (target < 0 || target > Size)
		return false;
	Pos = target;
	return true;
}

} // namespace audrel
