#ifndef TANDRIL_NODES_IVORNMETADATAENTRY_H
#define TANDRIL_NODES_IVORNMETADATAENTRY_H

#include <IReferenceCounted.h>

namespace tandril
{

class CVornDeserializer;
class CVornSerializer;

//! One piece of authoring data kept with a mesh node.
class IVornMetaDataEntry : public irr::IReferenceCounted
{
public:
	//! The entry type stored in front of the entry's content.
	virtual irr::s32 getType() const = 0;

	virtual void writeContent(CVornSerializer* writer) const = 0;
	virtual void readContent(CVornDeserializer* reader) = 0;

	//! A new entry with the same content; the caller holds its one reference.
	virtual IVornMetaDataEntry* clone() const = 0;
};

} // namespace tandril

#endif
