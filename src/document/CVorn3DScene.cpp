/*
 * Extends the base scene record with a default camera and a block of stored values. These are
 * written as two chunks between the base fields and the scene graph. Reading walks the scene
 * chunk's children by tag, so their order there does not matter. With keepSettings, the camera and
 * stored-value chunks are skipped and the current values kept, while the scene graph is always
 * read.
 */
#include "document/CVorn3DScene.h"

#include "format/EVornChunkTag.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"

using namespace irr;

namespace tandril
{

CVorn3DScene::CVorn3DScene(scene::ISceneManager* sceneManager)
	: CVornScene(sceneManager)
{
}

void CVorn3DScene::writeScene(CVornSerializer* writer)
{
	CVornScene::writeScene(writer);

	writer->beginChunk(EVCT_DEFAULT_CAMERA);
	writer->writeVector3(DefaultCameraPosition);
	writer->writeVector3(DefaultCameraTarget);
	writer->endChunk();

	writer->beginChunk(EVCT_STORED_SCENE_VALUES);
	// This field order must match the reads in readScene, since the chunk carries no field names.
	writer->writeInt(Stored.Value1);
	writer->writeInt(Stored.Value2);
	writer->writeInt(Stored.Value3);
	writer->writeFloat(Stored.Value4);
	writer->writeInt(Stored.Value5);
	writer->writeBool(Stored.Flag1);
	writer->writeBool(Stored.Flag2);
	writer->endChunk();

	writeSceneGraph(writer);
}

void CVorn3DScene::readScene(CVornDeserializer* reader, bool keepSettings)
{
	// The loader has just read the scene chunk's header and type.
	const s32 end = reader->getChunkEnd();
	// The name and the colour are always the record's.
	CVornScene::readScene(reader, false);

	// Unknown tags, and the settings chunks under keepSettings, are skipped whole, so every round
	// starts at a chunk header.
	while (reader->isInside(end))
	{
		const u16 tag = reader->readChunkHeader();
		if (tag == EVCT_SCENE_GRAPH)
			readSceneGraph(reader);
		else if (tag == EVCT_STORED_SCENE_VALUES && !keepSettings)
		{
			Stored.Value1 = reader->readInt();
			Stored.Value2 = reader->readInt();
			Stored.Value3 = reader->readInt();
			Stored.Value4 = reader->readFloat();
			Stored.Value5 = reader->readInt();
			Stored.Flag1 = reader->readBool();
			Stored.Flag2 = reader->readBool();
		}
		else if (tag == EVCT_DEFAULT_CAMERA && !keepSettings)
		{
			// Position is read before target, matching the order writeScene uses.
			DefaultCameraPosition = reader->readVector3();
			DefaultCameraTarget = reader->readVector3();
		}
		else
			reader->skipChunk();
	}
}

} // namespace tandril
