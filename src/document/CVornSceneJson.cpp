// The JSON form of the scene records, beside CVornScene's, CVorn3DScene's
// and CVornPanoramaScene's readers and writers.
#include "format/CVornRecordDescriptions.h"
#include "format/EVornChunkTag.h"
#include "document/CVorn3DScene.h"
#include "document/CVornPanoramaScene.h"

using namespace irr;

namespace tandril
{

namespace
{

void describeSceneBase(IVornRecordFields& f)
{
	f.fieldChunk(EVCT_SCENE_NAME, [&f] {
		f.string("Name");
		f.colour("BackgroundColor", 0);
	}, true);
}

void describeSceneGraph(IVornRecordFields& f)
{
	f.fieldChunk(EVCT_SCENE_GRAPH, [&f] {
		f.chunks(9, "SceneGraph", [&f] { CVornRecordDescriptions::describe(f, EVRF_STRUCTURE, EVRS_ROOT_NODE_RECORD); });
	});
}

void describe3DScene(IVornRecordFields& f)
{
	CVornRecordDescriptions::describe(f, EVRF_STRUCTURE, EVRS_SCENE_BASE);
	f.fieldChunk(EVCT_DEFAULT_CAMERA, [&f] {
		f.vector3("DefaultCameraPosition", core::vector3df(0.f, 0.f, 0.f));
		f.vector3("DefaultCameraTarget", core::vector3df(0.f, 0.f, 0.f));
	});
	f.fieldChunk(EVCT_STORED_SCENE_VALUES, [&f] {
		f.int32("StoredValue1", 4);
		f.int32("StoredValue2", 256);
		f.int32("StoredValue3", 1000);
		f.float32("StoredValue4", 0.8f);
		f.int32("StoredValue5", 1);
		f.bool8("StoredFlag1", false);
		f.bool8("StoredFlag2", true);
	});
	describeSceneGraph(f);
}

void describePanoramaScene(IVornRecordFields& f)
{
	CVornRecordDescriptions::describe(f, EVRF_STRUCTURE, EVRS_SCENE_BASE);
	f.fieldChunk(EVCT_PANORAMA_VALUES, [&f] {
		f.int32("PanoramaValue1", 32);
		f.int32("PanoramaValue2", 32);
	});
	f.fieldChunk(EVCT_PANORAMA_SETTINGS, [&f] {
		f.int32("PanoramaValue3", 1);
		f.int32("PanoramaValue4", 100);
		f.bool8("PanoramaFlag", true);
	});
	f.fieldChunk(EVCT_PANORAMA_TEXTURE, [&f] { f.texture("PanoramaTexture"); });
	describeSceneGraph(f);
}

const CVornRecordDescriptions::SRegistrar BaseRegistrar(EVRF_STRUCTURE, EVRS_SCENE_BASE, "scene", describeSceneBase);
const CVornRecordDescriptions::SRegistrar Scene3DRegistrar(EVRF_SCENE, 0, "3d", describe3DScene);
const CVornRecordDescriptions::SRegistrar PanoramaRegistrar(EVRF_SCENE, 1, "panorama", describePanoramaScene);

} // namespace

} // namespace tandril
