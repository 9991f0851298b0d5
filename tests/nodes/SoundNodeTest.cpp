// 3D sound node: its payload from hand-assembled bytes, the four play modes
// over the sound service on animation times, stopping, clone and properties.
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVorn3DSoundSceneNode.h"
#include "nodes/EVornNodeType.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"

#include <audrel/IPlayingSound.h>
#include <audrel/ISoundEngine.h>
#include <audrel/audrel.h>

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using namespace tandril;
using tandril::test::CByteBuilder;

namespace
{

// Each test gets a sound engine without real output and a registered PCM source named "tone.wav".
// It also gets a node at (5,0,0) under the scene root, set to play that source.
class SoundNodeTest : public tandril::test::CNullDeviceTest
{
protected:
	void SetUp() override
	{
		CNullDeviceTest::SetUp();
		Engine = audrel::createSoundDevice(audrel::ESOD_NULL, 0, nullptr, "1.1.3");
		ASSERT_NE(Engine, nullptr);
		// One second of a quiet tone: long enough never to end by itself here.
		std::vector<s16> pcm(8000, 100);
		// The length is in bytes: 8000 16-bit samples are 16000 bytes. The format is mono at 8000
		// Hz, which makes the one second.
		Engine->addPCMSource(pcm.data(), int(pcm.size() * 2), "tone.wav",
			audrel::SAudioStreamFormat{1, -1, 8000, audrel::ESF_S16});
		Node = new CVorn3DSoundSceneNode(Engine, Device->getSceneManager()->getRootSceneNode(),
			Device->getSceneManager(), 4);
		// The root scene node keeps the remaining reference. That is why TearDown calls remove,
		// which detaches the node and releases it, rather than drop.
		Node->drop();
		Node->SoundFileName = "tone.wav";
		Node->setPosition(core::vector3df(5, 0, 0));
		// This makes the absolute position (5,0,0) valid before the first OnAnimate. The looping
		// test checks that position.
		Node->updateAbsolutePosition();
	}

	void TearDown() override
	{
		if (Node)
			Node->remove();
		if (Engine)
			Engine->drop();
		CNullDeviceTest::TearDown();
	}

	audrel::ISoundEngine* Engine = nullptr;
	CVorn3DSoundSceneNode* Node = nullptr;
};

// The bytes are assembled by hand in the order the reader must consume them. The same buffer is
// then the expected output of writeContent.
TEST_F(SoundNodeTest, ReadsEveryFieldAndWritesTheSameBytes)
{
	CByteBuilder b;
	for (float v : {-1.f, -2.f, -3.f, 1.f, 2.f, 3.f})
		b.f32(v);
	// The order after the six box floats is: file name, min distance, max distance, play mode 1,
	// reserved flag, max interval before min interval, volume, 2D flag. Last comes an s32 that
	// maps to no checked field but must still be consumed for isAtEnd to hold.
	b.string("rain.ogg").f32(50.f).f32(200.f).s32(1).u8(1).s32(3000).s32(500).f32(0.25f).u8(1).s32(0);
	io::IReadFile* file = createReadFile(b.bytes(), "sound");
	CVornDeserializer reader(file, Device, nullptr);
	file->drop();
	// No sound service and no parent: the node exists only to read and write its payload.
	CVorn3DSoundSceneNode* node = new CVorn3DSoundSceneNode(nullptr, 0, Device->getSceneManager(), 1);
	node->readContent(&reader);
	EXPECT_TRUE(reader.isAtEnd());
	EXPECT_EQ(node->Box, core::aabbox3df(-1, -2, -3, 1, 2, 3));
	EXPECT_EQ(node->SoundFileName, "rain.ogg");
	EXPECT_FLOAT_EQ(node->MinDistance, 50.f);
	EXPECT_FLOAT_EQ(node->MaxDistance, 200.f);
	EXPECT_EQ(node->PlayMode, 1);
	EXPECT_TRUE(node->Reserved);
	EXPECT_EQ(node->MaxTimeMsInterval, 3000);
	EXPECT_EQ(node->MinTimeMsInterval, 500);
	EXPECT_FLOAT_EQ(node->Volume, 0.25f);
	EXPECT_TRUE(node->PlayAs2D);
	CVornSerializer writer;
	node->writeContent(&writer);
	// The round trip must be byte-exact, including the trailing zero word.
	EXPECT_EQ(writer.getBuffer(), b.bytes());
	// Without a sound service it never plays.
	node->OnAnimate(10);
	EXPECT_EQ(node->getSound(), nullptr);
	node->drop();
}

// The fixture's node uses the default mode, which the properties test shows as "looping". Its
// first OnAnimate starts one sound carrying the node's volume, distances and position.
TEST_F(SoundNodeTest, LoopingStartsOnceAtTheNodeWithItsSettings)
{
	Node->Volume = 0.5f;
	Node->MinDistance = 20.f;
	Node->MaxDistance = 300.f;
	Node->OnAnimate(0);
	audrel::IPlayingSound* sound = Node->getSound();
	ASSERT_NE(sound, nullptr);
	EXPECT_TRUE(sound->isLooped());
	EXPECT_TRUE(sound->is3D());
	EXPECT_FALSE(sound->getIsPaused());
	EXPECT_FLOAT_EQ(sound->getVolume(), 0.5f);
	EXPECT_FLOAT_EQ(sound->getMinDistance(), 20.f);
	EXPECT_FLOAT_EQ(sound->getMaxDistance(), 300.f);
	EXPECT_FLOAT_EQ(sound->getPosition().X, 5.f);
	Node->setPosition(core::vector3df(0, 7, 0));
	// setPosition alone, with no updateAbsolutePosition, is enough. The same handle is kept and
	// moved to y 7 instead of a new sound being started.
	Node->OnAnimate(16);
	EXPECT_EQ(Node->getSound(), sound);
	EXPECT_FLOAT_EQ(sound->getPosition().Y, 7.f);
}

TEST_F(SoundNodeTest, AFileThatCannotStartStopsLoopingAndPlayOnceButRandomRetries)
{
	const struct
	{
		s32 Mode;
		s32 ModeAfter;
	} cases[] = {{CVorn3DSoundSceneNode::EPM_LOOPING, 0}, {CVorn3DSoundSceneNode::EPM_PLAY_ONCE, 0},
		{CVorn3DSoundSceneNode::EPM_RANDOM, CVorn3DSoundSceneNode::EPM_RANDOM}};
	// "missing.ogg" was never registered, so starting it fails. Looping and play-once then fall
	// back to mode 0, while random keeps its mode and so tries again later.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Mode);
		Node->SoundFileName = "missing.ogg";
		Node->PlayMode = c.Mode;
		Node->OnAnimate(100);
		EXPECT_EQ(Node->getSound(), nullptr);
		EXPECT_EQ(Node->PlayMode, c.ModeAfter);
	}
}

// PlayAs2D makes the sound non-3D, and play-once makes it non-looping. PlayedOnce counts the
// start.
TEST_F(SoundNodeTest, PlayOncePlaysOncePerModeSetting)
{
	Node->PlayMode = CVorn3DSoundSceneNode::EPM_PLAY_ONCE;
	Node->PlayAs2D = true;
	Node->OnAnimate(0);
	audrel::IPlayingSound* sound = Node->getSound();
	ASSERT_NE(sound, nullptr);
	EXPECT_FALSE(sound->isLooped());
	EXPECT_FALSE(sound->is3D());
	EXPECT_EQ(Node->PlayedOnce, 1);
	sound->stop();
	// The ended sound is not replaced: the handle stays and the count stays at 1.
	Node->OnAnimate(2000);
	EXPECT_EQ(Node->getSound(), sound);
	EXPECT_EQ(Node->PlayedOnce, 1);
}

// With both intervals 1000 ms, the wait after an end has no random spread. The end is noticed at
// t+10, so the next start falls at t+1010, with 1 ms of slack allowed.
TEST_F(SoundNodeTest, RandomModeWaitsItsIntervalAfterEachEnd)
{
	Node->PlayMode = CVorn3DSoundSceneNode::EPM_RANDOM;
	Node->MinTimeMsInterval = 1000;
	Node->MaxTimeMsInterval = 1000;
	for (int round = 0; round < 5; ++round)
	{
		SCOPED_TRACE(round);
		// Rounds start at 10000, 20000 and so on. Each start lies past the NextPlayTime the
		// previous round left behind.
		const u32 t = 10000u * u32(round + 1);
		Node->OnAnimate(t);
		ASSERT_NE(Node->getSound(), nullptr);
		EXPECT_FALSE(Node->getSound()->isLooped());
		Node->getSound()->stop(); // ended from outside, as by the sound service
		Node->OnAnimate(t + 10);
		EXPECT_EQ(Node->getSound(), nullptr);
		EXPECT_GE(Node->NextPlayTime, t + 1010);
		EXPECT_LE(Node->NextPlayTime, t + 1011);
		// Nothing starts at exactly NextPlayTime; a sound starts 1 ms later, so the comparison is
		// strict.
		Node->OnAnimate(Node->NextPlayTime);
		EXPECT_EQ(Node->getSound(), nullptr);
		Node->OnAnimate(Node->NextPlayTime + 1);
		EXPECT_NE(Node->getSound(), nullptr);
		Node->getSound()->stop();
		// The node sees the second end here and schedules around t+6000, which is before the next
		// round's t. The next round therefore starts at once.
		Node->OnAnimate(t + 5000);
	}
}

TEST_F(SoundNodeTest, StopEndsTheSoundAndModeAndCloneStartsItsOwn)
{
	Node->OnAnimate(0);
	ASSERT_NE(Node->getSound(), nullptr);
	Node->MaxDistance = 50.f;
	// The clone carries no sound handle. It starts a separate sound on its own first OnAnimate.
	CVorn3DSoundSceneNode* copy = static_cast<CVorn3DSoundSceneNode*>(Node->clone(0, 0));
	EXPECT_EQ(copy->getSound(), nullptr);
	EXPECT_FLOAT_EQ(copy->MaxDistance, -1.f);
	EXPECT_EQ(copy->SoundFileName, "tone.wav");
	copy->OnAnimate(5);
	EXPECT_NE(copy->getSound(), nullptr);
	EXPECT_NE(copy->getSound(), Node->getSound());
	copy->remove(); // held by the parent the clone went to

	// stop ends the sound and sets the mode to 0. Later OnAnimate calls therefore start nothing.
	Node->stop();
	EXPECT_EQ(Node->getSound(), nullptr);
	EXPECT_EQ(Node->PlayMode, 0);
	Node->OnAnimate(10);
	EXPECT_EQ(Node->getSound(), nullptr);
}

TEST_F(SoundNodeTest, PropertiesRestartOnAModeChangeAndSetARadius)
{
	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	Node->serializeAttributes(attributes);
	// Volume is shown as a whole percentage, so 1.0 appears as 100. The interval attributes are
	// absent while the mode is looping.
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("PlayMode"), "looping");
	EXPECT_EQ(attributes->getAttributeAsInt("Volume"), 100);
	EXPECT_EQ(attributes->getAttributeAsString("SoundFileName"), "tone.wav");
	EXPECT_TRUE(attributes->existsAttribute("3DRadius"));
	EXPECT_FALSE(attributes->existsAttribute("MinTimeMsInterval"));

	Node->OnAnimate(0);
	ASSERT_NE(Node->getSound(), nullptr);
	attributes->setAttribute("3DRadius", 50.f);
	attributes->setAttribute("Volume", 250);
	Node->deserializeAttributes(attributes);
	EXPECT_FLOAT_EQ(Node->MaxDistance, 10000000.f);
	// A volume of 250 percent is clamped to 1.0.
	EXPECT_FLOAT_EQ(Node->Volume, 1.f);
	EXPECT_NE(Node->getSound(), nullptr); // nothing that restarts it changed

	attributes->setAttribute("PlayMode", "play_once");
	// Only a play mode change restarts. The running sound is stopped, the new mode is stored and
	// NextPlayTime is reset to 0.
	Node->deserializeAttributes(attributes);
	EXPECT_EQ(Node->getSound(), nullptr);
	EXPECT_EQ(Node->PlayMode, CVorn3DSoundSceneNode::EPM_PLAY_ONCE);
	EXPECT_EQ(Node->NextPlayTime, 0u);
	attributes->drop();
}

} // namespace
