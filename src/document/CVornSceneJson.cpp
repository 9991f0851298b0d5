// The JSON form of the scene records, beside CVornScene's, CVorn3DScene's
// and CVornPanoramaScene's readers and writers.
#include "format/IVornRecordFields.h"
#include "document/CVornScene.h"
#include "format/EVornChunkTag.h"
#include "document/CVorn3DScene.h"
#include "document/CVornPanoramaScene.h"

using namespace irr;

namespace tandril
{

namespace
{

// The scene-name chunk holds the name and background colour.
void describeSceneBase(IVornRecordFields& f)
{
	f.fieldChunk(EVCT_SCENE_NAME, [&f] {
		f.string("Name");
		f.colour("BackgroundColor", 0);
	}, true);
}

void describeSceneGraph(IVornRecordFields& f)
{
	// The scene-graph chunk holds node chunks, each laid out as the root node record structure.
	f.fieldChunk(EVCT_SCENE_GRAPH, [&f] {
		f.chunks(EVCT_NODE, "SceneGraph", [&f] { f.payload(EVRF_STRUCTURE, EVRS_ROOT_NODE_RECORD); });
	});
}

// A 3D scene is the shared base record, then its default-camera chunk and stored-values chunk,
// then the scene graph.
void describe3DScene(IVornRecordFields& f)
{
	f.payload(EVRF_STRUCTURE, EVRS_SCENE_BASE);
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

// A panorama scene is the base record, then its value, settings and texture chunks, then the scene
// graph.
void describePanoramaScene(IVornRecordFields& f)
{
	f.payload(EVRF_STRUCTURE, EVRS_SCENE_BASE);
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

} // namespace

// Each scene class's record description delegates to the matching helper above.
void CVornScene::describeBaseRecord(IVornRecordFields& f)
{
	describeSceneBase(f);
}

void CVorn3DScene::describeRecord(IVornRecordFields& f)
{
	describe3DScene(f);
}

void CVornPanoramaScene::describeRecord(IVornRecordFields& f)
{
	describePanoramaScene(f);
}

} // namespace tandril
