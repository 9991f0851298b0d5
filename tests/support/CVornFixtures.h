#ifndef TANDRIL_TESTS_CVORNFIXTURES_H
#define TANDRIL_TESTS_CVORNFIXTURES_H

#include "support/CByteBuilder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tandril::test
{

//! Document pieces assembled by hand from the record tables, byte by byte,
//! independently of the system's own writer. Each returns whole bytes; a
//! chunk's length is the size of the payload given to it.
class CVornFixtures
{
public:
	using Bytes = std::vector<std::uint8_t>;

	struct SVec3
	{
		float X = 0, Y = 0, Z = 0;
	};

	struct SVertex
	{
		SVec3 Pos;
		SVec3 Normal{0, 0, -1};
		std::uint32_t Color = 0xFFFFFFFF;
		float U = 0, V = 0;
	};

	static Bytes chunk(std::uint16_t tag, const Bytes& payload);
	static Bytes join(const std::vector<Bytes>& parts);
	static CByteBuilder& vector3(CByteBuilder& out, const SVec3& value);
	static CByteBuilder& box(CByteBuilder& out, const SVec3& min, const SVec3& max);

	//! A node record's chunk 9: fixed fields, then the children as given.
	static Bytes node(const std::string& type, std::int32_t id, const std::string& name, const SVec3& position,
		const SVec3& rotation, const SVec3& scale, bool visible, std::int32_t culling, const Bytes& children);
	//! A scene graph's root record, with the ambient light in its chunk 10.
	static Bytes root(const Bytes& children, float ambient = 0.f);

	//! A material record (chunk 11) with Irrlicht's defaults, lighting as
	//! given, and a texture name on layer 0.
	static Bytes material(const std::string& texture, bool lighting = false);
	//! A mesh-buffer record (chunk 15) of standard vertices.
	static Bytes meshBuffer(const std::vector<SVertex>& vertices, const std::vector<std::uint16_t>& indices,
		const Bytes& material = {});
	//! A mesh node's (or sky box's) payload chunk 10 with an owned static mesh.
	static Bytes meshPayload(const std::vector<Bytes>& buffers, bool collision = true, const SVec3& min = {-1, -1, -1},
		const SVec3& max = {1, 1, 1});
	//! A camera's payload chunk 10; aspect 0 is automatic.
	static Bytes cameraPayload(const SVec3& target, bool active, float fovy = 1.2566371f, float aspect = 0.f);

	//! A square of side 2 * half facing -z at depth z, as a mesh-buffer record.
	static Bytes quad(float half, float z, const std::string& texture);

	//! A whole 3D scene chunk 2 (type 0) with its name, colour, default camera and graph.
	static Bytes scene3D(const std::string& name, std::uint32_t color, const SVec3& cameraPosition,
		const SVec3& cameraTarget, const Bytes& graph);
	//! A panorama scene chunk 2 (type 1).
	static Bytes panorama(const std::string& name, std::uint32_t color, const std::string& texture, const Bytes& graph);
	//! The settings chunk 20 with a title and no target groups.
	static Bytes settings(const std::string& title);
	//! An embedded file entry (chunk 13).
	static Bytes embedded(std::int32_t kind, const std::string& name, const Bytes& content);
	//! Header, chunk 1 with the start scene, settings, scenes and script, then chunk 12.
	static Bytes document(std::int32_t startScene, const Bytes& settings, const std::vector<Bytes>& scenes,
		const std::string& script = "", const std::vector<Bytes>& embeddedFiles = {});

	//! An uncompressed 24-bit TGA image of one colour (0xRRGGBB).
	static Bytes tga(std::uint16_t width, std::uint16_t height, std::uint32_t rgb);


	//! A mono 16-bit PCM WAV file: a square wave of frames samples.
	static Bytes wav(std::int32_t sampleRate, std::int32_t frames);

	//! A stand-in player program of size bytes (at least 1024): a 64-bit
	//! ELF header whose one empty section ends the file, the player's marker
	//! at byte 400 and padding, which is all publish asks of a player.
	static Bytes playerProgram(std::size_t size);

	//! What a hand-assembled Windows program's headers say.
	struct SPeProgram
	{
		std::uint16_t Machine = 0x8664;
		//! 0x20B: a 64-bit program's optional header.
		std::uint16_t OptionalMagic = 0x20B;
		//! Each section's bytes in the file: offset and size.
		std::vector<std::pair<std::uint32_t, std::uint32_t>> Sections;
		std::uint32_t CertificateOffset = 0, CertificateSize = 0;
		//! The COFF symbol table, followed by a string table of the size given.
		std::uint32_t SymbolTable = 0, SymbolCount = 0, StringTableSize = 0;
	};
	//! A Windows program of size bytes (cut short when smaller than its
	//! headers): 0x200 bytes of headers, the DOS header pointing at
	//! "PE\0\0" at 0x40, the COFF header, a PE32+ optional header with 16
	//! directories and the section table at 0x148 (up to four sections); the
	//! rest of size bytes is padding.
	static Bytes peProgram(const SPeProgram& program, std::size_t size);

	//! A stand-in Windows player of size bytes (at least 1024): a PE program
	//! whose one section runs from 0x200 to its end, holding the player's
	//! marker at byte 600.
	static Bytes windowsPlayerProgram(std::size_t size);
};

} // namespace tandril::test

#endif
