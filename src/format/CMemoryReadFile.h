#ifndef TANDRIL_FORMAT_CMEMORYREADFILE_H
#define TANDRIL_FORMAT_CMEMORYREADFILE_H

#include <IReadFile.h>

#include <vector>

namespace tandril
{

//! A read file over bytes held in memory. Documents are decoded from one of
//! these: a read costs a copy, never a system call.
class CMemoryReadFile : public irr::io::IReadFile
{
public:
	//! Takes the bytes (move them in to avoid a copy); name is what
	//! getFileName reports.
	CMemoryReadFile(std::vector<irr::u8> bytes, const irr::io::path& name);

	//! The whole of file from its start, read in one go, under the file's
	//! name; null when the file cannot be read in full or no memory can be
	//! had for it. The file's position is left at its end.
	static CMemoryReadFile* readWhole(irr::io::IReadFile* file);

	irr::s32 read(void* buffer, irr::u32 sizeToRead) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getSize() const override;
	long getPos() const override;
	const irr::io::path& getFileName() const override;

	const std::vector<irr::u8>& getBytes() const { return Bytes; }

private:
	std::vector<irr::u8> Bytes;
	irr::io::path Name;
	long Position = 0;
};

} // namespace tandril

#endif
