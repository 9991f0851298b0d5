/*
 * Drives CVornDeserializer through a table of byte inputs, each paired with a file name and a
 * check. The single parameterised test makes a temporary directory and replaces a leading "$DIR"
 * in the name with it. It then runs the case's Prepare, opens the bytes as a read file, optionally
 * wraps them in a limit read file, builds the reader and hands it to Check. A global flag makes
 * every nothrow array allocation fail, and it is set only while Check runs. The cases cover header
 * magic and version ordering, string length bounds, primitive encodings, path resolution, texture
 * and mesh references, chunk framing, and reads past the end.
 */
#include "format/CVornDeserializer.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"
#include "support/CTemporaryDirectory.h"
#include "scene/CVornMeshReader.h"

#include <IFileSystem.h>
#include <IMeshCache.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>
#include <SAnimatedMesh.h>
#include <SMesh.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <vector>

using namespace irr;
using tandril::CVornDeserializer;
using tandril::test::CByteBuilder;

namespace
{

// When set, every nothrow array allocation fails: the string reader's
// no-memory path, without exhausting the machine.
bool FailNothrowArrayNew = false;

} // namespace

// Replaces the global nothrow array allocator for the whole test binary. When the flag is off, it
// forwards to the throwing form and turns any exception into nullptr, as the nothrow form
// requires.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
	if (FailNothrowArrayNew)
		return nullptr;
	try
	{
		return ::operator new[](size);
	}
	catch (...)
	{
		return nullptr;
	}
}

namespace
{

//! What a check sees: the reader over the case's bytes and the null device.
struct SCaseContext
{
	CVornDeserializer& Reader;
	IrrlichtDevice* Device;
	// The temporary directory's path, used by checks that look for files beside the document.
	const std::string& Directory;
};

struct SContainerCase
{
	const char* Name;
	std::vector<u8> Bytes;
	//! The name the document is read from; "$DIR" stands for a fresh directory.
	std::string FileName;
	std::function<void(SCaseContext&)> Check;
	//! Runs before the reader is made, e.g. to put files or meshes in place.
	std::function<void(IrrlichtDevice*, const std::string& directory)> Prepare = nullptr;
	// Makes nothrow array allocation fail during Check only; building the reader is not affected.
	bool FailAllocation = false;
	//! When WindowSize > 0, the reader sees only that part of the bytes,
	//! through a read-file window as the player does.
	long WindowStart = 0;
	long WindowSize = 0;
};

long position(CVornDeserializer& reader)
{
	return reader.getFile()->getPos();
}

// The returned check fills read with '?' first so a header that fails leaves a visible sign. A
// readable header must consume 12 bytes, while a rejected one consumes only the 4 magic bytes.
std::function<void(SCaseContext&)> expectHeader(bool readable, const char* version, bool tooNew)
{
	return [=](SCaseContext& c)
	{
		c8 read[4] = {'?', '?', '?', '?'};
		// The table expects "vorn" and "vorN" to be accepted and "VORN" and "vorx" to be rejected.
		ASSERT_EQ(c.Reader.readHeader(read), readable);
		if (!readable)
		{
			EXPECT_EQ(position(c.Reader), 4) << "nothing is read after a wrong magic";
			return;
		}
		EXPECT_EQ(std::string(read, 4), version);
		// The table expects comparison against "0220" at the first differing character. So "0221",
		// "0300" and "022A" (a letter sorts after a digit) are too new, while "0219" and "021A"
		// are not.
		EXPECT_EQ(CVornDeserializer::isVersionTooNew(read), tooNew);
		EXPECT_EQ(position(c.Reader), 12);
	};
}

//! Reads one string into a target that holds "old" and checks the result and
//! how many bytes were consumed.
std::function<void(SCaseContext&)> expectString(const std::string& expected, long consumed)
{
	return [=](SCaseContext& c)
	{
		core::stringc target = "old";
		// Consumed counts the 4-byte length prefix plus the bytes taken. "ab\0cd" with length 5
		// gives "ab" at offset 9. A length of 104857601, a negative length or a failed allocation
		// leave "old" with only the prefix read.
		c.Reader.readString(target);
		EXPECT_EQ(std::string(target.c_str(), target.size()), expected);
		EXPECT_EQ(position(c.Reader), consumed);
	};
}

std::function<void(SCaseContext&)> expectFilePath(const std::string& expected)
{
	return [=](SCaseContext& c)
	{
		core::stringc target = "old";
		// The table expects a relative path to be joined to the document's directory with forward
		// slashes, so "C:\docs\demo" plus "textures/wall.png" gives "C:/docs/textures/wall.png". A
		// lone "#", like a bare "D:", is treated as relative. An empty string stays empty, and
		// under the name "archive" paths stay as written.
		c.Reader.readFilePath(target);
		EXPECT_STREQ(target.c_str(), expected.c_str());
	};
}

// A length-prefixed string as the reader expects it.
std::vector<u8> stringBytes(const std::string& value)
{
	return CByteBuilder().string(value).bytes();
}

// Writes a 2 by 2 RGB image to path and fails the case if it cannot be written.
void writeTexture(IrrlichtDevice* device, const std::string& path)
{
	video::IVideoDriver* driver = device->getVideoDriver();
	video::IImage* image = driver->createImage(video::ECF_R8G8B8, core::dimension2du(2, 2));
	image->fill(video::SColor(255, 10, 20, 30));
	ASSERT_TRUE(driver->writeImageToFile(image, path.c_str()));
	image->drop();
}

// Registers an empty mesh in the cache under name, then drops both local references once the cache
// holds the animated mesh.
void addMesh(IrrlichtDevice* device, const char* name)
{
	scene::SMesh* mesh = new scene::SMesh();
	scene::SAnimatedMesh* animated = new scene::SAnimatedMesh(mesh);
	mesh->drop();
	device->getSceneManager()->getMeshCache()->addMesh(name, animated);
	animated->drop();
}

const std::vector<SContainerCase>& containerCases()
{
	// Built once and shared by every instantiation of the suite.
	static const std::vector<SContainerCase> cases = {
		// Header and version comparison.
		{"MagicLowerCurrentVersion", CByteBuilder().header("vorn", "0220").bytes(), "archive",
			expectHeader(true, "0220", false)},
		{"MagicUpperOlderVersion", CByteBuilder().header("vorN", "0219").bytes(), "archive",
			expectHeader(true, "0219", false)},
		{"Version0221TooNew", CByteBuilder().header("vorn", "0221").bytes(), "archive",
			expectHeader(true, "0221", true)},
		{"Version0300TooNew", CByteBuilder().header("vorn", "0300").bytes(), "archive",
			expectHeader(true, "0300", true)},
		{"LetterSortsAfterDigit022A", CByteBuilder().header("vorN", "022A").bytes(), "archive",
			expectHeader(true, "022A", true)},
		{"FirstDifferenceSmaller021A", CByteBuilder().header("vorn", "021A").bytes(), "archive",
			expectHeader(true, "021A", false)},
		{"WrongMagicCase", CByteBuilder().header("VORN", "0220").bytes(), "archive", expectHeader(false, "", false)},
		{"WrongMagic", CByteBuilder().header("vorx", "0220").bytes(), "archive", expectHeader(false, "", false)},

		// The string rule.
		{"StringEmpty", CByteBuilder().s32(0).text("zz").bytes(), "archive", expectString("", 4)},
		{"StringStopsAtZeroByte", CByteBuilder().s32(5).text(std::string("ab\0cd", 5)).bytes(), "archive",
			expectString("ab", 9)},
		// The longest length is read; the bytes after the file's end read as
		// zeros, so the text is what the file holds.
		{"StringAtLengthBound", CByteBuilder().s32(104857600).text("abc").bytes(), "archive", expectString("abc", 7)},
		{"StringAboveLengthBound", CByteBuilder().s32(104857601).text("abc").bytes(), "archive",
			expectString("old", 4)},
		{"StringNegativeLength", CByteBuilder().s32(-1).text("abc").bytes(), "archive", expectString("old", 4)},
		{"StringNoMemory", CByteBuilder().s32(3).text("abc").bytes(), "archive", expectString("old", 4), nullptr, true},

		// Primitive encodings.
		{"BoolTwoIsTrue", CByteBuilder().u8(2).u8(0).bytes(), "archive",
			[](SCaseContext& c)
			{
				// Any non-zero byte, here 2, reads as true.
				EXPECT_TRUE(c.Reader.readBool());
				EXPECT_FALSE(c.Reader.readBool());
			}},
		{"QuaternionWFirstIdentity", CByteBuilder().f32(1).f32(0).f32(0).f32(0).bytes(), "archive",
			[](SCaseContext& c)
			{
				// W is stored first, so the bytes 1, 0, 0, 0 give the identity rotation, which
				// leaves a vector unchanged.
				const core::quaternion q = c.Reader.readQuaternion();
				EXPECT_EQ(q.W, 1.0f);
				EXPECT_EQ(q.X, 0.0f);
				EXPECT_EQ(q.Y, 0.0f);
				EXPECT_EQ(q.Z, 0.0f);
				EXPECT_TRUE((q * core::vector3df(1, 2, 3)).equals(core::vector3df(1, 2, 3)));
			}},
		{"EveryEncodingInOrder",
			CByteBuilder()
				.u8(0xFE)
				.u8(0xFF)
				.u8(0xFF)
				.u8(0xFF) // int32 -2
				.f32(1.5f)
				.u8(200)
				.f32(1)
				.f32(2)
				.f32(3)
				.f32(4)
				.f32(5)
				.f32(-1)
				.f32(-2)
				.f32(-3)
				.f32(6)
				.f32(7)
				.f32(8)
				.f32(0)
				.f32(1)
				.f32(2)
				.f32(3)
				.f32(4)
				.f32(5)
				.f32(6)
				.f32(7)
				.f32(8)
				.f32(9)
				.f32(10)
				.f32(11)
				.f32(12)
				.f32(13)
				.f32(14)
				.f32(15)
				.f32(0.25f)
				.f32(0.5f)
				.f32(0.75f)
				.f32(1.0f)
				.text("raw!")
				.bytes(),
			"archive",
			[](SCaseContext& c)
			{
				// The bytes FE FF FF FF read little-endian give -2. The box reads its minimum edge
				// then its maximum, and the matrix reads 16 floats in order with the translation
				// at elements 12 to 14.
				EXPECT_EQ(c.Reader.readInt(), -2);
				EXPECT_EQ(c.Reader.readFloat(), 1.5f);
				EXPECT_EQ(c.Reader.readByte(), 200);
				EXPECT_EQ(c.Reader.readVector2(), core::vector2df(1, 2));
				EXPECT_EQ(c.Reader.readVector3(), core::vector3df(3, 4, 5));
				const core::aabbox3df box = c.Reader.readBox();
				EXPECT_EQ(box.MinEdge, core::vector3df(-1, -2, -3));
				EXPECT_EQ(box.MaxEdge, core::vector3df(6, 7, 8));
				const core::matrix4 matrix = c.Reader.readMatrix();
				for (u32 i = 0; i < 16; ++i)
					EXPECT_EQ(matrix[i], static_cast<f32>(i)) << "element " << i;
				EXPECT_EQ(matrix.getTranslation(), core::vector3df(12, 13, 14));
				const video::SColorf colour = c.Reader.readColorf();
				EXPECT_EQ(colour.r, 0.25f);
				EXPECT_EQ(colour.g, 0.5f);
				EXPECT_EQ(colour.b, 0.75f);
				EXPECT_EQ(colour.a, 1.0f);
				c8 raw[4];
				c.Reader.readBytes(raw, 4);
				EXPECT_EQ(std::string(raw, 4), "raw!");
				EXPECT_TRUE(c.Reader.isAtEnd());
			}},

		// The file path rule.
		{"PathRelativeToDocument", stringBytes("textures/wall.png"), "C:\\docs\\demo",
			expectFilePath("C:/docs/textures/wall.png")},
		{"PathWithHashStaysAsWritten", stringBytes("#wall"), "C:\\docs\\demo", expectFilePath("#wall")},
		{"PathSingleHashIsRelative", stringBytes("#"), "C:\\docs\\demo", expectFilePath("C:/docs/#")},
		{"PathWithDriveLetterStays", stringBytes("D:\\x.png"), "C:\\docs\\demo", expectFilePath("D:\\x.png")},
		{"PathTwoCharactersWithColonIsRelative", stringBytes("D:"), "C:\\docs\\demo", expectFilePath("C:/docs/D:")},
		{"PathEmptyStaysEmpty", stringBytes(""), "C:\\docs\\demo", expectFilePath("")},
		{"PathInArchiveStaysAsWritten", stringBytes("textures/wall.png"), "archive",
			expectFilePath("textures/wall.png")},
		{"PathUnderSlashedName", stringBytes("wall.png"), "/srv/show/demo.vorn", expectFilePath("/srv/show/wall.png")},
		{"PathTooLongLeavesTarget", CByteBuilder().s32(-5).bytes(), "C:\\docs\\demo", expectFilePath("old")},

		// Texture references.
		{"TextureRegisteredFound", stringBytes("#embedded"), "archive",
			[](SCaseContext& c)
			{
				// Found through the driver's texture list, where Prepare added "#embedded".
				video::ITexture* texture = c.Reader.readTextureReference();
				ASSERT_NE(texture, nullptr);
				EXPECT_EQ(texture, c.Device->getVideoDriver()->findTexture("#embedded"));
			},
			[](IrrlichtDevice* device, const std::string&)
			{
				video::IVideoDriver* driver = device->getVideoDriver();
				video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(1, 1));
				driver->addTexture("#embedded", image);
				image->drop();
			}},
		{"TextureLoadedBesideDocument", stringBytes("wall.bmp"), "$DIR/demo.vorn",
			[](SCaseContext& c)
			{
				// The texture is not registered before the read; afterwards it is registered under
				// the path resolved beside the document.
				const io::path resolved = (c.Directory + "/wall.bmp").c_str();
				ASSERT_EQ(c.Device->getVideoDriver()->findTexture(resolved), nullptr);
				video::ITexture* texture = c.Reader.readTextureReference();
				ASSERT_NE(texture, nullptr);
				EXPECT_EQ(c.Device->getVideoDriver()->findTexture(resolved), texture);
			},
			[](IrrlichtDevice* device, const std::string& directory)
			{ writeTexture(device, directory + "/wall.bmp"); }},
		{"TextureEmptyIsNone", stringBytes(""), "archive",
			[](SCaseContext& c) { EXPECT_EQ(c.Reader.readTextureReference(), nullptr); }},
		{"TextureMissingFileIsNone", stringBytes("missing.png"), "$DIR/demo.vorn",
			[](SCaseContext& c) { EXPECT_EQ(c.Reader.readTextureReference(), nullptr); }},

		// Mesh references.
		{"MeshFoundIgnoringCase", stringBytes("#Box.OBJ"), "archive",
			[](SCaseContext& c)
			{
				// "#Box.OBJ" must find the mesh Prepare cached as "#box.obj", so names match
				// regardless of case.
				scene::IAnimatedMesh* mesh = tandril::CVornMeshReader::readMeshReference(&c.Reader);
				ASSERT_NE(mesh, nullptr);
				EXPECT_EQ(mesh, c.Device->getSceneManager()->getMeshCache()->getMeshByIndex(0));
			},
			[](IrrlichtDevice* device, const std::string&) { addMesh(device, "#box.obj"); }},
		{"MeshEmptyIsNone", stringBytes(""), "archive",
			[](SCaseContext& c) { EXPECT_EQ(tandril::CVornMeshReader::readMeshReference(&c.Reader), nullptr); }},
		{"MeshNeverLoadedFromDisk", stringBytes("cube.obj"), "$DIR/demo.vorn",
			[](SCaseContext& c)
			{
				// A mesh file on disk is not loaded: the reference reads as none and the cache
				// stays empty.
				EXPECT_EQ(tandril::CVornMeshReader::readMeshReference(&c.Reader), nullptr);
				EXPECT_EQ(c.Device->getSceneManager()->getMeshCache()->getMeshCount(), 0u);
			},
			[](IrrlichtDevice*, const std::string& directory)
			{ std::ofstream(directory + "/cube.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"; }},

		// Chunk framing and the reading loop.
		{"UnknownTagSkippedInsideKnownChunk",
			CByteBuilder()
				.chunkHeader(1, 6 + 5 + 6 + 4)
				.chunkHeader(9999, 5)
				.text("junk!")
				.chunkHeader(1004, 4)
				.s32(3)
				.chunkHeader(28, 0)
				.bytes(),
			"archive",
			[](SCaseContext& c)
			{
				// A chunk header takes 6 bytes, and the end is the offset after the header plus
				// the length: 6 + 21 = 27. Inside, the unknown tag 9999 is skipped, tag 1004's int
				// is read, and reading stops exactly at 27.
				ASSERT_EQ(c.Reader.readChunkHeader(), 1);
				const s32 end = c.Reader.getChunkEnd();
				EXPECT_EQ(end, 27);
				std::vector<u16> tags;
				s32 startScene = -1;
				while (!c.Reader.isAtEnd() && position(c.Reader) < end)
				{
					const u16 tag = c.Reader.readChunkHeader();
					tags.push_back(tag);
					if (tag == 1004)
						startScene = c.Reader.readInt();
					else
						c.Reader.skipChunk();
				}
				EXPECT_EQ(tags, (std::vector<u16>{9999, 1004}));
				EXPECT_EQ(startScene, 3);
				EXPECT_EQ(position(c.Reader), end);
				EXPECT_EQ(c.Reader.readChunkHeader(), 28) << "the next sibling follows the parent's end";
			}},
		{"UnreadAndRewind", CByteBuilder().chunkHeader(26, 2).u8(7).u8(8).bytes(), "archive",
			[](SCaseContext& c)
			{
				// Unreading returns to the header's start at 0. Skipping moves to the chunk's end
				// at 8, which is the file's end, and rewinding returns to 0.
				ASSERT_EQ(c.Reader.readChunkHeader(), 26);
				c.Reader.unreadChunkHeader();
				EXPECT_EQ(position(c.Reader), 0);
				ASSERT_EQ(c.Reader.readChunkHeader(), 26);
				c.Reader.skipChunk();
				EXPECT_TRUE(c.Reader.isAtEnd());
				c.Reader.rewind();
				EXPECT_EQ(position(c.Reader), 0);
				EXPECT_FALSE(c.Reader.isAtEnd());
			}},
		{"ChunkReachingPastFileEndSkipsToEnd", CByteBuilder().chunkHeader(9999, 1000).text("abc").bytes(), "archive",
			[](SCaseContext& c)
			{
				// A length of 1000 after the 6-byte header gives an end of 1006, far beyond the
				// 9-byte file; skipping still lands at the file's end.
				c.Reader.readChunkHeader();
				EXPECT_EQ(c.Reader.getChunkEnd(), 1006);
				c.Reader.skipChunk();
				EXPECT_TRUE(c.Reader.isAtEnd());
			}},
		// A negative length must not send the loop back to the same header.
		{"NegativeChunkLengthCountsAsEmpty", CByteBuilder().chunkHeader(9999, -6).chunkHeader(9998, 0).bytes(),
			"archive",
			[](SCaseContext& c)
			{
				// Taken at face value, -6 would put the end back at 0, the same header. The reader
				// instead treats the chunk as empty and moves on to offset 6.
				EXPECT_EQ(c.Reader.readChunkHeader(), 9999);
				c.Reader.skipChunk();
				EXPECT_EQ(position(c.Reader), 6);
				EXPECT_EQ(c.Reader.readChunkHeader(), 9998);
			}},
		{"HugeChunkLengthDoesNotWrap", CByteBuilder().u8(0).chunkHeader(9999, 0x7FFFFFFF).bytes(), "archive",
			[](SCaseContext& c)
			{
				// The header starts at offset 1, so its content starts at 7, and 7 + 0x7FFFFFFF
				// would overflow an s32; the end is expected to stop at 0x7FFFFFFF instead.
				c.Reader.readByte();
				c.Reader.readChunkHeader();
				EXPECT_EQ(c.Reader.getChunkEnd(), 0x7FFFFFFF);
			}},

		// Reads past the end of the file.
		{"ReadsPastEndYieldZeros", CByteBuilder().u8(0x01).u8(0x02).bytes(), "archive",
			[](SCaseContext& c)
			{
				// The bytes 01 02 padded with zeros read as 0x0201. Every read after the end
				// yields zero, and a zero chunk header ends at the current offset 2.
				EXPECT_EQ(c.Reader.readInt(), 0x0201);
				EXPECT_TRUE(c.Reader.isAtEnd());
				EXPECT_EQ(c.Reader.readFloat(), 0.0f);
				EXPECT_EQ(c.Reader.readVector3(), core::vector3df(0, 0, 0));
				EXPECT_FALSE(c.Reader.readBool());
				EXPECT_EQ(c.Reader.readChunkHeader(), 0);
				EXPECT_EQ(c.Reader.getChunkEnd(), 2);
				EXPECT_TRUE(c.Reader.isAtEnd());
			}},
		{"RawBytesPastEndZeroFilled", CByteBuilder().u8(0x11).u8(0x22).u8(0x33).bytes(), "archive",
			[](SCaseContext& c)
			{
				u8 buffer[10];
				std::memset(buffer, 0xAA, sizeof(buffer));
				// Eight bytes are asked for but only three exist, so five zeros follow and the
				// last two bytes of the buffer keep 0xAA.
				c.Reader.readBytes(buffer, 8);
				const u8 expected[10] = {0x11, 0x22, 0x33, 0, 0, 0, 0, 0, 0xAA, 0xAA};
				EXPECT_EQ(std::memcmp(buffer, expected, sizeof(buffer)), 0);
			}},
		{"WindowEndsTheFile", CByteBuilder().text("PLAY").u8(0x05).u8(0x06).text("TRAILER").bytes(), "archive",
			[](SCaseContext& c)
			{
				// The window covers offsets 4 and 5, so the reader sees a 2-byte file. Rewinding
				// returns to the window's first byte, not to "PLAY".
				EXPECT_EQ(c.Reader.getFile()->getSize(), 2);
				EXPECT_EQ(c.Reader.readInt(), 0x0605) << "bytes after the window read as zeros";
				EXPECT_TRUE(c.Reader.isAtEnd());
				c.Reader.rewind();
				EXPECT_EQ(c.Reader.readByte(), 0x05);
			},
			nullptr, false, 4, 2},
		{"EmptyFile", {}, "archive",
			[](SCaseContext& c)
			{
				EXPECT_TRUE(c.Reader.isAtEnd());
				c8 version[4] = {'x', 'x', 'x', 'x'};
				// A failed header read leaves the version buffer untouched.
				EXPECT_FALSE(c.Reader.readHeader(version));
				EXPECT_EQ(std::string(version, 4), "xxxx");
				EXPECT_EQ(c.Reader.readInt(), 0);
			}},
	};
	return cases;
}

// Keeps gtest from dumping the case's bytes in failure messages.
void PrintTo(const SContainerCase& testCase, std::ostream* out)
{
	*out << testCase.Name;
}

class ContainerEdgeCasesTest : public tandril::test::CNullDeviceTest,
							   public ::testing::WithParamInterface<SContainerCase>
{
};

TEST_P(ContainerEdgeCasesTest, Reads)
{
	const SContainerCase& testCase = GetParam();
	tandril::test::CTemporaryDirectory directory;
	std::string fileName = testCase.FileName;
	// A prefix test; substr(4) keeps the "/demo.vorn" that follows "$DIR".
	if (fileName.rfind("$DIR", 0) == 0)
		fileName = directory.path() + fileName.substr(4);
	// Prepare runs before the file and reader exist, so textures, meshes and files are in place
	// when the reader is built.
	if (testCase.Prepare)
		testCase.Prepare(Device, directory.path());

	io::IReadFile* file = createReadFile(testCase.Bytes, fileName);
	ASSERT_NE(file, nullptr);
	// The limit read file takes over the whole file, and the test's own reference to it is dropped
	// once the window exists.
	if (testCase.WindowSize > 0)
	{
		io::IReadFile* whole = file;
		file = Device->getFileSystem()->createLimitReadFile(
			fileName.c_str(), whole, testCase.WindowStart, testCase.WindowSize);
		whole->drop();
		ASSERT_NE(file, nullptr);
	}
	CVornDeserializer* reader = new CVornDeserializer(file, Device, nullptr);
	file->drop();

	// The flag is set only after the reader is built, so only allocations made during Check fail.
	FailNothrowArrayNew = testCase.FailAllocation;
	SCaseContext context{*reader, Device, directory.path()};
	testCase.Check(context);
	// Reset before the drop so later work, including later cases, allocates normally.
	FailNothrowArrayNew = false;
	reader->drop();
}

// Each instantiation is named after its case's Name.
INSTANTIATE_TEST_SUITE_P(Table, ContainerEdgeCasesTest, ::testing::ValuesIn(containerCases()),
	[](const ::testing::TestParamInfo<SContainerCase>& info) { return std::string(info.param.Name); });

} // namespace
