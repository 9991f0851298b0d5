// The texture animation: frames on the virtual clock, looping and not, one
// material or all, restart, its payload from hand-assembled bytes, missing
// textures and bad times, attributes and clone.
#include "support/CBehaviourTest.h"
#include "behaviours/CLogRecorder.h"
#include "behaviours/CVornAnimatorAnimateTextures.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornMeshSceneNode.h"
#include "platform/CManualClock.h"
#include "support/CByteBuilder.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using A = CVornAnimatorAnimateTextures;

namespace
{

class AnimateTexturesBehaviourTest : public CBehaviourTest
{
protected:
	// Each texture sits in Textures at the index matching its name, which is the index that shown
	// reports.
	void SetUp() override
	{
		CBehaviourTest::SetUp();
		for (const char* name : {"t0", "t1", "t2"})
			Textures.push_back(Device->getVideoDriver()->addTexture(core::dimension2du(2, 2), name));
	}

	//! The payload's bytes with texture names.
	static CByteBuilder payload(s32 mode, s32 timePerFrame, s32 index, bool loop, const std::vector<std::string>& names)
	{
		CByteBuilder bytes;
		// Field order is mode, time per frame, material index, loop byte, name count, then the
		// names. read checks that readContent consumes every byte, so any mismatch in order or
		// length fails.
		bytes.s32(mode).s32(timePerFrame).s32(index).u8(loop ? 1 : 0).s32(s32(names.size()));
		for (const std::string& name : names)
			bytes.string(name);
		return bytes;
	}

	// The caller owns the returned animator until it passes it to carrier.
	A* read(const CByteBuilder& bytes)
	{
		io::IReadFile* file = createReadFile(bytes.bytes(), "textures");
		CVornDeserializer reader(file, Device, nullptr);
		file->drop();
		A* animation = new A(Manager);
		animation->readContent(&reader);
		EXPECT_TRUE(reader.isAtEnd());
		return animation;
	}

	//! A cube whose three materials show nothing; the first frame starts the scene.
	CVornMeshSceneNode* carrier(A* animation)
	{
		scene::SMesh* mesh = new scene::SMesh();
		for (int i = 0; i < 3; ++i)
		{
			scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
			mesh->addMeshBuffer(buffer);
			buffer->drop();
		}
		// The node is dropped at once because its parent holds it. After addAnimator, the node
		// also owns the animation, so both returned pointers are borrowed until node->remove().
		auto* node = new CVornMeshSceneNode(mesh, Manager->getRootSceneNode(), Manager, -1, {0, 0, 0});
		mesh->drop();
		node->drop();
		node->addAnimator(animation);
		animation->drop();
		frame();
		return node;
	}

	// Only virtual time moves, to 1000 plus the offset, before one frame lets the animator update.
	void at(u32 sinceStart)
	{
		Clock->setTimes(1000 + sinceStart, Clock->getRealTime());
		frame();
	}

	//! The frame index each material shows, -1 for none of ours.
	std::vector<int> shown(scene::ISceneNode* node) const
	{
		std::vector<int> result;
		for (u32 i = 0; i < node->getMaterialCount(); ++i)
		{
			int index = -1;
			// The three textures are distinct, so at most one of them matches a given material.
			for (std::size_t t = 0; t < Textures.size(); ++t)
				if (node->getMaterial(i).TextureLayer[0].Texture == Textures[t])
					index = int(t);
			result.push_back(index);
		}
		return result;
	}

	std::vector<video::ITexture*> Textures;
};

// With 200 ms per frame and three textures, 199 ms still shows frame 0, 200 ms frame 1 and 400 ms
// frame 2. At 600 ms a non-looping animation stays on 2, while a looping one wraps as 600/200 = 3,
// mod 3 = 0. Index 7 is ignored in all-materials mode, and index 3 or -1 changes no material.
TEST_F(AnimateTexturesBehaviourTest, FramesOnTheVirtualClock)
{
	const struct
	{
		const char* Case;
		s32 Mode, Index;
		bool Loop;
		std::vector<int> At[5]; // 0, 199, 200, 400, 600 ms after the start
	} cases[] = {
		{"once, material 1", A::EMM_MATERIAL_WITH_INDEX, 1, false,
			{{-1, 0, -1}, {-1, 0, -1}, {-1, 1, -1}, {-1, 2, -1}, {-1, 2, -1}}},
		{"looping, all", A::EMM_ALL_MATERIALS, 7, true,
			{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}}},
		{"index beyond the materials", A::EMM_MATERIAL_WITH_INDEX, 3, true,
			{{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}}},
		{"negative index", A::EMM_MATERIAL_WITH_INDEX, -1, true,
			{{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}}},
	};
	const u32 times[5] = {0, 199, 200, 400, 600};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Case);
		// Resetting the clock to 1000 before each case lines the at offsets up with the frame that
		// carrier runs.
		Clock->setTimes(1000, Clock->getRealTime());
		A* animation = read(payload(c.Mode, 200, c.Index, c.Loop, {"t0", "t1", "t2"}));
		ASSERT_EQ(animation->getTextures(), Textures);
		scene::ISceneNode* node = carrier(animation);
		for (int i = 0; i < 5; ++i)
		{
			SCOPED_TRACE(times[i]);
			at(times[i]);
			EXPECT_EQ(shown(node), c.At[i]);
		}
		// Removing the node also takes its animator with it, so the next case starts from a clean
		// scene.
		node->remove();
	}
}

TEST_F(AnimateTexturesBehaviourTest, RestartBeginsTheSequenceAgainAtTheCurrentTime)
{
	A* animation = read(payload(A::EMM_ALL_MATERIALS, 100, 0, false, {"t0", "t1", "t2"}));
	// The start time is still 0 before any frame has run.
	EXPECT_EQ(animation->getStartTime(), 0u);
	scene::ISceneNode* node = carrier(animation);
	at(1000);
	// Three frames of 100 ms are over after 1000 ms, so the non-looping animation rests on its
	// last texture.
	EXPECT_EQ(shown(node), (std::vector<int>{2, 2, 2}));
	animation->restart();
	// The virtual clock stands at 2000, so 1050 and 1150 are 50 and 150 ms after the restart,
	// giving frames 0 and 1.
	EXPECT_EQ(animation->getStartTime(), 2000u);
	at(1050);
	EXPECT_EQ(shown(node), (std::vector<int>{0, 0, 0}));
	at(1150);
	EXPECT_EQ(shown(node), (std::vector<int>{1, 1, 1}));
}

TEST_F(AnimateTexturesBehaviourTest, PayloadReadsFieldByFieldAndWritesTheSameBytes)
{
	SVornCreation creation;
	creation.SceneManager = Manager;
	// The defaults are material-index mode, 200 ms, index 0, looping and no textures.
	auto* defaults = dynamic_cast<A*>(A::create(creation));
	ASSERT_NE(defaults, nullptr);
	EXPECT_EQ(defaults->getType(), static_cast<scene::ESCENE_NODE_ANIMATOR_TYPE>(EVBT_ANIMATE_TEXTURES));
	EXPECT_EQ(defaults->getMaterialMode(), A::EMM_MATERIAL_WITH_INDEX);
	EXPECT_EQ(defaults->getTimePerFrame(), 200);
	EXPECT_EQ(defaults->getMaterialIndex(), 0);
	EXPECT_TRUE(defaults->isLooping());
	EXPECT_TRUE(defaults->getTextures().empty());
	defaults->drop();

	const CByteBuilder bytes = payload(A::EMM_ALL_MATERIALS, 150, 4, false, {"t2", "t0"});
	A* animation = read(bytes);
	EXPECT_EQ(animation->getMaterialMode(), A::EMM_ALL_MATERIALS);
	EXPECT_EQ(animation->getTimePerFrame(), 150);
	EXPECT_EQ(animation->getMaterialIndex(), 4);
	EXPECT_FALSE(animation->isLooping());
	// Names resolve in payload order, so t2 comes before t0.
	EXPECT_EQ(animation->getTextures(), (std::vector<video::ITexture*>{Textures[2], Textures[0]}));
	CVornSerializer writer;
	animation->writeContent(&writer);
	EXPECT_EQ(writer.getBuffer(), bytes.bytes());
	// Each texture is held once; reading again replaces them.
	EXPECT_EQ(Textures[2]->getReferenceCount(), 2);
	io::IReadFile* file = createReadFile(payload(1, 200, 0, true, {"t1"}).bytes(), "again");
	CVornDeserializer reader(file, Device, nullptr);
	file->drop();
	animation->readContent(&reader);
	EXPECT_EQ(Textures[2]->getReferenceCount(), 1);
	EXPECT_EQ(Textures[1]->getReferenceCount(), 2);
	animation->drop();
	EXPECT_EQ(Textures[1]->getReferenceCount(), 1);
}

TEST_F(AnimateTexturesBehaviourTest, MissingTexturesAreSkippedAndBadTimesLogged)
{
	CLogRecorder log;
	// The recorder receives log events at warning level only while reading; the receiver is
	// removed right after.
	Device->setEventReceiver(&log);
	Device->getLogger()->setLogLevel(ELL_WARNING);
	A* animation = read(payload(A::EMM_ALL_MATERIALS, 0, 0, true, {"t0", "no such texture", "", "t1"}));
	Device->setEventReceiver(nullptr);
	EXPECT_EQ(animation->getTextures(), (std::vector<video::ITexture*>{Textures[0], Textures[1]}));
	// Both the unknown name and the empty name are skipped, giving a count of 2.
	EXPECT_TRUE(log.contains("2 texture name(s) the document does not hold were skipped"));
	EXPECT_TRUE(log.contains("TimePerFrame 0"));
	scene::ISceneNode* node = carrier(animation);
	at(5000);
	// With time per frame 0, the looping animation shows its first texture.
	EXPECT_EQ(shown(node), (std::vector<int>{0, 0, 0}));
	animation->setLoop(false);
	animation->setTimePerFrame(-50);
	at(5001);
	// Once looping stops and the time per frame is -50, the test expects the last texture, t1.
	EXPECT_EQ(shown(node), (std::vector<int>{1, 1, 1}));

	// Without textures nothing changes.
	A* empty = read(payload(A::EMM_ALL_MATERIALS, 100, 0, true, {"gone"}));
	// The only name does not resolve, so the animator has no textures and the materials keep
	// showing none of ours.
	scene::ISceneNode* bare = carrier(empty);
	at(6000);
	EXPECT_EQ(shown(bare), (std::vector<int>{-1, -1, -1}));
}

TEST_F(AnimateTexturesBehaviourTest, AttributesAndAnIndependentClone)
{
	A* animation = read(payload(A::EMM_MATERIAL_WITH_INDEX, 100, 2, false, {"t0", "t1"}));
	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	animation->serializeAttributes(attributes);
	EXPECT_EQ(core::stringc(attributes->getAttributeAsEnumeration("Change which material")), "Change material with index");
	EXPECT_EQ(attributes->getAttributeAsInt("TimePerFrame"), 100);
	EXPECT_EQ(attributes->getAttributeAsInt("Material Index to change"), 2);
	EXPECT_FALSE(attributes->existsAttribute("Loop"));
	// Six attributes: three settings, one per texture, and a trailing empty Texture slot. Loop is
	// expected to be absent.
	ASSERT_EQ(attributes->getAttributeCount(), 6u);
	EXPECT_EQ(attributes->getAttributeAsTexture(3), Textures[0]);
	EXPECT_EQ(attributes->getAttributeAsTexture(4), Textures[1]);
	EXPECT_EQ(attributes->getAttributeAsTexture(5), nullptr);
	EXPECT_STREQ(attributes->getAttributeName(5), "Texture");

	// The clone is taken before the original is changed, so the later checks show that it holds
	// its own settings and texture list.
	auto* clone = static_cast<A*>(animation->createClone(nullptr));
	attributes->clear();
	attributes->addEnum("Change which material", "Change all materials of node", nullptr);
	attributes->addTexture("Texture", Textures[2]);
	attributes->addTexture("Texture", nullptr);
	// The null texture slot is skipped, leaving only t2.
	animation->deserializeAttributes(attributes);
	attributes->drop();
	EXPECT_EQ(animation->getMaterialMode(), A::EMM_ALL_MATERIALS);
	EXPECT_EQ(animation->getTextures(), (std::vector<video::ITexture*>{Textures[2]}));
	// The clone keeps what the original had.
	EXPECT_EQ(clone->getMaterialMode(), A::EMM_MATERIAL_WITH_INDEX);
	EXPECT_EQ(clone->getMaterialIndex(), 2);
	EXPECT_EQ(clone->getTimePerFrame(), 100);
	EXPECT_FALSE(clone->isLooping());
	EXPECT_EQ(clone->getTextures(), (std::vector<video::ITexture*>{Textures[0], Textures[1]}));
	animation->drop();
	clone->drop();
	// Once the animation and its clone are dropped, each texture is held by the driver alone
	// again.
	for (video::ITexture* texture : Textures)
		EXPECT_EQ(texture->getReferenceCount(), 1);
}

} // namespace
