#ifndef TANDRIL_NODES_IVORNMETADATACONTAINER_H
#define TANDRIL_NODES_IVORNMETADATACONTAINER_H

#include <irrTypes.h>

namespace tandril
{

class CVornDeserializer;
class CVornSerializer;
class IVornMetaDataEntry;

//! An ordered list of metadata entries, each holding one reference.
class IVornMetaDataContainer
{
public:
	virtual ~IVornMetaDataContainer() = default;

	virtual irr::s32 getMetaDataEntryCount() const = 0;

	//! Null when index is negative or not below the count.
	virtual IVornMetaDataEntry* getMetaDataEntry(irr::s32 index) const = 0;

	//! Appends entry and takes a reference; null is ignored.
	virtual void addMetaDataEntry(IVornMetaDataEntry* entry) = 0;

	//! Removes the first occurrence and releases its reference.
	virtual void removeMetaDataEntry(IVornMetaDataEntry* entry) = 0;

	//! A new entry of the given type (one reference for the caller), or null
	//! for an unknown type.
	virtual IVornMetaDataEntry* createMetaDataEntry(irr::s32 type) const = 0;

	//! Writes the whole chunk 31.
	virtual void writeMetaData(CVornSerializer* writer) const = 0;

	//! Reads the children of the chunk 31 whose header was read last.
	virtual void readMetaData(CVornDeserializer* reader) = 0;

	//! Replaces the entries with those of other; both share the objects.
	virtual void copyMetaDataFrom(const IVornMetaDataContainer* other) = 0;
};

} // namespace tandril

#endif
