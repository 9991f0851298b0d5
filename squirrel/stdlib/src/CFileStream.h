#ifndef SQSTD_C_FILE_STREAM_H
#define SQSTD_C_FILE_STREAM_H

#include "IStream.h"

#include <cstdio>

namespace sqstd
{

//! Stream over a C FILE; closes it on destruction when it owns it.
class CFileStream : public IStream
{
public:
	CFileStream(FILE* file, bool owns) : File(file), Owns(owns) {}
	~CFileStream() override { close(); }
	CFileStream(const CFileStream&) = delete;
	CFileStream& operator=(const CFileStream&) = delete;

	SQInteger read(void* buffer, SQInteger size) override;
	SQInteger write(const void* buffer, SQInteger size) override;
	bool flush() override;
	SQInteger tell() override;
	SQInteger len() override;
	bool seek(SQInteger offset, EStreamOrigin origin) override;
	bool eos() override;
	bool resize(SQInteger size) override;
	bool isValid() const override { return File != nullptr; }

	//! Closes an owned file; a borrowed one is only detached.
	void close();
	FILE* getFile() const { return File; }

private:
	FILE* File;
	bool Owns;
};

} // end namespace sqstd

#endif
