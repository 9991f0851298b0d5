#include "format/CVornDeserializer.h"

#include "format/CMemoryReadFile.h"

#include "format/CVornTextureLoader.h"

#include <IReadFile.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>
#include <audrel/ISoundEngine.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

using namespace irr;

namespace tandril
{

namespace
{

u32 decodeU32(const u8* bytes)
{
	return static_cast<u32>(bytes[0]) | (static_cast<u32>(bytes[1]) << 8) | (static_cast<u32>(bytes[2]) << 16) |
	       (static_cast<u32>(bytes[3]) << 24);
}

//! A name is relative to the document unless it is empty, marked with "#"
//! (names registered by the engine) or carries a drive letter.
bool isDocumentRelative(const core::stringc& name)
{
	if (name.empty())
		return false;
	if (name.size() >= 2 && name[0] == '#')
		return false;
	if (name.size() >= 3 && name[1] == ':')
		return false;
	return true;
}

} // namespace

CVornDeserializer::CVornDeserializer(io::IReadFile* file, IrrlichtDevice* device, audrel::ISoundEngine* soundEngine)
	: File(file), Device(device), SoundEngine(soundEngine), ChunkLength(0), ChunkEnd(0), ChunkStart(0)
{
	// Decoded from memory: the engine's own files (a window into the player
	// program above all) cost a system call or two per field read.
	// The copy comes with its one reference; a file that cannot be copied
	// is read as it is.
	CMemoryReadFile* memory = nullptr;
	if (File && !dynamic_cast<CMemoryReadFile*>(File))
	{
		const long start = File->getPos();
		memory = CMemoryReadFile::readWhole(File);
		File->seek(start);
		if (memory)
		{
			memory->seek(start);
			File = memory;
		}
	}
	if (File && !memory)
		File->grab();
	if (Device)
		Device->grab();
	if (SoundEngine)
		SoundEngine->grab();
}

CVornDeserializer::~CVornDeserializer()
{
	if (SoundEngine)
		SoundEngine->drop();
	if (Device)
		Device->drop();
	if (File)
		File->drop();
}

bool CVornDeserializer::isDocumentMagic(const c8* magic)
{
	return magic[0] == 'v' && magic[1] == 'o' && magic[2] == 'r' && (magic[3] == 'n' || magic[3] == 'N');
}

bool CVornDeserializer::isVersionTooNew(const c8* version)
{
	for (u32 i = 0; i < 4; ++i)
	{
		const u8 stream = static_cast<u8>(version[i]);
		const u8 current = static_cast<u8>(CurrentVersion[i]);
		if (stream != current)
			return stream > current;
	}
	return false;
}

bool CVornDeserializer::readHeader(c8* version)
{
	c8 magic[4];
	readRaw(magic, sizeof(magic));
	if (!isDocumentMagic(magic))
		return false;
	readRaw(version, 4);
	readInt(); // flags: no meaning to the reader
	return true;
}

u16 CVornDeserializer::readChunkHeader()
{
	const long start = getPosition();
	ChunkStart = start;
	u8 tagBytes[2];
	readRaw(tagBytes, sizeof(tagBytes));
	const u16 tag = static_cast<u16>(tagBytes[0] | (tagBytes[1] << 8));
	ChunkLength = readInt();
	// Computed wide: a huge length must not wrap around to a small end.
	const s64 end = static_cast<s64>(getPosition()) + ChunkLength;
	ChunkEnd = static_cast<s32>(std::min<s64>(end, std::numeric_limits<s32>::max()));
	if (ChunkLength < 0)
		reportDamage(start, "chunk " + std::to_string(tag) + " has the negative length " +
			std::to_string(ChunkLength) + "; read as empty");
	else if (end > getFileSize())
		reportDamage(start, "chunk " + std::to_string(tag) + " of length " + std::to_string(ChunkLength) +
			" runs past the end of the document at " + std::to_string(getFileSize()) +
			"; read as far as it goes");
	return tag;
}

s32 CVornDeserializer::getChunkEnd() const
{
	return ChunkEnd;
}

void CVornDeserializer::skipChunk()
{
	// A negative length would send the stream back to the header just read
	// and make the enclosing loop read it again forever; such a chunk counts
	// as empty.
	if (ChunkLength < 0)
		return;
	seekTo(ChunkEnd);
}

void CVornDeserializer::unreadChunkHeader()
{
	// Back to where the header began, not six bytes back: a header cut short
	// by the end of the file is shorter, and stepping back a full header would
	// land inside the chunk before it and read that one again forever.
	seekTo(ChunkStart);
}

bool CVornDeserializer::isAtEnd() const
{
	return getPosition() >= getFileSize();
}

void CVornDeserializer::rewind()
{
	seekTo(0);
}

s32 CVornDeserializer::readInt()
{
	u8 bytes[4];
	readRaw(bytes, sizeof(bytes));
	return static_cast<s32>(decodeU32(bytes));
}

f32 CVornDeserializer::readFloat()
{
	u8 bytes[4];
	readRaw(bytes, sizeof(bytes));
	return std::bit_cast<f32>(decodeU32(bytes));
}

bool CVornDeserializer::readBool()
{
	return readByte() != 0;
}

u8 CVornDeserializer::readByte()
{
	u8 value;
	readRaw(&value, 1);
	return value;
}

void CVornDeserializer::readString(core::stringc& target)
{
	readStringInto(target);
}

bool CVornDeserializer::readStringInto(core::stringc& target)
{
	const u32 length = static_cast<u32>(readInt());
	if (length > MaxStringLength)
		return false;

	// Past the end of the file every byte reads as zero, and a zero ends the
	// text, so only the bytes still in the file need a buffer.
	const long remaining = std::max<long>(getFileSize() - getPosition(), 0);
	const u32 stored = static_cast<u32>(std::min<long>(length, remaining));
	if (stored == 0)
	{
		target = "";
		return true;
	}

	std::unique_ptr<c8[]> buffer(new (std::nothrow) c8[stored]);
	if (!buffer)
		return false;
	readRaw(buffer.get(), stored);
	const c8* textEnd = std::find(buffer.get(), buffer.get() + stored, '\0');
	target = core::stringc(buffer.get(), static_cast<u32>(textEnd - buffer.get()));
	return true;
}

core::vector2df CVornDeserializer::readVector2()
{
	const f32 x = readFloat();
	const f32 y = readFloat();
	return core::vector2df(x, y);
}

core::vector3df CVornDeserializer::readVector3()
{
	const f32 x = readFloat();
	const f32 y = readFloat();
	const f32 z = readFloat();
	return core::vector3df(x, y, z);
}

core::aabbox3df CVornDeserializer::readBox()
{
	const core::vector3df minEdge = readVector3();
	const core::vector3df maxEdge = readVector3();
	return core::aabbox3df(minEdge, maxEdge);
}

core::matrix4 CVornDeserializer::readMatrix()
{
	f32 elements[16];
	for (f32& element : elements)
		element = readFloat();
	core::matrix4 matrix(core::matrix4::EM4CONST_NOTHING);
	matrix.setM(elements);
	return matrix;
}

video::SColorf CVornDeserializer::readColorf()
{
	const f32 r = readFloat();
	const f32 g = readFloat();
	const f32 b = readFloat();
	const f32 a = readFloat();
	return video::SColorf(r, g, b, a);
}

core::quaternion CVornDeserializer::readQuaternion()
{
	const f32 w = readFloat();
	const f32 x = readFloat();
	const f32 y = readFloat();
	const f32 z = readFloat();
	return core::quaternion(x, y, z, w);
}

void CVornDeserializer::readBytes(void* buffer, u32 count)
{
	readRaw(buffer, count);
}

void CVornDeserializer::readFilePath(core::stringc& target)
{
	core::stringc name;
	if (!readStringInto(name))
		return;

	if (isDocumentRelative(name) && File)
	{
		core::stringc documentName = File->getFileName();
		documentName.replace('\\', '/');
		const s32 lastSlash = documentName.findLast('/');
		if (lastSlash >= 0)
			name = documentName.subString(0, static_cast<u32>(lastSlash) + 1) + name;
	}
	target = name;
}

video::ITexture* CVornDeserializer::readTextureReference()
{
	core::stringc name;
	readFilePath(name);
	return CVornTextureLoader::getTexture(Device, name);
}

io::IReadFile* CVornDeserializer::getFile() const
{
	return File;
}

IrrlichtDevice* CVornDeserializer::getDevice() const
{
	return Device;
}

audrel::ISoundEngine* CVornDeserializer::getSoundEngine() const
{
	return SoundEngine;
}

void CVornDeserializer::readRaw(void* buffer, u32 count)
{
	if (count == 0)
		return;
	s32 got = File ? File->read(buffer, count) : 0;
	if (got < 0)
		got = 0;
	const u32 filled = std::min(static_cast<u32>(got), count);
	if (filled < count)
	{
		std::memset(static_cast<u8*>(buffer) + filled, 0, count - filled);
		reportDamage(getPosition(), "the document ends inside a field; " + std::to_string(count - filled) +
			" missing byte(s) read as zeros");
	}
}

void CVornDeserializer::reportDamage(long offset, const std::string& what)
{
	if (offset <= LastDamageOffset)
		return;
	LastDamageOffset = offset;
	if (DamageCount++ == 0)
		FirstDamage = "offset " + std::to_string(offset) + ": " + what;
}

void CVornDeserializer::seekTo(long position)
{
	if (!File)
		return;
	File->seek(std::clamp<long>(position, 0, getFileSize()));
}

long CVornDeserializer::getPosition() const
{
	return File ? File->getPos() : 0;
}

long CVornDeserializer::getFileSize() const
{
	return File ? File->getSize() : 0;
}

u16 CVornDeserializer::readUnsignedShort()
{
	u8 bytes[2];
	readRaw(bytes, sizeof(bytes));
	return static_cast<u16>(bytes[0] | (bytes[1] << 8));
}

bool CVornDeserializer::isInside(s32 end) const
{
	return !isAtEnd() && getPosition() < end;
}

s64 CVornDeserializer::getRemainingBytes(s32 end) const
{
	const long limit = std::min<long>(end, getFileSize());
	return std::max<long>(limit - getPosition(), 0);
}

video::SMaterial CVornDeserializer::readMaterial()
{
	video::SMaterial material;
	// Types beyond the built-in ones name renderers added at run time and
	// are kept; a negative value lies outside what the engine's enumeration
	// can hold at all and falls back to the solid material.
	const s32 type = readInt();
	material.MaterialType = type < 0 ? video::EMT_SOLID : static_cast<video::E_MATERIAL_TYPE>(type);
	material.AmbientColor = video::SColor(static_cast<u32>(readInt()));
	material.DiffuseColor = video::SColor(static_cast<u32>(readInt()));
	material.EmissiveColor = video::SColor(static_cast<u32>(readInt()));
	material.SpecularColor = video::SColor(static_cast<u32>(readInt()));
	material.Shininess = readFloat();
	material.MaterialTypeParam = readFloat();
	material.MaterialTypeParam2 = readFloat();
	material.Wireframe = readBool();
	material.GouraudShading = readBool();
	material.Lighting = readBool();
	material.ZWriteEnable = readBool();
	material.ZBuffer = readByte();
	material.BackfaceCulling = readBool();
	material.FrontfaceCulling = readBool();
	material.FogEnable = readBool();
	material.NormalizeNormals = readBool();
	for (u32 i = 0; i < 4; ++i)
	{
		video::SMaterialLayer& layer = material.TextureLayer[i];
		layer.Texture = readTextureReference();
		layer.BilinearFilter = readBool();
		layer.TrilinearFilter = readBool();
		// The engine keeps an anisotropy level; the document only says on or off.
		layer.AnisotropicFilter = readBool() ? 0xFF : 0;
		// The engine holds the clamp mode in four bits for each direction.
		const u8 wrap = static_cast<u8>(readUnsignedShort() & 0x0F);
		layer.TextureWrapU = wrap;
		layer.TextureWrapV = wrap;
	}
	return material;
}

u32 CVornDeserializer::getChunkElementCount(u32 elementSize) const
{
	if (ChunkLength <= 0)
		return 0;
	const s64 bytes = std::min<s64>(ChunkLength, std::max<long>(getFileSize() - getPosition(), 0));
	return static_cast<u32>(bytes / elementSize);
}

u32 CVornDeserializer::readBoundedCount(s32 end, u32 elementSize)
{
	const s32 count = readInt();
	if (count <= 0)
		return 0;
	return static_cast<u32>(std::min<s64>(count, getRemainingBytes(end) / elementSize));
}

void CVornDeserializer::seekForwardTo(s32 position)
{
	if (position > getPosition())
		seekTo(position);
}

} // namespace tandril
