#ifndef SQSTD_C_BLOB_H
#define SQSTD_C_BLOB_H

#include "IStream.h"

#include <vector>

namespace sqstd
{

//! In-memory stream that grows when written past its end.
class CBlob : public IStream
{
public:
	//! Zero-filled; throws std::bad_alloc when memory runs out.
	explicit CBlob(SQInteger size);

	SQInteger read(void* buffer, SQInteger size) override;
	SQInteger write(const void* buffer, SQInteger size) override;
	bool flush() override { return true; }
	SQInteger tell() override { return Pos; }
	SQInteger len() override { return static_cast<SQInteger>(Data.size()); }
	bool seek(SQInteger offset, EStreamOrigin origin) override;
	bool eos() override { return Pos >= len(); }
	bool resize(SQInteger size) override;
	bool isValid() const override { return true; }

	unsigned char* getData() { return Data.data(); }
	//! Reverses the byte order of every 16-bit (width 2) or 32-bit (width 4) unit.
	void swapUnits(int width);

private:
	std::vector<unsigned char> Data;
	SQInteger Pos = 0;
};

} // end namespace sqstd

#endif
