#ifndef SQSTD_I_STREAM_H
#define SQSTD_I_STREAM_H

#include <squirrel.h>

namespace sqstd
{

enum EStreamOrigin
{
	ESO_BEGIN,
	ESO_CURRENT,
	ESO_END
};

//! Byte stream behind the script classes blob and file.
class IStream
{
public:
	virtual ~IStream() = default;

	//! Returns the number of bytes read; fewer than size at the end of the data.
	virtual SQInteger read(void* buffer, SQInteger size) = 0;
	//! Returns the number of bytes written.
	virtual SQInteger write(const void* buffer, SQInteger size) = 0;
	virtual bool flush() = 0;
	virtual SQInteger tell() = 0;
	//! Length in bytes, -1 when the stream cannot tell.
	virtual SQInteger len() = 0;
	virtual bool seek(SQInteger offset, EStreamOrigin origin) = 0;
	virtual bool eos() = 0;
	virtual bool resize(SQInteger size) = 0;
	//! False once the stream is closed.
	virtual bool isValid() const = 0;
};

} // end namespace sqstd

#endif
