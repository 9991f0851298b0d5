/*
 * Serves reads and seeks over its own copy of a byte vector, with one position that read advances
 * and seek replaces. read clamps to the bytes left and returns 0 at the end. seek refuses a target
 * before 0 or past the size and leaves the position unchanged.
 */
#include "json/CMemoryReadFile.h"

#include <cstring>

namespace tandril::tools
{

CMemoryReadFile::CMemoryReadFile(const std::vector<irr::u8>& bytes, const irr::io::path& name)
	: Bytes(bytes), Name(name)
{
}

irr::s32 CMemoryReadFile::read(void* buffer, irr::u32 sizeToRead)
{
	const long room = getSize() - Position;
	// Takes the smaller of the request and what remains; 10 bytes left and 16 asked gives 10.
	const long count = room < long(sizeToRead) ? room : long(sizeToRead);
	if (count <= 0)
		return 0;
	std::memcpy(buffer, Bytes.data() + Position, size_t(count));
	Position += count;
	return irr::s32(count);
}

bool CMemoryReadFile::seek(long finalPos, bool relativeMovement)
{
	const long target = relativeMovement ? Position + finalPos : finalPos;
	if (target < 0 || target > getSize())
		return false;
	Position = target;
	return true;
}

long CMemoryReadFile::getSize() const
{
	return long(Bytes.size());
}

long CMemoryReadFile::getPos() const
{
	return Position;
}

const irr::io::path& CMemoryReadFile::getFileName() const
{
	return Name;
}

} // namespace tandril::tools
