/*
 * Serves an IReadFile from a byte vector in memory. readWhole copies another file's whole content
 * with one read; read and seek then copy from Bytes and move Position, the only state that changes
 * after construction.
 */
#include "format/CMemoryReadFile.h"

#include <cstring>
#include <new>
#include <utility>

namespace tandril
{

CMemoryReadFile::CMemoryReadFile(std::vector<irr::u8> bytes, const irr::io::path& name)
	: Bytes(std::move(bytes)), Name(name)
{
}

CMemoryReadFile* CMemoryReadFile::readWhole(irr::io::IReadFile* file)
{
	if (!file)
		return nullptr;
	// A read reports its count as a signed 32-bit number.
	const long size = file->getSize();
	// The bound keeps the size representable as the s32 count that read reports.
	if (size < 0 || size > 0x7FFFFFFFL || !file->seek(0))
		return nullptr;
	std::vector<irr::u8> bytes;
	try
	{
		bytes.resize(size_t(size));
	}
	catch (const std::bad_alloc&)
	{
		return nullptr;
	}
	// One read where the engine's files would take one system call per field.
	if (size > 0 && file->read(bytes.data(), irr::u32(size)) != irr::s32(size))
		return nullptr;
	return new CMemoryReadFile(std::move(bytes), file->getFileName());
}

irr::s32 CMemoryReadFile::read(void* buffer, irr::u32 sizeToRead)
{
	const long room = getSize() - Position;
	// The count is the smaller of the bytes left and the bytes asked for, e.g. size 10, position
	// 8, request 4 copies 2; at the end it returns 0.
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
	// A target equal to the size is allowed and leaves the file at its end; anything outside
	// 0..size fails and leaves Position unchanged.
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

} // namespace tandril
