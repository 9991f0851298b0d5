/*
 * Keeps an ordered list of reference-counted metadata entries and moves them to and from one
 * metadata chunk. Each entry inside that chunk is a sub-chunk that starts with its type number,
 * and createMetaDataEntry turns that number into an object. The container holds one reference per
 * list slot and releases all of them when it is destroyed.
 */
#include "nodes/CVornMetaDataContainer.h"

#include "format/EVornChunkTag.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornMetaDataEntryRoomMesh.h"

#include <algorithm>

using namespace irr;

namespace tandril
{

CVornMetaDataContainer::~CVornMetaDataContainer()
{
	removeAllMetaDataEntries();
}

s32 CVornMetaDataContainer::getMetaDataEntryCount() const
{
	return static_cast<s32>(Entries.size());
}

IVornMetaDataEntry* CVornMetaDataContainer::getMetaDataEntry(s32 index) const
{
	if (index < 0 || static_cast<std::size_t>(index) >= Entries.size())
		return 0;
	return Entries[static_cast<std::size_t>(index)];
}

void CVornMetaDataContainer::addMetaDataEntry(IVornMetaDataEntry* entry)
{
	if (!entry)
		return;
	// Duplicates are not checked: adding one entry twice takes two references and two slots.
	entry->grab();
	Entries.push_back(entry);
}

void CVornMetaDataContainer::removeMetaDataEntry(IVornMetaDataEntry* entry)
{
	const auto found = std::find(Entries.begin(), Entries.end(), entry);
	// Only the first matching slot is removed, and only one reference is dropped.
	if (!entry || found == Entries.end())
		return;
	Entries.erase(found);
	entry->drop();
}

IVornMetaDataEntry* CVornMetaDataContainer::createMetaDataEntry(s32 type) const
{
	if (type == CVornMetaDataEntryRoomMesh::EntryType)
		return new CVornMetaDataEntryRoomMesh();
	return 0;
}

void CVornMetaDataContainer::writeMetaData(CVornSerializer* writer) const
{
	if (!writer)
		return;
	writer->beginChunk(EVCT_METADATA);
	for (const IVornMetaDataEntry* entry : Entries)
	{
		writer->beginChunk(EVCT_METADATA_ENTRY);
		writer->writeInt(entry->getType());
		entry->writeContent(writer);
		writer->endChunk();
	}
	writer->endChunk();
}

void CVornMetaDataContainer::readMetaData(CVornDeserializer* reader)
{
	if (!reader)
		return;
	const s32 end = reader->getChunkEnd();
	while (reader->isInside(end))
	{
		if (reader->readChunkHeader() != EVCT_METADATA_ENTRY)
		{
			reader->skipChunk();
			continue;
		}
		// An unknown type has no reader, so the rest of its chunk is skipped.
		IVornMetaDataEntry* entry = createMetaDataEntry(reader->readInt());
		if (!entry)
		{
			reader->skipChunk();
			continue;
		}
		entry->readContent(reader);
		addMetaDataEntry(entry);
		// The new entry starts with one reference and addMetaDataEntry took another, so dropping
		// here leaves the container as holder.
		entry->drop();
	}
}

void CVornMetaDataContainer::copyMetaDataFrom(const IVornMetaDataContainer* other)
{
	// Copying into itself would empty the list before reading it.
	if (other == this)
		return;
	removeAllMetaDataEntries();
	if (!other)
		return;
	// The source's entry objects are shared by reference, not cloned.
	for (s32 i = 0; i < other->getMetaDataEntryCount(); ++i)
		addMetaDataEntry(other->getMetaDataEntry(i));
}

void CVornMetaDataContainer::removeAllMetaDataEntries()
{
	for (IVornMetaDataEntry* entry : Entries)
		entry->drop();
	Entries.clear();
}

} // namespace tandril
