/*
 * Encodes values little-endian into an IWriteFile or, without one, into the memory Buffer, and
 * every typed write ends in writeRaw. Chunk lengths are patched in afterwards: beginChunk pushes
 * the position of a zero length field onto OpenChunks, and endChunk measures the bytes written
 * since then and stores that count there through patchU32. Errors set Failed instead of stopping
 * the writing, and hasFailed() also counts chunks left open.
 */
#include "format/CVornSerializer.h"

#include "format/CVornDeserializer.h"

#include <ITexture.h>
#include <IWriteFile.h>

#include <algorithm>
#include <bit>
#include <limits>

using namespace irr;

namespace tandril
{

CVornSerializer::CVornSerializer() : File(0), Failed(false)
{
}

// A null file marks the output failed from the start, and writes then go to Buffer as in memory
// mode.
CVornSerializer::CVornSerializer(io::IWriteFile* file) : File(file), Failed(!file)
{
	if (File)
		File->grab();
}

CVornSerializer::~CVornSerializer()
{
	if (File)
		File->drop();
}

void CVornSerializer::writeHeader()
{
	// The magic written is always the lower-case one.
	writeRaw("vorn", 4);
	writeRaw(CVornDeserializer::CurrentVersion, 4);
	writeInt(0);
}

void CVornSerializer::beginChunk(u16 tag)
{
	// A tag at offset 12 puts the length field at 14 and the payload from 18.
	writeU16(tag);
	OpenChunks.push_back(getPosition());
	writeU32(0); // patched by endChunk
}

void CVornSerializer::endChunk()
{
	if (OpenChunks.empty())
	{
		Failed = true;
		return;
	}
	const long lengthField = OpenChunks.back();
	OpenChunks.pop_back();
	// The length covers only what follows the four-byte field: a field at 14 and a position of 50
	// give 32.
	const long length = getPosition() - (lengthField + 4);
	// The reader holds the length as an int32, so a longer payload cannot be recorded; the chunk
	// has already been popped at this point.
	if (length < 0 || length > std::numeric_limits<s32>::max())
	{
		Failed = true;
		return;
	}
	patchU32(lengthField, static_cast<u32>(length));
}

void CVornSerializer::writeInt(s32 value)
{
	writeU32(static_cast<u32>(value));
}

void CVornSerializer::writeFloat(f32 value)
{
	// bit_cast keeps the exact IEEE bits, NaN payloads included.
	writeU32(std::bit_cast<u32>(value));
}

void CVornSerializer::writeBool(bool value)
{
	writeByte(value ? 1 : 0);
}

void CVornSerializer::writeByte(u8 value)
{
	writeRaw(&value, 1);
}

void CVornSerializer::writeString(const core::stringc& value)
{
	// The reader refuses longer strings; writing one would leave a document
	// that reads back differently.
	if (value.size() > CVornDeserializer::MaxStringLength)
	{
		Failed = true;
		return;
	}
	// No terminator is written, since the length alone bounds the string.
	writeU32(value.size());
	writeRaw(value.c_str(), value.size());
}

void CVornSerializer::writeVector2(const core::vector2df& value)
{
	writeFloat(value.X);
	writeFloat(value.Y);
}

void CVornSerializer::writeVector3(const core::vector3df& value)
{
	writeFloat(value.X);
	writeFloat(value.Y);
	writeFloat(value.Z);
}

void CVornSerializer::writeBox(const core::aabbox3df& value)
{
	writeVector3(value.MinEdge);
	writeVector3(value.MaxEdge);
}

void CVornSerializer::writeMatrix(const core::matrix4& value)
{
	// The sixteen floats follow matrix4's own element order.
	for (u32 i = 0; i < 16; ++i)
		writeFloat(value[i]);
}

void CVornSerializer::writeColorf(const video::SColorf& value)
{
	writeFloat(value.r);
	writeFloat(value.g);
	writeFloat(value.b);
	writeFloat(value.a);
}

void CVornSerializer::writeQuaternion(const core::quaternion& value)
{
	// W comes first, unlike the X-first order of the vector fields.
	writeFloat(value.W);
	writeFloat(value.X);
	writeFloat(value.Y);
	writeFloat(value.Z);
}

void CVornSerializer::writeBytes(const void* buffer, u32 count)
{
	writeRaw(buffer, count);
}

void CVornSerializer::writeFilePath(const core::stringc& path)
{
	writeString(path);
}

void CVornSerializer::writeTextureReference(const video::ITexture* texture)
{
	// A null texture becomes an empty name.
	writeString(texture ? core::stringc(texture->getName().getPath()) : core::stringc());
}

void CVornSerializer::writeMeshReference(const core::stringc& meshName)
{
	writeString(meshName);
}

bool CVornSerializer::hasFailed() const
{
	// A chunk left open still carries its zero placeholder length.
	return Failed || !OpenChunks.empty();
}

u32 CVornSerializer::getOpenChunkCount() const
{
	return static_cast<u32>(OpenChunks.size());
}

const std::vector<u8>& CVornSerializer::getBuffer() const
{
	return Buffer;
}

void CVornSerializer::writeU16(u16 value)
{
	// The low byte comes first, whatever the host's byte order.
	const u8 bytes[2] = {static_cast<u8>(value), static_cast<u8>(value >> 8)};
	writeRaw(bytes, sizeof(bytes));
}

void CVornSerializer::writeU32(u32 value)
{
	const u8 bytes[4] = {static_cast<u8>(value), static_cast<u8>(value >> 8), static_cast<u8>(value >> 16),
	                     static_cast<u8>(value >> 24)};
	writeRaw(bytes, sizeof(bytes));
}

void CVornSerializer::writeRaw(const void* buffer, u32 count)
{
	// With zero bytes there is nothing to append or write.
	if (count == 0)
		return;
	if (!File)
	{
		const u8* bytes = static_cast<const u8*>(buffer);
		Buffer.insert(Buffer.end(), bytes, bytes + count);
		return;
	}
	// A short write marks failure, while any bytes already written stay in the file.
	if (File->write(buffer, count) != static_cast<s32>(count))
		Failed = true;
}

void CVornSerializer::patchU32(long position, u32 value)
{
	const u8 bytes[4] = {static_cast<u8>(value), static_cast<u8>(value >> 8), static_cast<u8>(value >> 16),
	                     static_cast<u8>(value >> 24)};
	if (!File)
	{
		std::copy(bytes, bytes + 4, Buffer.begin() + position);
		return;
	}
	// The current end is remembered so that later writes append after the payload instead of
	// overwriting it.
	const long end = File->getPos();
	if (!File->seek(position) || File->write(bytes, 4) != 4 || !File->seek(end))
		Failed = true;
}

long CVornSerializer::getPosition() const
{
	// In memory mode the position is the buffer size, which is where the next byte goes.
	return File ? File->getPos() : static_cast<long>(Buffer.size());
}

void CVornSerializer::writeUnsignedShort(u16 value)
{
	writeU16(value);
}

void CVornSerializer::writeMaterial(const video::SMaterial& material)
{
	// This field order is the record's layout in the document, so changing it changes the format.
	writeInt(static_cast<s32>(material.MaterialType));
	writeInt(static_cast<s32>(material.AmbientColor.color));
	writeInt(static_cast<s32>(material.DiffuseColor.color));
	writeInt(static_cast<s32>(material.EmissiveColor.color));
	writeInt(static_cast<s32>(material.SpecularColor.color));
	writeFloat(material.Shininess);
	writeFloat(material.MaterialTypeParam);
	writeFloat(material.MaterialTypeParam2);
	writeBool(material.Wireframe);
	writeBool(material.GouraudShading);
	writeBool(material.Lighting);
	writeBool(material.ZWriteEnable);
	writeByte(material.ZBuffer);
	writeBool(material.BackfaceCulling);
	writeBool(material.FrontfaceCulling);
	writeBool(material.FogEnable);
	writeBool(material.NormalizeNormals);
	// Only four texture layers are written.
	for (u32 i = 0; i < 4; ++i)
	{
		const video::SMaterialLayer& layer = material.TextureLayer[i];
		writeTextureReference(layer.Texture);
		writeBool(layer.BilinearFilter);
		writeBool(layer.TrilinearFilter);
		// Only whether anisotropic filtering is on is stored, not its level.
		writeBool(layer.AnisotropicFilter != 0);
		writeU16(layer.TextureWrapU);
	}
}

void CVornSerializer::markFailed()
{
	// Once this is set, hasFailed() reports true for the rest of the writing.
	Failed = true;
}

} // namespace tandril
