#pragma once

#include "IReferenceCounted.h"

namespace audrel
{

//! The engine's file access: decoders read sound data through it, whether
//! the bytes come from disk or from memory registered with the engine.
class IFileReader : public IReferenceCounted
{
public:
	//! Reads up to sizeToRead bytes; returns the count read (0 at the end).
	virtual int read(void* buffer, int sizeToRead) = 0;
	//! Moves to an absolute position, or relative to the current one.
	virtual bool seek(long long position, bool relative = false) = 0;
	virtual long long getSize() const = 0;
	virtual long long getPos() const = 0;
	virtual const char* getFileName() const = 0;
};

} // namespace audrel
