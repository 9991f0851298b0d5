#ifndef TANDRIL_TESTS_DOCUMENT_RECORDBYTES_H
#define TANDRIL_TESTS_DOCUMENT_RECORDBYTES_H

// Byte-level pieces of the scene-graph records, spelled out field by field
// from the record layouts, for fixtures that do not come from our writer.

#include "support/CByteBuilder.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace tandril::test
{

//! A chunk: tag, the content's length, the content.
inline CByteBuilder chunk(std::uint16_t tag, const CByteBuilder& content)
{
	CByteBuilder bytes;
	bytes.chunkHeader(tag, static_cast<std::int32_t>(content.size()));
	bytes.append(content.bytes());
	return bytes;
}

inline CByteBuilder& vector3(CByteBuilder& bytes, float x, float y, float z)
{
	return bytes.f32(x).f32(y).f32(z);
}

inline CByteBuilder& box(CByteBuilder& bytes, float minimum, float maximum)
{
	vector3(bytes, minimum, minimum, minimum);
	return vector3(bytes, maximum, maximum, maximum);
}

//! The fixed fields of a node record: type (four characters), id, name,
//! position, rotation, scale, visibility, culling.
struct SNodeFields
{
	std::string Type = "fmsh";
	std::int32_t Id = -1;
	std::string Name;
	float Position[3] = {0, 0, 0};
	float Rotation[3] = {0, 0, 0};
	float Scale[3] = {1, 1, 1};
	std::uint8_t Visible = 1;
	std::int32_t Culling = 1;
};

inline CByteBuilder nodeFields(const SNodeFields& f)
{
	CByteBuilder bytes;
	bytes.text(f.Type).s32(f.Id).string(f.Name);
	vector3(bytes, f.Position[0], f.Position[1], f.Position[2]);
	vector3(bytes, f.Rotation[0], f.Rotation[1], f.Rotation[2]);
	vector3(bytes, f.Scale[0], f.Scale[1], f.Scale[2]);
	return bytes.u8(f.Visible).s32(f.Culling);
}

//! A material record: the given type, diffuse colour and layer-0 wrap
//! mode, everything else as the engine's default material, no textures.
inline CByteBuilder material(std::int32_t type, std::uint32_t diffuse, std::uint16_t wrap0 = 0)
{
	CByteBuilder bytes;
	bytes.s32(type);
	bytes.s32(static_cast<std::int32_t>(0xFFFFFFFFu)); // ambient
	bytes.s32(static_cast<std::int32_t>(diffuse));
	bytes.s32(static_cast<std::int32_t>(0xFF000000u)); // emissive
	bytes.s32(static_cast<std::int32_t>(0xFFFFFFFFu)); // specular
	bytes.f32(0.f).f32(0.f).f32(0.f);                  // shininess, two parameters
	bytes.u8(0).u8(1).u8(1).u8(1);                     // wireframe, gouraud, lighting, z-write
	bytes.u8(1);                                       // z-buffer: less or equal
	bytes.u8(1).u8(0).u8(0).u8(0);                     // back, front culling, fog, normalize
	for (int layer = 0; layer < 4; ++layer)
		bytes.string("").u8(1).u8(0).u8(0).u16(layer == 0 ? wrap0 : 0); // no texture, bilinear, wrap
	return bytes;
}

//! One standard vertex: position, normal, colour, texture coordinate.
inline CByteBuilder& vertex(CByteBuilder& bytes, float x, float y, float z, std::uint32_t colour = 0xFFFFFFFFu)
{
	vector3(bytes, x, y, z);
	vector3(bytes, 0, 0, -1);
	return bytes.s32(static_cast<std::int32_t>(colour)).f32(x).f32(y);
}

//! A mesh-buffer record content: box, material, indices, one triangle.
inline CByteBuilder triangleBuffer(std::uint32_t diffuse, std::int32_t materialType = 0, std::uint16_t wrap0 = 0)
{
	CByteBuilder content;
	box(content, 0, 1);
	content.append(chunk(11, material(materialType, diffuse, wrap0)).bytes());
	CByteBuilder indices;
	indices.u16(0).u16(1).u16(2);
	content.append(chunk(16, indices).bytes());
	CByteBuilder vertices;
	vertex(vertices, 0, 0, 0);
	vertex(vertices, 1, 0, 0);
	vertex(vertices, 0, 1, 0);
	content.append(chunk(17, vertices).bytes());
	return content;
}

//! A mesh node payload: box, four flags, then a static mesh of the given
//! buffer contents.
inline CByteBuilder meshPayload(std::initializer_list<CByteBuilder> buffers)
{
	CByteBuilder payload;
	box(payload, -2, 2);
	payload.u8(0).u8(1).u8(1).u8(1); // read-only materials, extra flag, collision, occludes light
	CByteBuilder mesh;
	box(mesh, 0, 1);
	for (const CByteBuilder& buffer : buffers)
		mesh.append(chunk(15, buffer).bytes());
	payload.append(chunk(14, mesh).bytes());
	return payload;
}

} // namespace tandril::test

#endif
