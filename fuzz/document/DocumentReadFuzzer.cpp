// Arbitrary bytes through the document reader: the header check, then the
// reading loop over nested chunks, with the tag choosing which encodings a
// chunk is read as. Texture references are left out: they may open any file
// the bytes name. Mesh references only look into the mesh cache.

#include "format/CVornDeserializer.h"
#include "scene/CVornMeshReader.h"

#include <IFileSystem.h>
#include <IReadFile.h>
#include <irrlicht.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace irr;
using tandril::CVornDeserializer;

namespace
{

// Deep enough for every real document; deeper nesting is skipped so that
// the harness's own recursion cannot exhaust the stack.
constexpr int MaxDepth = 64;

IrrlichtDevice* nullDevice()
{
	static IrrlichtDevice* device = [] {
		SIrrlichtCreationParameters parameters;
		parameters.DriverType = video::EDT_NULL;
		parameters.LoggingLevel = ELL_NONE;
		return createDeviceEx(parameters);
	}();
	return device;
}

long position(CVornDeserializer& reader)
{
	return reader.getFile()->getPos();
}

void readChildren(CVornDeserializer& reader, long end, int depth)
{
	while (!reader.isAtEnd() && position(reader) < end)
	{
		const u16 tag = reader.readChunkHeader();
		const s32 chunkEnd = reader.getChunkEnd();
		core::stringc text;
		switch (tag % 9)
		{
		case 0:
			if (depth < MaxDepth)
				readChildren(reader, chunkEnd, depth + 1);
			else
				reader.skipChunk();
			break;
		case 1:
			reader.readInt();
			reader.readFloat();
			reader.readBool();
			reader.readByte();
			break;
		case 2:
			reader.readString(text);
			break;
		case 3:
			reader.readVector2();
			reader.readVector3();
			reader.readBox();
			break;
		case 4:
			reader.readMatrix();
			reader.readColorf();
			reader.readQuaternion();
			break;
		case 5:
			reader.readFilePath(text);
			break;
		case 6:
			tandril::CVornMeshReader::readMeshReference(&reader);
			break;
		case 7:
		{
			u8 buffer[4096];
			const long count = std::clamp<long>(chunkEnd - position(reader), 0, sizeof(buffer));
			reader.readBytes(buffer, u32(count));
			break;
		}
		default:
			reader.unreadChunkHeader();
			reader.readChunkHeader();
			reader.skipChunk();
			break;
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	IrrlichtDevice* device = nullDevice();
	c8* memory = new c8[size ? size : 1];
	std::memcpy(memory, data, size);
	// A Windows-style name makes file paths take the document's folder.
	io::IReadFile* file = device->getFileSystem()->createMemoryReadFile(memory, s32(size), "C:\\docs\\demo", true);
	CVornDeserializer* reader = new CVornDeserializer(file, device, nullptr);
	file->drop();

	c8 version[4];
	if (reader->readHeader(version))
	{
		CVornDeserializer::isVersionTooNew(version);
		readChildren(*reader, reader->getFile()->getSize(), 0);
		reader->rewind();
	}
	reader->drop();
	return 0;
}
