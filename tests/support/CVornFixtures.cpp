/*
 * Builds byte images of vorn documents and related files for tests. chunk() frames any payload
 * with a tag and its size. The other builders nest such chunks: nodes, materials and mesh buffers
 * go into payloads and scene graphs, and scenes and settings go into document(), which adds the
 * header and the embedded-file chunk. Minimal TGA and WAV files are made as well, along with ELF-
 * and PE-shaped program images that carry the player marker at a fixed offset.
 */
#include "support/CVornFixtures.h"

#include "player/SPlayerMarker.h"

#include <algorithm>
#include <iterator>

namespace tandril::test
{

using Bytes = CVornFixtures::Bytes;

Bytes CVornFixtures::chunk(std::uint16_t tag, const Bytes& payload)
{
	CByteBuilder out;
	out.chunkHeader(tag, std::int32_t(payload.size())).append(payload);
	return out.bytes();
}

Bytes CVornFixtures::join(const std::vector<Bytes>& parts)
{
	Bytes all;
	for (const Bytes& part : parts)
		all.insert(all.end(), part.begin(), part.end());
	return all;
}

CByteBuilder& CVornFixtures::vector3(CByteBuilder& out, const SVec3& value)
{
	return out.f32(value.X).f32(value.Y).f32(value.Z);
}

CByteBuilder& CVornFixtures::box(CByteBuilder& out, const SVec3& min, const SVec3& max)
{
	vector3(out, min);
	return vector3(out, max);
}

Bytes CVornFixtures::node(const std::string& type, std::int32_t id, const std::string& name, const SVec3& position,
	const SVec3& rotation, const SVec3& scale, bool visible, std::int32_t culling, const Bytes& children)
{
	CByteBuilder out;
	// Only the first four characters of type are written, as raw text.
	out.text(type.substr(0, 4)).s32(id).string(name);
	vector3(out, position);
	vector3(out, rotation);
	vector3(out, scale);
	// Children are appended, already framed as chunks, after the culling value inside this node's
	// tag-9 chunk.
	out.u8(visible ? 1 : 0).s32(culling).append(children);
	return chunk(9, out.bytes());
}

Bytes CVornFixtures::root(const Bytes& children, float ambient)
{
	CByteBuilder light;
	// The ambient level fills the three colour components and the fourth is 1, so a level of 0.5
	// writes 0.5, 0.5, 0.5, 1.
	light.f32(ambient).f32(ambient).f32(ambient).f32(1.f);
	return node("unkn", -1, "root", {}, {}, {1, 1, 1}, true, 0, join({chunk(10, light.bytes()), children}));
}

Bytes CVornFixtures::material(const std::string& texture, bool lighting)
{
	CByteBuilder out;
	out.s32(0)                  // solid
		.s32(std::int32_t(0xFFFFFFFF)).s32(std::int32_t(0xFFFFFFFF)).s32(0).s32(std::int32_t(0xFFFFFFFF))
		.f32(0.f).f32(0.f).f32(0.f)
		.u8(0).u8(1).u8(lighting ? 1 : 0).u8(1) // wireframe, gouraud, lighting, z-write
		.u8(1)                                   // z-buffer: less-equal
		.u8(1).u8(0).u8(0).u8(0);                // back-face, front-face, fog, normalise
	// Four texture layers follow; only the first carries the texture name, and the rest get an
	// empty string with the same trailing bytes.
	for (int layer = 0; layer < 4; ++layer)
		out.string(layer == 0 ? texture : "").u8(0).u8(0).u8(0).u16(0);
	return chunk(11, out.bytes());
}

Bytes CVornFixtures::meshBuffer(const std::vector<SVertex>& vertices, const std::vector<std::uint16_t>& indices,
	const Bytes& material)
{
	// The bounding box starts inverted and closes in on the vertex positions; with no vertices it
	// is written still inverted, with min at 1e30 and max at -1e30.
	SVec3 min{1e30f, 1e30f, 1e30f}, max{-1e30f, -1e30f, -1e30f};
	CByteBuilder vertexBytes;
	for (const SVertex& v : vertices)
	{
		min = {std::min(min.X, v.Pos.X), std::min(min.Y, v.Pos.Y), std::min(min.Z, v.Pos.Z)};
		max = {std::max(max.X, v.Pos.X), std::max(max.Y, v.Pos.Y), std::max(max.Z, v.Pos.Z)};
		vector3(vertexBytes, v.Pos);
		vector3(vertexBytes, v.Normal);
		// Each vertex takes 36 bytes: position and normal as three floats each, the colour as four
		// bytes, then U and V.
		vertexBytes.s32(std::int32_t(v.Color)).f32(v.U).f32(v.V);
	}
	CByteBuilder indexBytes;
	for (std::uint16_t index : indices)
		indexBytes.u16(index);
	CByteBuilder out;
	box(out, min, max);
	return chunk(15, join({out.bytes(), material, chunk(16, indexBytes.bytes()), chunk(17, vertexBytes.bytes())}));
}

Bytes CVornFixtures::meshPayload(const std::vector<Bytes>& buffers, bool collision, const SVec3& min, const SVec3& max)
{
	CByteBuilder out;
	box(out, min, max);
	out.u8(0).u8(1).u8(collision ? 1 : 0).u8(1); // read-only materials, extra flag, collision, occludes light
	CByteBuilder meshBox;
	// The same box opens the tag-14 mesh chunk, with each buffer appended after it in order; the
	// box written above is a separate copy.
	box(meshBox, min, max);
	Bytes mesh = meshBox.bytes();
	for (const Bytes& buffer : buffers)
		mesh = join({mesh, buffer});
	return chunk(10, join({out.bytes(), chunk(14, mesh)}));
}

Bytes CVornFixtures::cameraPayload(const SVec3& target, bool active, float fovy, float aspect)
{
	CByteBuilder out;
	box(out, {-1, -1, -1}, {1, 1, 1});
	vector3(out, target);
	vector3(out, {0, 1, 0});
	out.f32(fovy).f32(aspect).f32(1.f).f32(3000.f).u8(active ? 1 : 0);
	return chunk(10, out.bytes());
}

Bytes CVornFixtures::quad(float half, float z, const std::string& texture)
{
	// The corners run bottom left, top left, top right, bottom right, with normals toward -Z.
	// Indices 0,1,2 and 0,2,3 make two triangles that cover the quad, and V is 1 along the bottom
	// edge. With half 2, the corners sit at ±2 in X and Y.
	const std::vector<SVertex> corners = {
		{{-half, -half, z}, {0, 0, -1}, 0xFFFFFFFF, 0, 1},
		{{-half, half, z}, {0, 0, -1}, 0xFFFFFFFF, 0, 0},
		{{half, half, z}, {0, 0, -1}, 0xFFFFFFFF, 1, 0},
		{{half, -half, z}, {0, 0, -1}, 0xFFFFFFFF, 1, 1},
	};
	return meshBuffer(corners, {0, 1, 2, 0, 2, 3}, material(texture));
}

Bytes CVornFixtures::scene3D(const std::string& name, std::uint32_t color, const SVec3& cameraPosition,
	const SVec3& cameraTarget, const Bytes& graph)
{
	CByteBuilder header;
	header.string(name).s32(std::int32_t(color));
	CByteBuilder camera;
	vector3(camera, cameraPosition);
	vector3(camera, cameraTarget);
	CByteBuilder stored;
	stored.s32(4).s32(256).s32(1000).f32(0.8f).s32(1).u8(0).u8(1);
	CByteBuilder type;
	type.s32(0);
	// The unframed scene type 0 comes first, where panorama() writes 1 and follows with other
	// chunks; both put the graph last, in chunk 8.
	return chunk(2, join({type.bytes(), chunk(26, header.bytes()), chunk(1007, camera.bytes()), chunk(24, stored.bytes()),
						chunk(8, graph)}));
}

Bytes CVornFixtures::panorama(const std::string& name, std::uint32_t color, const std::string& texture, const Bytes& graph)
{
	CByteBuilder header;
	header.string(name).s32(std::int32_t(color));
	CByteBuilder values;
	values.s32(32).s32(32);
	CByteBuilder more;
	more.s32(1).s32(100).u8(1);
	CByteBuilder textureName;
	textureName.string(texture);
	CByteBuilder type;
	type.s32(1);
	return chunk(2, join({type.bytes(), chunk(26, header.bytes()), chunk(1002, values.bytes()), chunk(1005, more.bytes()),
						chunk(1006, textureName.bytes()), chunk(8, graph)}));
}

Bytes CVornFixtures::settings(const std::string& title)
{
	CByteBuilder out;
	out.s32(1).string(title);
	return chunk(20, out.bytes());
}

Bytes CVornFixtures::embedded(std::int32_t kind, const std::string& name, const Bytes& content)
{
	CByteBuilder out;
	out.s32(kind).string(name).s32(std::int32_t(content.size())).append(content);
	return chunk(13, out.bytes());
}

Bytes CVornFixtures::document(std::int32_t startScene, const Bytes& settings, const std::vector<Bytes>& scenes,
	const std::string& script, const std::vector<Bytes>& embeddedFiles)
{
	CByteBuilder start;
	start.s32(startScene);
	CByteBuilder scriptBytes;
	scriptBytes.s32(0).string(script);
	// Inside chunk 1 the order is the start scene in chunk 1004, then the settings, each scene in
	// the given order, and finally the script in chunk 28 after a 32-bit 0.
	Bytes content = join({chunk(1004, start.bytes()), settings});
	for (const Bytes& scene : scenes)
		content = join({content, scene});
	content = join({content, chunk(28, scriptBytes.bytes())});
	CByteBuilder header;
	header.header("vorn", "0220");
	Bytes files;
	for (const Bytes& file : embeddedFiles)
		files = join({files, file});
	// Embedded files sit in their own chunk 12 after the content chunk, and that chunk is written
	// even when the list is empty.
	return join({header.bytes(), chunk(1, content), chunk(12, files)});
}

Bytes CVornFixtures::tga(std::uint16_t width, std::uint16_t height, std::uint32_t rgb)
{
	CByteBuilder out;
	// Uncompressed true-colour image, origin at the bottom left.
	out.u8(0).u8(0).u8(2).fill(5, 0).u16(0).u16(0).u16(width).u16(height).u8(24).u8(0);
	// The pixel count is taken in 32 bits, so 65535 by 65535 does not overflow. Each pixel writes
	// rgb's low byte first, so 0xRRGGBB goes out as blue, green, red.
	for (std::uint32_t i = 0; i < std::uint32_t(width) * height; ++i)
		out.u8(std::uint8_t(rgb)).u8(std::uint8_t(rgb >> 8)).u8(std::uint8_t(rgb >> 16));
	return out.bytes();
}

Bytes CVornFixtures::wav(std::int32_t sampleRate, std::int32_t frames)
{
	CByteBuilder out;
	// Mono 16-bit PCM at two bytes per frame: 1000 frames make 2000 data bytes and a RIFF size of
	// 2036.
	const std::int32_t dataBytes = frames * 2;
	out.text("RIFF").s32(36 + dataBytes).text("WAVE");
	out.text("fmt ").s32(16).u16(1).u16(1).s32(sampleRate).s32(sampleRate * 2).u16(2).u16(16);
	out.text("data").s32(dataBytes);
	for (std::int32_t i = 0; i < frames; ++i)
		out.u16((i / 20) % 2 ? 0x2000 : 0xE000);
	return out.bytes();
}

Bytes CVornFixtures::playerProgram(std::size_t size)
{
	constexpr size_t Header = 64;
	constexpr size_t SectionEntry = 64;
	// Everything except the 64-byte header and the final 64-byte section entry is filled with
	// 0x7f; size must leave room past offset 400 for the marker.
	Bytes bytes(size, 0x7f);
	std::fill(bytes.begin(), bytes.begin() + Header, 0);
	std::fill(bytes.end() - SectionEntry, bytes.end(), 0);
	// ELF identification: the magic number, 64-bit class, little-endian data, version 1.
	const std::uint8_t ident[] = {0x7f, 'E', 'L', 'F', 2, 1, 1};
	std::copy(std::begin(ident), std::end(ident), bytes.begin());
	auto put = [&](size_t at, std::uint64_t value, size_t width) {
		for (size_t i = 0; i < width; ++i)
			bytes[at + i] = std::uint8_t(value >> (8 * i));
	};
	// The section table offset points at the last 64 bytes, and the header size, an entry size of
	// 64 and a count of one go at their fixed ELF offsets, little-endian through put.
	put(0x28, size - SectionEntry, 8); // where the section table starts
	put(0x34, Header, 2);
	put(0x3A, SectionEntry, 2);
	put(0x3C, 1, 2); // one section, the empty one
	const std::string marker = SPlayerMarker::Text;
	std::copy(marker.begin(), marker.end(), bytes.begin() + 400);
	return bytes;
}

Bytes CVornFixtures::peProgram(const SPeProgram& program, std::size_t size)
{
	// Headers are written into at least 0x200 bytes and the buffer is cut to size at the end, so a
	// smaller size keeps only a prefix of them. put also clips writes to the buffer, which covers
	// a string-table size placed past its end.
	Bytes bytes(std::max<std::size_t>(size, 0x200), 0);
	auto put = [&](size_t at, std::uint64_t value, size_t width)
	{
		for (size_t i = 0; i < width && at + i < bytes.size(); ++i)
			bytes[at + i] = std::uint8_t(value >> (8 * i));
	};
	// The PE signature sits at 0x40, and the 20-byte file header follows its four bytes, so the
	// optional header starts at 0x58 and the section entries start at 0x148, after its 240 bytes.
	constexpr size_t Pe = 0x40, Optional = Pe + 24, OptionalSize = 240, Sections = Optional + OptionalSize;
	put(0, 0x5A4D, 2); // "MZ"
	put(0x3C, Pe, 4);
	put(Pe, 0x4550, 4); // "PE\0\0"
	put(Pe + 4, program.Machine, 2);
	put(Pe + 6, program.Sections.size(), 2);
	put(Pe + 12, program.SymbolTable, 4);
	put(Pe + 16, program.SymbolCount, 4);
	put(Pe + 20, OptionalSize, 2);
	put(Pe + 22, 0x22, 2); // an executable image, large addresses
	put(Optional, program.OptionalMagic, 2);
	put(Optional + 60, 0x200, 4); // the headers' size
	put(Optional + 108, 16, 4);   // directories
	// Data directory entries are eight bytes each from Optional + 112, so entry 4 here holds the
	// certificate table's offset and size.
	put(Optional + 112 + 4 * 8, program.CertificateOffset, 4);
	put(Optional + 112 + 4 * 8 + 4, program.CertificateSize, 4);
	// At most four section entries are written, 40 bytes each, named .s0 to .s3, with section i
	// placed at address 0x1000 × (i + 1).
	for (size_t i = 0; i < program.Sections.size() && i < 4; ++i)
	{
		const size_t entry = Sections + i * 40;
		const char name[8] = {'.', 's', char('0' + i)};
		std::copy(std::begin(name), std::end(name), bytes.begin() + long(entry));
		put(entry + 8, program.Sections[i].second, 4);  // size in memory
		put(entry + 12, 0x1000 * (i + 1), 4);           // address in memory
		put(entry + 16, program.Sections[i].second, 4); // size in the file
		put(entry + 20, program.Sections[i].first, 4);  // offset in the file
		put(entry + 36, 0x40000040, 4);                 // initialised data, readable
	}
	if (program.SymbolTable != 0)
		put(size_t(program.SymbolTable) + size_t(program.SymbolCount) * 18, program.StringTableSize, 4);
	bytes.resize(size);
	return bytes;
}

Bytes CVornFixtures::windowsPlayerProgram(std::size_t size)
{
	SPeProgram program;
	// One section runs from 0x200, the end of the headers, to the end of the image; size must
	// exceed 0x200 and leave room for the marker at 600.
	program.Sections = {{0x200, std::uint32_t(size - 0x200)}};
	Bytes bytes = peProgram(program, size);
	const std::string marker = SPlayerMarker::Text;
	std::copy(marker.begin(), marker.end(), bytes.begin() + 600);
	return bytes;
}

} // namespace tandril::test
