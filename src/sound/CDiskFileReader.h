/*
 * Declares a reader over a regular disk file through stdio. The size is taken once at open, and
 * seeks outside zero to that size are refused.
 */
#pragma once

#include "audrel/IFileReader.h"

#include <cstdio>
#include <string>

namespace audrel
{

class CDiskFileReader : public IFileReader
{
public:
	//! Returns null when the file cannot be opened for reading.
	static CDiskFileReader* open(const std::string& fileName);
	~CDiskFileReader() override;

	int read(void* buffer, int sizeToRead) override;
	bool seek(long long position, bool relative = false) override;
	long long getSize() const override { return Size; }
	long long getPos() const override;
	const char* getFileName() const override { return FileName.c_str(); }

private:
	CDiskFileReader(std::FILE* file, long long size, const std::string& fileName);

	// Owned here and closed by the destructor.
	std::FILE* File;
	long long Size;
	std::string FileName;
};

} // namespace audrel
