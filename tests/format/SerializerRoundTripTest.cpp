/*
 * Checks the binary writer against its reader, against a byte layout built by hand, and against a
 * writer that streams to a file. writeSample fixes one sequence of calls, and the reader must
 * repeat it in the same order: values are raw bytes without type tags, and only chunks carry an id
 * and a length. The writer reports unbalanced beginChunk/endChunk pairs, and strings longer than
 * the reader accepts, through hasFailed.
 */
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"
#include "support/CTemporaryDirectory.h"

#include <IFileSystem.h>
#include <IVideoDriver.h>
#include <IWriteFile.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace irr;
using tandril::CVornDeserializer;
using tandril::CVornSerializer;
using tandril::test::CByteBuilder;

namespace
{

//! A header, a chunk holding one of every encoding and a nested chunk, and a
//! second top-level chunk.
void writeSample(CVornSerializer& writer, video::ITexture* texture)
{
	writer.writeHeader();
	writer.beginChunk(1);
	writer.writeInt(-7);
	writer.writeFloat(2.5f);
	writer.writeBool(true);
	writer.writeBool(false);
	writer.writeByte(250);
	writer.writeString("caption");
	writer.writeVector2(core::vector2df(1, 2));
	writer.writeVector3(core::vector3df(3, 4, 5));
	writer.writeBox(core::aabbox3df(-1, -2, -3, 1, 2, 3));
	core::matrix4 matrix;
	matrix.setTranslation(core::vector3df(10, 20, 30));
	writer.writeMatrix(matrix);
	writer.writeColorf(video::SColorf(0.1f, 0.2f, 0.3f, 0.4f));
	writer.writeQuaternion(core::quaternion(0.5f, 0.5f, 0.5f, 0.5f));
	writer.writeBytes("\x01\x02\x03", 3);
	writer.writeFilePath("textures/wall.png");
	// writeSample is also called with a null texture, and the writer does not fail on it.
	writer.writeTextureReference(texture);
	// The round-trip test reads this reference back with readString.
	writer.writeMeshReference("#cube");
	// Chunk 1004 is nested inside chunk 1, so chunk 1's length must include this chunk's header
	// and body.
	writer.beginChunk(1004);
	writer.writeInt(2);
	writer.endChunk();
	writer.endChunk();
	writer.beginChunk(23);
	writer.writeInt(0);
	writer.endChunk();
}

class SerializerRoundTripTest : public tandril::test::CNullDeviceTest
{
protected:
	// Registers a 1x1 image as a named texture with the driver; only the image is dropped here,
	// since the texture is kept by the driver.
	video::ITexture* addTexture(const char* name)
	{
		video::IVideoDriver* driver = Device->getVideoDriver();
		video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(1, 1));
		video::ITexture* texture = driver->addTexture(name, image);
		image->drop();
		return texture;
	}
};

TEST_F(SerializerRoundTripTest, EveryEncodingReadsBack)
{
	video::ITexture* texture = addTexture("#wall");
	CVornSerializer* writer = new CVornSerializer();
	writeSample(*writer, texture);
	ASSERT_FALSE(writer->hasFailed());

	io::IReadFile* file = createReadFile(writer->getBuffer());
	writer->drop();
	// The file is dropped right after this, so the reader must hold its own reference to it.
	CVornDeserializer* reader = new CVornDeserializer(file, Device, nullptr);
	file->drop();

	c8 version[4];
	// readHeader fills the four version characters, which isVersionTooNew then judges.
	ASSERT_TRUE(reader->readHeader(version));
	EXPECT_FALSE(CVornDeserializer::isVersionTooNew(version));
	ASSERT_EQ(reader->readChunkHeader(), 1);
	// getChunkEnd, taken right after chunk 1's header, is the file position just past that chunk.
	const s32 end = reader->getChunkEnd();
	EXPECT_EQ(reader->readInt(), -7);
	EXPECT_EQ(reader->readFloat(), 2.5f);
	EXPECT_TRUE(reader->readBool());
	EXPECT_FALSE(reader->readBool());
	EXPECT_EQ(reader->readByte(), 250);
	core::stringc text;
	reader->readString(text);
	EXPECT_STREQ(text.c_str(), "caption");
	EXPECT_EQ(reader->readVector2(), core::vector2df(1, 2));
	EXPECT_EQ(reader->readVector3(), core::vector3df(3, 4, 5));
	const core::aabbox3df box = reader->readBox();
	EXPECT_EQ(box.MinEdge, core::vector3df(-1, -2, -3));
	EXPECT_EQ(box.MaxEdge, core::vector3df(1, 2, 3));
	EXPECT_EQ(reader->readMatrix().getTranslation(), core::vector3df(10, 20, 30));
	const video::SColorf colour = reader->readColorf();
	EXPECT_EQ(colour.b, 0.3f);
	EXPECT_EQ(colour.a, 0.4f);
	EXPECT_EQ(reader->readQuaternion(), core::quaternion(0.5f, 0.5f, 0.5f, 0.5f));
	u8 raw[3];
	reader->readBytes(raw, 3);
	EXPECT_EQ(raw[2], 3);
	reader->readFilePath(text);
	EXPECT_STREQ(text.c_str(), "textures/wall.png");
	EXPECT_EQ(reader->readTextureReference(), texture);
	reader->readString(text);
	EXPECT_STREQ(text.c_str(), "#cube");
	ASSERT_EQ(reader->readChunkHeader(), 1004);
	EXPECT_EQ(reader->readInt(), 2);
	EXPECT_EQ(reader->getFile()->getPos(), end) << "the outer length covers the nested chunk exactly";
	ASSERT_EQ(reader->readChunkHeader(), 23);
	// skipChunk passes chunk 23's body without reading its int, which leaves the reader at the end
	// of the data.
	reader->skipChunk();
	EXPECT_TRUE(reader->isAtEnd());
	reader->drop();
}

// The outer length adds an int (4), the nested chunk's header (6), its string (8) and int (4), a
// bool (1) and a quaternion (16), 39 bytes in all; a chunk's length leaves out its own header.
TEST_F(SerializerRoundTripTest, BytesMatchHandAssembledLayout)
{
	CVornSerializer writer;
	writer.writeHeader();
	writer.beginChunk(2);
	writer.writeInt(1);
	writer.beginChunk(26);
	writer.writeString("Hall");
	// Ints are little-endian: 0xFF102030 is written 30 20 10 FF.
	writer.writeInt(static_cast<s32>(0xFF102030));
	writer.endChunk();
	writer.writeBool(true);
	// The quaternion (0, 0, 0, 1) is written as 1, 0, 0, 0: W first, then X, Y, Z.
	writer.writeQuaternion(core::quaternion(0, 0, 0, 1));
	writer.endChunk();
	ASSERT_FALSE(writer.hasFailed());

	const std::vector<u8> expected = CByteBuilder()
										 .header("vorn", "0220")
										 .chunkHeader(2, 4 + 6 + 8 + 4 + 1 + 16)
										 .s32(1)
										 .chunkHeader(26, 8 + 4)
										 .string("Hall")
										 .u8(0x30)
										 .u8(0x20)
										 .u8(0x10)
										 .u8(0xFF)
										 .u8(1)
										 .f32(1)
										 .f32(0)
										 .f32(0)
										 .f32(0)
										 .bytes();
	EXPECT_EQ(writer.getBuffer(), expected);
}

TEST_F(SerializerRoundTripTest, WriteFileGetsTheSameBytes)
{
	tandril::test::CTemporaryDirectory directory;
	const std::string path = directory.file("sample.vorn");
	io::IWriteFile* file = Device->getFileSystem()->createAndWriteFile(path.c_str());
	ASSERT_NE(file, nullptr);
	CVornSerializer* fileWriter = new CVornSerializer(file);
	file->drop();
	writeSample(*fileWriter, nullptr);
	EXPECT_FALSE(fileWriter->hasFailed());
	// A writer given a file streams into it and leaves its memory buffer empty.
	EXPECT_TRUE(fileWriter->getBuffer().empty());
	fileWriter->drop(); // closes the file

	CVornSerializer memoryWriter;
	writeSample(memoryWriter, nullptr);
	// The file must hold exactly the bytes a memory writer produces for the same calls.
	EXPECT_EQ(tandril::test::CTemporaryDirectory::read(path), memoryWriter.getBuffer());
}

// One table row: a label, the calls to make on a fresh writer, and whether hasFailed should then
// be true.
struct SWriterFailureCase
{
	const char* Name;
	std::function<void(CVornSerializer&)> Write;
	bool Failed;
};

class SerializerFailureTest : public ::testing::TestWithParam<SWriterFailureCase>
{
};

// Lets GoogleTest print a row by its label instead of as raw bytes.
void PrintTo(const SWriterFailureCase& testCase, std::ostream* out)
{
	*out << testCase.Name;
}

TEST_P(SerializerFailureTest, ReportsFailure)
{
	CVornSerializer writer;
	GetParam().Write(writer);
	EXPECT_EQ(writer.hasFailed(), GetParam().Failed);
}

// Calls fail when unbalanced, whether a chunk is still open when hasFailed is asked or one is
// closed twice. Strings fail above 104857600 bytes: that exact length passes, and one byte more
// fails. The last argument names each instance after its row label.
INSTANTIATE_TEST_SUITE_P(Table, SerializerFailureTest,
	::testing::Values(SWriterFailureCase{"Balanced",
						  [](CVornSerializer& w)
						  {
							  w.beginChunk(1);
							  w.beginChunk(2);
							  w.endChunk();
							  w.endChunk();
						  },
						  false},
		SWriterFailureCase{"ChunkLeftOpen",
			[](CVornSerializer& w)
			{
				w.beginChunk(1);
				w.beginChunk(2);
				w.endChunk();
			},
			true},
		SWriterFailureCase{"EndWithoutBegin",
			[](CVornSerializer& w)
			{
				w.beginChunk(1);
				w.endChunk();
				w.endChunk();
			},
			true},
		SWriterFailureCase{"StringAtReaderBound",
			[](CVornSerializer& w) { w.writeString(core::stringc(std::string(104857600, 'x').c_str())); }, false},
		SWriterFailureCase{"StringTheReaderRefuses",
			[](CVornSerializer& w) { w.writeString(core::stringc(std::string(104857601, 'x').c_str())); }, true}),
	[](const ::testing::TestParamInfo<SWriterFailureCase>& info) { return std::string(info.param.Name); });

} // namespace
