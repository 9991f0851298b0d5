/*
 * Holds one room-mesh metadata entry: a width × height byte grid, twenty texture slots with
 * references held, a mode, a texture, a float and a vector. writeContent and readContent use the
 * same field order: a reserved int, the grid sizes, the grid bytes, 21 texture references, the
 * mode, the texture, the float and the vector. Every texture pointer goes through replaceTexture,
 * which keeps exactly one reference per stored pointer.
 */
#include "nodes/CVornMetaDataEntryRoomMesh.h"

#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"

#include <ITexture.h>


using namespace irr;

namespace tandril
{

CVornMetaDataEntryRoomMesh::CVornMetaDataEntryRoomMesh()
	: GridWidth(0), GridHeight(0), Mode(0), Texture(0), Value(1.5f), Vector(0.f, 0.f, 0.f)
{
	// Null slots let the destructor and replaceTexture run without a texture present.
	TextureSlots.fill(0);
}

CVornMetaDataEntryRoomMesh::~CVornMetaDataEntryRoomMesh()
{
	for (video::ITexture*& slot : TextureSlots)
		replaceTexture(slot, 0);
	replaceTexture(Texture, 0);
}

s32 CVornMetaDataEntryRoomMesh::getType() const
{
	return EntryType;
}

void CVornMetaDataEntryRoomMesh::writeContent(CVornSerializer* writer) const
{
	if (!writer)
		return;
	writer->writeInt(0); // reserved
	// An empty grid is written as 0 by 0 with no bytes, which readContent skips.
	if (Grid.empty())
	{
		writer->writeInt(0);
		writer->writeInt(0);
	}
	else
	{
		writer->writeInt(GridWidth);
		writer->writeInt(GridHeight);
		writer->writeBytes(Grid.data(), static_cast<u32>(Grid.size()));
	}
	for (const video::ITexture* slot : TextureSlots)
		writer->writeTextureReference(slot);
	writer->writeInt(Mode);
	writer->writeTextureReference(Texture);
	writer->writeFloat(Value);
	writer->writeVector3(Vector);
}

void CVornMetaDataEntryRoomMesh::readContent(CVornDeserializer* reader)
{
	if (!reader)
		return;
	reader->readInt(); // reserved
	const s32 width = reader->readInt();
	const s32 height = reader->readInt();
	if (width > 0 && height > 0)
	{
		// A grid larger than what is left of the entry's chunk is a broken
		// document: nothing of it is allocated, and the rest of the entry
		// cannot be found any more.
		const s64 cells = static_cast<s64>(width) * height;
		// The product is taken in 64 bits: 70000 by 70000 gives 4.9e9 cells, beyond the s32 range.
		if (cells > reader->getRemainingBytes(reader->getChunkEnd()))
			return;
		setGridSize(width, height);
		reader->readBytes(Grid.data(), static_cast<u32>(cells));
	}

	// Slot 0 is still read so that the following fields stay in place.
	video::ITexture* discarded = reader->readTextureReference();
	(void)discarded; // slot 0 is never filled
	for (u32 slot = 1; slot < TextureSlotCount; ++slot)
		setTextureSlot(slot, reader->readTextureReference());
	// setMode keeps the previous mode when the stored value is outside 0 to 2.
	setMode(reader->readInt());
	setTexture(reader->readTextureReference());
	Value = reader->readFloat();
	Vector = reader->readVector3();
}

IVornMetaDataEntry* CVornMetaDataEntryRoomMesh::clone() const
{
	CVornMetaDataEntryRoomMesh* copy = new CVornMetaDataEntryRoomMesh();
	copy->GridWidth = GridWidth;
	copy->GridHeight = GridHeight;
	copy->Grid = Grid;
	// setTextureSlot grabs each texture, so the copy and the source each hold their own
	// references.
	for (u32 slot = 1; slot < TextureSlotCount; ++slot)
		copy->setTextureSlot(slot, TextureSlots[slot]);
	copy->Mode = Mode;
	copy->setTexture(Texture);
	copy->Value = Value;
	copy->Vector = Vector;
	return copy;
}

const u8* CVornMetaDataEntryRoomMesh::getGrid() const
{
	return Grid.empty() ? 0 : Grid.data();
}

u8* CVornMetaDataEntryRoomMesh::getGrid()
{
	return Grid.empty() ? 0 : Grid.data();
}

void CVornMetaDataEntryRoomMesh::setGridSize(s32 width, s32 height)
{
	// The same size with an existing grid keeps its contents; any other accepted size gives
	// zero-filled cells, e.g. 4 by 3 gives 12 cells, with (1, 2) at index 9.
	if (width <= 0 || height <= 0 || (width == GridWidth && height == GridHeight && !Grid.empty()))
		return;
	Grid.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
	GridWidth = width;
	GridHeight = height;
}

video::ITexture* CVornMetaDataEntryRoomMesh::getTextureSlot(u32 slot) const
{
	return slot < TextureSlotCount ? TextureSlots[slot] : 0;
}

void CVornMetaDataEntryRoomMesh::setTextureSlot(u32 slot, video::ITexture* texture)
{
	if (slot == 0 || slot >= TextureSlotCount)
		return;
	replaceTexture(TextureSlots[slot], texture);
}

void CVornMetaDataEntryRoomMesh::setMode(s32 mode)
{
	if (mode >= 0 && mode <= 2)
		Mode = mode;
}

void CVornMetaDataEntryRoomMesh::setTexture(video::ITexture* texture)
{
	replaceTexture(Texture, texture);
}

void CVornMetaDataEntryRoomMesh::replaceTexture(video::ITexture*& target, video::ITexture* texture)
{
	// Grabbing before dropping keeps the texture alive when it is already the one stored in
	// target.
	if (texture)
		texture->grab();
	if (target)
		target->drop();
	target = texture;
}

} // namespace tandril
