#pragma once

#include "audrel/IFileReader.h"

#include <memory>
#include <string>

namespace audrel
{

//! Reads bytes kept alive by a shared owner (a memory source's copy, or a
//! non-owning handle when the caller keeps the bytes).
class CMemoryFileReader : public IFileReader
{
public:
	CMemoryFileReader(std::shared_ptr<const unsigned char> data, long long size, const std::string& fileName);

	int read(void* buffer, int sizeToRead) override;
	bool seek(long long position, bool relative = false) override;
	long long getSize() const override { return Size; }
	long long getPos() const override { return Pos; }
	const char* getFileName() const override { return FileName.c_str(); }

private:
	std::shared_ptr<const unsigned char> Data;
	long long Size;
	long long Pos = 0;
	std::string FileName;
};

} // namespace audrel
