/*
 * Checks a mesh record by reading it with the engine's mesh reader and writing the mesh back. The
 * record passes only if the rewrite matches it byte for byte, so nothing in it is lost or changed
 * on load. The static check first wraps the record in a chunk header, and the skinned reader takes
 * the bare record with its length.
 */
#include "import/CMeshRecordCheck.h"

#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "format/CMemoryReadFile.h"
#include "scene/CReferenceHolder.h"
#include "scene/CVornMeshReader.h"
#include "scene/CVornMeshWriter.h"
#include "scene/CVornSkinnedMesh.h"

#include <irrlicht.h>

using namespace irr;

namespace tandril::tools
{

namespace
{

//! The static mesh chunk's tag: the reader starts after a chunk header.
constexpr u16 StaticMeshTag = 14;

} // namespace

bool CMeshRecordCheck::isStaticMesh(IrrlichtDevice* device, const std::vector<u8>& record)
{
	// Keeps the wrapped chunk, header included, within a signed 32-bit length.
	if (record.size() > size_t(0x7FFFFFFF) - CVornDeserializer::ChunkHeaderSize)
		return false;
	// The header holds the tag in two bytes, then the record's length in four, least significant
	// byte first.
	std::vector<u8> chunk = {u8(StaticMeshTag), u8(StaticMeshTag >> 8)};
	const u32 length = u32(record.size());
	for (int i = 0; i < 4; ++i)
		chunk.push_back(u8(length >> (8 * i)));
	chunk.insert(chunk.end(), record.begin(), record.end());
	CReferenceHolder<CMemoryReadFile> file(new CMemoryReadFile(chunk, "record"));
	CReferenceHolder<CVornDeserializer> reader(new CVornDeserializer(file.get(), device, nullptr));
	if (reader->readChunkHeader() != StaticMeshTag)
		return false;
	scene::SMesh* mesh = CVornMeshReader::readStaticMesh(reader.get());
	if (!mesh)
		return false;
	CReferenceHolder<CVornSerializer> writer(new CVornSerializer());
	CVornMeshWriter::writeStaticMesh(writer.get(), mesh);
	mesh->drop();
	// A write failure or any difference from the input rejects the record.
	return !writer->hasFailed() && writer->getBuffer() == record;
}

bool CMeshRecordCheck::isSkinnedMesh(IrrlichtDevice* device, const std::vector<u8>& record)
{
	CVornSkinnedMesh* mesh = readSkinnedMesh(device, record);
	if (mesh)
		mesh->drop();
	return mesh != nullptr;
}

CVornSkinnedMesh* CMeshRecordCheck::readSkinnedMesh(IrrlichtDevice* device, const std::vector<u8>& record)
{
	// The length is passed on as s32.
	if (record.size() > size_t(0x7FFFFFFF))
		return nullptr;
	CReferenceHolder<CMemoryReadFile> file(new CMemoryReadFile(record, "record"));
	CReferenceHolder<CVornDeserializer> reader(new CVornDeserializer(file.get(), device, nullptr));
	CVornSkinnedMesh* mesh = CVornMeshReader::readSkinnedMesh(reader.get(), s32(record.size()));
	if (!mesh)
		return nullptr;
	CReferenceHolder<CVornSerializer> writer(new CVornSerializer());
	CVornMeshWriter::writeSkinnedMesh(writer.get(), mesh);
	if (writer->hasFailed() || writer->getBuffer() != record)
	{
		mesh->drop();
		return nullptr;
	}
	// The caller owns the returned mesh and must drop it.
	return mesh;
}

} // namespace tandril::tools
