#ifndef TANDRIL_NODES_CVORNMETADATAENTRYROOMMESH_H
#define TANDRIL_NODES_CVORNMETADATAENTRYROOMMESH_H

#include "nodes/IVornMetaDataEntry.h"

#include <vector3d.h>

#include <array>
#include <vector>

namespace irr
{
namespace video
{
class ITexture;
}
} // namespace irr

namespace tandril
{

class IVornRecordFields;

//! The authoring tool's room description of a mesh: a cell grid, twenty
//! textures and a few values. The player loads and keeps it, nothing more.
class CVornMetaDataEntryRoomMesh : public IVornMetaDataEntry
{
public:
	//! The field list of the record, for the type registry.
	static void describeRecord(IVornRecordFields& fields);

	static constexpr irr::s32 EntryType = 0;
	//! Slot 0 is never filled; the document carries slots 1 to 20.
	static constexpr irr::u32 TextureSlotCount = 21;

	CVornMetaDataEntryRoomMesh();
	~CVornMetaDataEntryRoomMesh() override;

	CVornMetaDataEntryRoomMesh(const CVornMetaDataEntryRoomMesh&) = delete;
	CVornMetaDataEntryRoomMesh& operator=(const CVornMetaDataEntryRoomMesh&) = delete;

	irr::s32 getType() const override;
	void writeContent(CVornSerializer* writer) const override;
	void readContent(CVornDeserializer* reader) override;
	IVornMetaDataEntry* clone() const override;

	irr::s32 getGridWidth() const { return GridWidth; }
	irr::s32 getGridHeight() const { return GridHeight; }
	//! Cell (x, y) at y * width + x; null without a grid.
	const irr::u8* getGrid() const;
	irr::u8* getGrid();

	//! Takes a new zero-filled grid when both sizes are positive and differ
	//! from the current ones; otherwise does nothing.
	void setGridSize(irr::s32 width, irr::s32 height);

	irr::video::ITexture* getTextureSlot(irr::u32 slot) const;
	//! Holds a reference to texture; slot 0 and slots out of range are ignored.
	void setTextureSlot(irr::u32 slot, irr::video::ITexture* texture);

	irr::s32 getMode() const { return Mode; }
	//! Only 0, 1 and 2 are taken.
	void setMode(irr::s32 mode);

	irr::video::ITexture* getTexture() const { return Texture; }
	void setTexture(irr::video::ITexture* texture);

	irr::f32 getValue() const { return Value; }
	void setValue(irr::f32 value) { Value = value; }

	const irr::core::vector3df& getVector() const { return Vector; }
	void setVector(const irr::core::vector3df& vector) { Vector = vector; }

private:
	static void replaceTexture(irr::video::ITexture*& target, irr::video::ITexture* texture);

	irr::s32 GridWidth;
	irr::s32 GridHeight;
	std::vector<irr::u8> Grid;
	std::array<irr::video::ITexture*, TextureSlotCount> TextureSlots;
	irr::s32 Mode;
	irr::video::ITexture* Texture;
	irr::f32 Value;
	irr::core::vector3df Vector;
};

} // namespace tandril

#endif
