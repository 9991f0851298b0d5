// Documents are decoded from memory: a file of another kind is read once, in
// one go, and what loads is the same.
#include "document/CVornDocument.h"
#include "document/CVornScene.h"
#include "format/CMemoryReadFile.h"
#include "format/CVornDeserializer.h"
#include "support/CNullDeviceTest.h"
#include "support/CVornFixtures.h"

#include <IReadFile.h>
#include <ISceneManager.h>
#include <ISceneNode.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using F = CVornFixtures;

namespace
{

//! A file over bytes that counts the reads and seeks asked of it, as the
//! engine's disk and window files would each cost a system call.
class CCountingReadFile : public io::IReadFile
{
public:
	explicit CCountingReadFile(const std::vector<u8>& bytes)
		: Bytes(bytes), Name("folder/document.vorn")
	{
	}
	s32 read(void* buffer, u32 sizeToRead) override
	{
		++Reads;
		const long count = std::min<long>(long(sizeToRead), long(Bytes.size()) - Position);
		if (count <= 0)
			return 0;
		std::memcpy(buffer, Bytes.data() + Position, size_t(count));
		Position += count;
		return s32(count);
	}
	bool seek(long finalPos, bool relativeMovement) override
	{
		++Seeks;
		const long target = relativeMovement ? Position + finalPos : finalPos;
		if (target < 0 || target > long(Bytes.size()))
			return false;
		Position = target;
		return true;
	}
	long getSize() const override { return ClaimedSize >= 0 ? ClaimedSize : long(Bytes.size()); }
	long getPos() const override { return Position; }
	const io::path& getFileName() const override { return Name; }

	std::vector<u8> Bytes;
	io::path Name;
	long Position = 0;
	long ClaimedSize = -1;
	int Reads = 0;
	int Seeks = 0;
};

std::vector<u8> threeNodeDocument()
{
	const F::Bytes nodes = F::join({
		F::node("fcam", 1, "eye", {0, 0, -5}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, true)),
		F::node("fmsh", 2, "wall", {1, 2, 3}, {}, {1, 1, 1}, true, 0, F::meshPayload({F::quad(1, 0, "")})),
		F::node("fmsh", 3, "floor", {4, 5, 6}, {}, {1, 1, 1}, false, 0, F::meshPayload({F::quad(2, 0, "")})),
	});
	return F::document(0, F::settings("Memory"), {F::scene3D("Hall", 0xFF102030, {}, {}, F::root(nodes))},
		"print(1);");
}

//! Node names with their positions, depth first.
std::string describe(scene::ISceneNode* node)
{
	std::string text = node->getName();
	const core::vector3df p = node->getPosition();
	text += "@" + std::to_string(p.X) + "," + std::to_string(p.Y) + "," + std::to_string(p.Z) + ";";
	for (scene::ISceneNode* child : node->getChildren())
		text += describe(child);
	return text;
}

class DocumentFromMemoryTest : public CNullDeviceTest
{
protected:
	std::string loadAndDescribe(io::IReadFile* file)
	{
		CVornDocument* document = new CVornDocument(Device, nullptr);
		EXPECT_EQ(document->load(file), CVornDocument::ELR_LOADED);
		std::string text = document->getGlobalScript().c_str();
		for (s32 i = 0; i < document->getSceneCount(); ++i)
			text += "|" + std::string(document->getScene(i)->getName().c_str()) + ":"
				+ describe(document->getScene(i)->getSceneManager()->getRootSceneNode());
		EXPECT_EQ(document->getDamageCount(), 0u);
		document->drop();
		return text;
	}
};

TEST_F(DocumentFromMemoryTest, AnotherKindOfFileIsReadOnceAndLoadsTheSame)
{
	const std::vector<u8> bytes = threeNodeDocument();
	CCountingReadFile* counted = new CCountingReadFile(bytes);
	const std::string fromCounted = loadAndDescribe(counted);
	EXPECT_EQ(counted->Reads, 1) << "the whole document in one read";
	EXPECT_LE(counted->Seeks, 2) << "to the start and back";
	counted->drop();

	CMemoryReadFile* memory = new CMemoryReadFile(bytes, "archive");
	EXPECT_EQ(loadAndDescribe(memory), fromCounted);
	memory->drop();
	EXPECT_NE(fromCounted.find("wall@1.000000,2.000000,3.000000;"), std::string::npos) << fromCounted;
	EXPECT_NE(fromCounted.find("print(1);|Hall:"), std::string::npos) << fromCounted;
}

TEST_F(DocumentFromMemoryTest, TheCopyKeepsThePositionAndTheName)
{
	CCountingReadFile* counted = new CCountingReadFile(threeNodeDocument());
	counted->seek(8, false);
	CVornDeserializer* reader = new CVornDeserializer(counted, nullptr, nullptr);
	EXPECT_EQ(reader->getFile()->getPos(), 8);
	EXPECT_EQ(counted->getPos(), 8);
	EXPECT_STREQ(reader->getFile()->getFileName().c_str(), "folder/document.vorn");
	// The copy holds the document from its first byte.
	reader->rewind();
	c8 version[4];
	EXPECT_TRUE(reader->readHeader(version));
	EXPECT_EQ(reader->readChunkHeader(), 1);
	reader->drop();
	counted->drop();
}

TEST_F(DocumentFromMemoryTest, ReadWholeCopiesEveryByteOrNothing)
{
	const std::vector<u8> bytes = threeNodeDocument();
	CCountingReadFile* counted = new CCountingReadFile(bytes);
	CMemoryReadFile* copy = CMemoryReadFile::readWhole(counted);
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->getBytes(), bytes);
	EXPECT_EQ(copy->getPos(), 0);
	copy->drop();
	EXPECT_EQ(CMemoryReadFile::readWhole(nullptr), nullptr);
	// A file that delivers less than its size is not copied.
	counted->ClaimedSize = long(bytes.size()) + 10;
	counted->Position = 0;
	EXPECT_EQ(CMemoryReadFile::readWhole(counted), nullptr);
	counted->drop();
}

} // namespace
