#ifndef TANDRIL_NODES_CVORNMETADATACONTAINER_H
#define TANDRIL_NODES_CVORNMETADATACONTAINER_H

#include "nodes/IVornMetaDataContainer.h"

#include <vector>

namespace tandril
{

//! Metadata entries in order; releases them when destroyed.
class CVornMetaDataContainer : public IVornMetaDataContainer
{
public:
	//! Chunk tags of the metadata block and of one entry inside it.

	CVornMetaDataContainer() = default;
	~CVornMetaDataContainer() override;

	CVornMetaDataContainer(const CVornMetaDataContainer&) = delete;
	CVornMetaDataContainer& operator=(const CVornMetaDataContainer&) = delete;

	irr::s32 getMetaDataEntryCount() const override;
	IVornMetaDataEntry* getMetaDataEntry(irr::s32 index) const override;
	void addMetaDataEntry(IVornMetaDataEntry* entry) override;
	void removeMetaDataEntry(IVornMetaDataEntry* entry) override;
	IVornMetaDataEntry* createMetaDataEntry(irr::s32 type) const override;
	void writeMetaData(CVornSerializer* writer) const override;
	void readMetaData(CVornDeserializer* reader) override;
	void copyMetaDataFrom(const IVornMetaDataContainer* other) override;

private:
	void removeAllMetaDataEntries();

	std::vector<IVornMetaDataEntry*> Entries;
};

} // namespace tandril

#endif
