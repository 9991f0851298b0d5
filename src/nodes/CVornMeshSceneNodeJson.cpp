// The JSON form of the mesh node's payload, beside its readContent and
// writeContent; the sky box reads and writes the same payload.
#include "format/CVornRecordDescriptions.h"
#include "format/EVornChunkTag.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/EVornNodeType.h"

using namespace irr;

namespace tandril
{

namespace
{

void describeMeshPayload(IVornRecordFields& f)
{
	f.box("Box", core::aabbox3df(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f));
	f.bool8("ReadOnlyMaterials", false);
	f.bool8("ExtraFlag", true);
	f.bool8("Collision", true);
	f.bool8("OccludesLight", true);
	f.fieldChunk(EVCT_MESH_SOURCE_NAME, [&f] { f.string("MeshSourceName"); });
	f.fieldChunk(EVCT_STATIC_MESH, [&f] { f.staticMesh("Mesh"); });
}

const CVornRecordDescriptions::SRegistrar MeshRegistrar(EVRF_NODE, EVNT_MESH, "fmsh", describeMeshPayload);
const CVornRecordDescriptions::SRegistrar SkyBoxRegistrar(EVRF_NODE, EVNT_SKY_BOX, "fsky", describeMeshPayload);

} // namespace

} // namespace tandril
