#ifndef SQSTD_STREAM_H
#define SQSTD_STREAM_H

#include "IStream.h"

namespace sqstd
{

//! Type tags of the script classes; an instance's user pointer is its IStream.
SQUserPointer blobTypeTag();
SQUserPointer fileTypeTag();

//! Registry keys under which the classes are kept for natives that create instances.
extern const SQChar* const BlobRegistryKey;
extern const SQChar* const FileRegistryKey;

//! The stream of the blob or file instance at idx, or null.
IStream* getStream(HSQUIRRELVM v, SQInteger idx);

//! Methods shared by blob and file, ended by a null name.
extern const SQRegFunction StreamMethods[];

//! Release hook deleting the IStream of an instance.
SQInteger releaseStream(SQUserPointer p, SQInteger size);

} // end namespace sqstd

#endif
