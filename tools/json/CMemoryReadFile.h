#ifndef TANDRIL_TOOLS_CMEMORYREADFILE_H
#define TANDRIL_TOOLS_CMEMORYREADFILE_H

#include <IReadFile.h>

#include <vector>

namespace tandril::tools
{

//! A read file over bytes held in memory, so that the document readers can
//! work on a document without a device or a file on disk.
class CMemoryReadFile : public irr::io::IReadFile
{
public:
	//! The bytes are copied; name is what getFileName reports.
	CMemoryReadFile(const std::vector<irr::u8>& bytes, const irr::io::path& name);

	irr::s32 read(void* buffer, irr::u32 sizeToRead) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getSize() const override;
	long getPos() const override;
	const irr::io::path& getFileName() const override;

private:
	std::vector<irr::u8> Bytes;
	irr::io::path Name;
	long Position = 0;
};

} // namespace tandril::tools

#endif
