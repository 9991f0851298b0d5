// Arbitrary bytes through the player's whole document loader: embedded
// files (textures through the null driver, skinned meshes into the mesh
// cache), settings, 3D and panorama scenes with their node trees. Each input
// gets fresh caches, so one input's registrations cannot hide another's
// faults. Names in the input may make the driver try to open files; run the
// fuzzer in an empty working directory.

#include "document/CVornDocument.h"
#include "document/CVornScene.h"

#include <IFileSystem.h>
#include <IMeshCache.h>
#include <irrlicht.h>

#include <cstdint>
#include <cstring>

using namespace irr;
using tandril::CVornDocument;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	SIrrlichtCreationParameters parameters;
	parameters.DriverType = video::EDT_NULL;
	parameters.LoggingLevel = ELL_NONE;
	IrrlichtDevice* device = createDeviceEx(parameters);
	if (!device)
		return 0;

	c8* memory = new c8[size ? size : 1];
	std::memcpy(memory, data, size);
	io::IReadFile* file = device->getFileSystem()->createMemoryReadFile(memory, s32(size), "archive", true);
	CVornDocument* document = new CVornDocument(device, nullptr);
	document->load(file);
	// Touch what the player reads after loading.
	for (s32 i = 0; i < document->getSceneCount(); ++i)
		document->getScene(i)->getBackgroundColor();
	document->drop();
	file->drop();
	device->drop();
	return 0;
}
