// Arbitrary bytes through the scene-graph record readers directly, so that
// the fuzzer reaches deep into node, material, metadata and mesh records
// without first having to build a valid document around them. The first
// byte chooses the reader; the rest is its chunk. Names in the input may make
// the driver try to open files; run the fuzzer in an empty working directory.

#include "document/CVornSceneGraphReader.h"
#include "document/registerVornTypes.h"
#include "format/CVornDeserializer.h"
#include "format/CVornTypeRegistry.h"
#include "scene/CVornMeshReader.h"
#include "scene/CVornSkinnedMesh.h"

#include <IFileSystem.h>
#include <IMeshBuffer.h>
#include <IMeshCache.h>
#include <SMesh.h>
#include <irrlicht.h>

#include <cstdint>
#include <cstring>

using namespace irr;
using tandril::CVornDeserializer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	if (size < 1)
		return 0;
	SIrrlichtCreationParameters parameters;
	parameters.DriverType = video::EDT_NULL;
	parameters.LoggingLevel = ELL_NONE;
	IrrlichtDevice* device = createDeviceEx(parameters);
	if (!device)
		return 0;

	const std::uint8_t mode = data[0];
	c8* memory = new c8[size - 1 ? size - 1 : 1];
	std::memcpy(memory, data + 1, size - 1);
	io::IReadFile* file = device->getFileSystem()->createMemoryReadFile(memory, s32(size - 1), "archive", true);
	CVornDeserializer* reader = new CVornDeserializer(file, device, nullptr);
	// The player's types, so that nodes, behaviours and actions are made.
	static const tandril::CVornTypeRegistry types = [] {
		tandril::CVornTypeRegistry filled;
		tandril::registerVornTypes(filled);
		return filled;
	}();
	reader->setTypes(&types);
	file->drop();
	scene::ISceneManager* manager = device->getSceneManager();

	switch (mode % 4)
	{
	case 0:
		reader->readChunkHeader();
		tandril::CVornSceneGraphReader::readSceneGraph(reader, manager->getRootSceneNode(), manager);
		// Let the engine walk what was built, as the player's first frame does.
		manager->drawAll();
		break;
	case 1:
	{
		reader->readChunkHeader();
		scene::SMesh* mesh = tandril::CVornMeshReader::readStaticMesh(reader);
		mesh->drop();
		break;
	}
	case 2:
	{
		reader->readChunkHeader();
		if (scene::IMeshBuffer* buffer = tandril::CVornMeshReader::readMeshBuffer(reader))
			buffer->drop();
		break;
	}
	default:
		if (tandril::CVornSkinnedMesh* mesh = tandril::CVornMeshReader::readSkinnedMesh(reader, s32(size - 1)))
		{
			mesh->animateMesh(1.f, 1.f);
			mesh->skinMesh();
			mesh->drop();
		}
		break;
	}
	reader->drop();
	device->drop();
	return 0;
}
