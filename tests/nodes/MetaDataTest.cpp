// Metadata container and the room-mesh entry.
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "document/RecordBytes.h"
#include "nodes/CVornMetaDataContainer.h"
#include "nodes/CVornMetaDataEntryRoomMesh.h"
#include "support/CNullDeviceTest.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

//! A room-mesh payload (what follows the entry type).
CByteBuilder roomMeshPayload(std::int32_t width, std::int32_t height, std::uint8_t cell, std::int32_t mode)
{
	// Lays out a room-mesh payload: a leading s32, width, height, width × height grid cells all
	// set to cell, 21 empty strings, the mode, one more empty string, the value 0.75 and a vector.
	// roomMeshPayload(3, 2, 7, 2) gives 6 cells of 7.
	CByteBuilder bytes;
	bytes.s32(99).s32(width).s32(height);
	// Grid bytes are written only when both sizes are positive, so the (0, 5) payload in the
	// second test carries no grid at all.
	if (width > 0 && height > 0)
		bytes.fill(static_cast<std::size_t>(width * height), cell);
	// These 21 strings keep mode, value and vector where the reader looks for them; the checks on
	// mode, value and vector depend on this count.
	for (int slot = 0; slot < 21; ++slot)
		bytes.string("");
	bytes.s32(mode).string("").f32(0.75f);
	// The test reads this vector back as (1, 2, 3).
	return vector3(bytes, 1, 2, 3);
}

class MetaDataTest : public CNullDeviceTest
{
protected:
	//! Reads payload as the content of chunk 32 into entry.
	void readEntry(CVornMetaDataEntryRoomMesh* entry, const CByteBuilder& payload)
	{
		// The payload is wrapped in chunk 32 and the header is read first, so readContent starts
		// at the payload's first byte.
		const CByteBuilder bytes = chunk(32, payload);
		io::IReadFile* file = createReadFile(bytes.bytes());
		CVornDeserializer reader(file, Device, nullptr);
		file->drop();
		reader.readChunkHeader();
		entry->readContent(&reader);
	}
};

TEST_F(MetaDataTest, RoomMeshPayloadFromFieldTable)
{
	CVornMetaDataEntryRoomMesh* entry = new CVornMetaDataEntryRoomMesh();
	// A fresh entry reports 1.5 before any read; the payload later changes it to 0.75.
	EXPECT_FLOAT_EQ(entry->getValue(), 1.5f);
	readEntry(entry, roomMeshPayload(3, 2, 7, 2));
	EXPECT_EQ(entry->getGridWidth(), 3);
	EXPECT_EQ(entry->getGridHeight(), 2);
	ASSERT_NE(entry->getGrid(), nullptr);
	// Index 5 is the last cell of the 3 × 2 grid.
	EXPECT_EQ(entry->getGrid()[5], 7);
	EXPECT_EQ(entry->getMode(), 2);
	EXPECT_FLOAT_EQ(entry->getValue(), 0.75f);
	EXPECT_EQ(entry->getVector(), core::vector3df(1, 2, 3));
	EXPECT_EQ(entry->getTexture(), nullptr);
	entry->drop();
}

TEST_F(MetaDataTest, ReadingTheSameGridSizeAgainOverwritesInPlace)
{
	CVornMetaDataEntryRoomMesh* entry = new CVornMetaDataEntryRoomMesh();
	readEntry(entry, roomMeshPayload(4, 4, 1, 1));
	// The grid pointer is kept so the second read can be checked to reuse the same buffer.
	const u8* grid = entry->getGrid();
	readEntry(entry, roomMeshPayload(4, 4, 9, 5));
	EXPECT_EQ(entry->getGrid(), grid);
	// Index 15 is the last cell of the 4 × 4 grid; it now holds the second payload's 9. The same
	// read carries mode 5.
	EXPECT_EQ(entry->getGrid()[15], 9);
	// A mode outside 0 to 2 leaves the mode as it was.
	EXPECT_EQ(entry->getMode(), 1);
	// No grid in the payload leaves the grid as it was.
	readEntry(entry, roomMeshPayload(0, 5, 0, 0));
	EXPECT_EQ(entry->getGrid(), grid);
	EXPECT_EQ(entry->getGridWidth(), 4);
	entry->drop();
}

TEST_F(MetaDataTest, GridLargerThanItsChunkIsNotAllocated)
{
	CByteBuilder payload;
	// A 0x10000 × 0x10000 grid would need 2^32 cells, but only 16 bytes follow, so the entry keeps
	// no grid and a width of 0.
	payload.s32(0).s32(0x10000).s32(0x10000).fill(16, 1);
	CVornMetaDataEntryRoomMesh* entry = new CVornMetaDataEntryRoomMesh();
	readEntry(entry, payload);
	EXPECT_EQ(entry->getGrid(), nullptr);
	EXPECT_EQ(entry->getGridWidth(), 0);
	entry->drop();
}

TEST_F(MetaDataTest, EntryWithoutGridWritesAndReadsBackWithoutOne)
{
	CVornMetaDataEntryRoomMesh* source = new CVornMetaDataEntryRoomMesh();
	source->setMode(2);
	source->setVector(core::vector3df(4, 5, 6));
	CVornSerializer writer;
	// An entry with no grid is written; reading it back must give zero sizes and a null grid, with
	// mode and vector intact.
	source->writeContent(&writer);
	CByteBuilder payload;
	payload.append(writer.getBuffer());
	CVornMetaDataEntryRoomMesh* read = new CVornMetaDataEntryRoomMesh();
	readEntry(read, payload);
	EXPECT_EQ(read->getGridWidth(), 0);
	EXPECT_EQ(read->getGridHeight(), 0);
	EXPECT_EQ(read->getGrid(), nullptr);
	EXPECT_EQ(read->getMode(), 2);
	EXPECT_EQ(read->getVector(), core::vector3df(4, 5, 6));

	CVornMetaDataEntryRoomMesh* copy = static_cast<CVornMetaDataEntryRoomMesh*>(read->clone());
	// The clone starts with one reference, which this test releases with drop.
	EXPECT_EQ(copy->getReferenceCount(), 1);
	EXPECT_EQ(copy->getMode(), 2);
	copy->drop();
	read->drop();
	source->drop();
}

TEST_F(MetaDataTest, ContainerReadsKnownEntriesAndSkipsTheRest)
{
	CByteBuilder content;
	CByteBuilder unknownEntry;
	// An entry chunk of type 5 and a chunk with id 77 both come before the known entry; the
	// container must skip both and still read to the end.
	unknownEntry.s32(5).s32(1).s32(2);
	content.append(chunk(32, unknownEntry).bytes());
	content.append(chunk(77, CByteBuilder().s32(1)).bytes());
	CByteBuilder known;
	// Type 0 is the room-mesh entry, so this is the one entry that is kept.
	known.s32(0).append(roomMeshPayload(1, 1, 3, 0).bytes());
	content.append(chunk(32, known).bytes());
	// Chunk 31 wraps all three entry chunks.
	const CByteBuilder bytes = chunk(31, content);

	io::IReadFile* file = createReadFile(bytes.bytes());
	CVornDeserializer reader(file, Device, nullptr);
	file->drop();
	reader.readChunkHeader();
	CVornMetaDataContainer container;
	container.readMetaData(&reader);
	EXPECT_TRUE(reader.isAtEnd());
	ASSERT_EQ(container.getMetaDataEntryCount(), 1);
	EXPECT_EQ(container.getMetaDataEntry(0)->getType(), 0);
	// Indices −1 and 1 are out of range for a one-entry container and give null.
	EXPECT_EQ(container.getMetaDataEntry(-1), nullptr);
	EXPECT_EQ(container.getMetaDataEntry(1), nullptr);
	// No entry is created for type 1.
	EXPECT_EQ(container.createMetaDataEntry(1), nullptr);
}

TEST_F(MetaDataTest, ContainerHoldsOneReferencePerEntryAndSharesOnCopy)
{
	CVornMetaDataEntryRoomMesh* first = new CVornMetaDataEntryRoomMesh();
	CVornMetaDataEntryRoomMesh* second = new CVornMetaDataEntryRoomMesh();
	{
		CVornMetaDataContainer source;
		source.addMetaDataEntry(first);
		// A null entry is not stored, so the count stays 2. The count of 2 on first is the test's
		// own reference plus the container's.
		source.addMetaDataEntry(0);
		source.addMetaDataEntry(second);
		EXPECT_EQ(source.getMetaDataEntryCount(), 2);
		EXPECT_EQ(first->getReferenceCount(), 2);

		CVornMetaDataContainer copy;
		copy.addMetaDataEntry(second);
		// After copying, copy lists first and second in the source's order, and second was already
		// in it. A count of 3 on second (test, source, copy) shows copy holds it once.
		copy.copyMetaDataFrom(&source);
		ASSERT_EQ(copy.getMetaDataEntryCount(), 2);
		EXPECT_EQ(copy.getMetaDataEntry(0), first);
		EXPECT_EQ(copy.getMetaDataEntry(1), second);
		EXPECT_EQ(second->getReferenceCount(), 3);

		source.removeMetaDataEntry(first);
		// Removing an entry that is already gone changes nothing, so the count is 1 after both
		// calls.
		source.removeMetaDataEntry(first);
		EXPECT_EQ(source.getMetaDataEntryCount(), 1);
		EXPECT_EQ(source.getMetaDataEntry(0), second);
		EXPECT_EQ(first->getReferenceCount(), 2);
	}
	// Both containers release their references when they leave scope, which leaves only the test's
	// own.
	EXPECT_EQ(first->getReferenceCount(), 1);
	EXPECT_EQ(second->getReferenceCount(), 1);
	first->drop();
	second->drop();
}

} // namespace
