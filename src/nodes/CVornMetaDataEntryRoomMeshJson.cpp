// The JSON form of the room-mesh metadata entry, beside its readContent and
// writeContent.
#include "format/IVornRecordFields.h"
#include "nodes/CVornMetaDataEntryRoomMesh.h"

using namespace irr;

namespace tandril
{

namespace
{

void describeRoomMesh(IVornRecordFields& f)
{
	f.reserved();
	const s32 width = f.int32("GridWidth", 0);
	const s32 height = f.int32("GridHeight", 0);
	if (width > 0 && height > 0)
		f.repeat("Grid", u32(width) * u32(height), [&f] { f.byte8(nullptr); });
	// Slot 0 is stored but never filled.
	f.repeat("TextureSlots", CVornMetaDataEntryRoomMesh::TextureSlotCount, [&f] { f.texture(nullptr); });
	f.int32("Mode", 0);
	f.texture("Texture");
	f.float32("Value", 1.5f);
	f.vector3("Vector", core::vector3df(0.f, 0.f, 0.f));
}

} // namespace

void CVornMetaDataEntryRoomMesh::describeRecord(IVornRecordFields& f)
{
	describeRoomMesh(f);
}

} // namespace tandril
