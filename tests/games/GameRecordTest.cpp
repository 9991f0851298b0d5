// Payloads of the game-AI behaviour and the shoot action, assembled byte by
// byte from their field tables, read and written back.
#include "actions/CTDActionHandler.h"
#include "document/RecordBytes.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "games/CTDActionShoot.h"
#include "games/CVornAnimatorGameAI.h"
#include "support/CNullDeviceTest.h"
#include "support/CRegisteredTypes.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

using AI = CVornAnimatorGameAI;

//! A shoot action's record (chunk 30: type, payload); with a shoot-from node
//! when fromId is not -1.
CByteBuilder shootAction(
	s32 bullet, s32 damage, f32 speed, s32 bulletId, f32 range, s32 fromId = -1, bool toCamera = false)
{
	// The builder collects the payload that the chunk wraps; the first integer is the type field
	// that the chunk comment names, and the payload fields follow in order: bullet kind, damage,
	// speed, bullet node id and range.
	CByteBuilder b;
	b.s32(13).s32(bullet).s32(damage).f32(speed).s32(bulletId).f32(range);
	// A 0 flag means there is no shoot-from node and nothing more follows. A 1 flag is followed by
	// the node id, one byte for aiming at the camera target, and the extra rotation. The second
	// test shows that the target and rotation are never written without a node.
	if (fromId == -1)
		b.s32(0);
	else
	{
		b.s32(1).s32(fromId).u8(toCamera ? 1 : 0);
		// The rotation is fixed at (0, 45, 0), which the first test reads back as the additional
		// shoot rotation.
		vector3(b, 0.f, 45.f, 0.f);
	}
	return chunk(30, b);
}

// The fields follow the order that the first test checks them in. The leading 1 reads back as
// EM_STAND_STILL, then come speed 75, activation radius 300, can-fly byte 1, health 60, two tag
// strings, patrol radius 40, turn time 250, the look rotation, and the four animation names.
CByteBuilder aiPayload(const CByteBuilder& attackList)
{
	CByteBuilder b;
	b.s32(1).f32(75.f).f32(300.f).u8(1).s32(60).string("orc ").string(" player").f32(40.f).s32(250);
	vector3(b, 0.f, 90.f, 0.f);
	b.string("idle").string("run").string("death").string("shoot");
	b.s32(0);                               // reserved
	b.s32(1).append(attackList.bytes());    // ActionOnAttack
	b.s32(0);                               // ActionOnActivate
	// A 1 flag followed by an empty list chunk gives a handler with zero actions. A 0 flag, as for
	// ActionOnActivate and ActionOnDie, leaves the getter returning null.
	b.s32(1).append(chunk(29, {}).bytes()); // ActionOnHit, empty
	b.s32(0);                               // ActionOnDie
	return b;
}

// The helpers read a record from bytes and write it back, so each test can compare both directions
// against one byte builder.
class GameRecordTest : public CNullDeviceTest
{
protected:
	template <class T>
	void read(T& record, const CByteBuilder& bytes)
	{
		// The file is dropped as soon as the reader has been built, and readContent still reads
		// through that reader. The reader therefore has to hold the file for as long as it reads.
		io::IReadFile* file = createReadFile(bytes.bytes());
		CVornDeserializer reader(file, Device, nullptr);
		// Without the registered types, the type field of an action chunk could not become an
		// object such as CTDActionShoot, and the dynamic_cast in the first test would get nothing.
		reader.setTypes(&registeredTypes());
		file->drop();
		record.readContent(&reader);
		// Reaching the end proves that every byte of the payload was consumed, so no field was
		// skipped or left over.
		EXPECT_TRUE(reader.isAtEnd());
	}

	template <class T>
	std::vector<u8> written(const T& record)
	{
		CVornSerializer writer;
		record.writeContent(&writer);
		// A failed writer could still return a partial buffer, so the failure flag is checked
		// before the bytes are compared.
		EXPECT_FALSE(writer.hasFailed());
		return writer.getBuffer();
	}
};

TEST_F(GameRecordTest, TheGameAIPayloadReadsFieldByFieldWithItsListsAndWritesBackTheSameBytes)
{
	CByteBuilder actions;
	// Bullet 1 reads back as EB_NODE_CLONE. Shoot-from node 12 with the camera flag set makes the
	// optional tail of the shoot record present.
	actions.append(shootAction(1, 25, 0.5f, 77, 350.f, 12, true).bytes());
	const CByteBuilder bytes = aiPayload(chunk(29, actions));
	AI* ai = new AI(Device->getSceneManager());
	read(*ai, bytes);
	EXPECT_EQ(ai->getMode(), AI::EM_STAND_STILL);
	EXPECT_FLOAT_EQ(ai->getMovementSpeed(), 75.f);
	EXPECT_FLOAT_EQ(ai->getActivationRadius(), 300.f);
	EXPECT_TRUE(ai->getCanFly());
	EXPECT_EQ(ai->getHealth(), 60);
	EXPECT_EQ(ai->getTags(), "orc ");
	// Spaces of a document's text stay.
	EXPECT_EQ(ai->getAttacksActorsWithTags(), " player");
	EXPECT_FLOAT_EQ(ai->getPatrolRadius(), 40.f);
	EXPECT_EQ(ai->getTurnTime(), 250);
	EXPECT_EQ(ai->getAdditionalRotationForLooking(), core::vector3df(0, 90, 0));
	EXPECT_EQ(ai->getAnimationName(AI::EA_STAND), "idle");
	EXPECT_EQ(ai->getAnimationName(AI::EA_WALK), "run");
	EXPECT_EQ(ai->getAnimationName(AI::EA_DIE), "death");
	EXPECT_EQ(ai->getAnimationName(AI::EA_ATTACK), "shoot");
	ASSERT_NE(ai->getActionOnAttack().get(), nullptr);
	EXPECT_EQ(ai->getActionOnActivate().get(), nullptr);
	ASSERT_NE(ai->getActionOnHit().get(), nullptr);
	EXPECT_EQ(ai->getActionOnHit().get()->getActionCount(), 0);
	EXPECT_EQ(ai->getActionOnDie().get(), nullptr);
	// The AI payload holds no 350 of its own; the attack range comes from the shoot action's range
	// in the attack list.
	EXPECT_FLOAT_EQ(ai->getAttackRange(), 350.f);

	auto* shoot = dynamic_cast<CTDActionShoot*>(ai->getActionOnAttack().get()->getAction(0));
	ASSERT_NE(shoot, nullptr);
	EXPECT_EQ(shoot->getBullet(), CTDActionShoot::EB_NODE_CLONE);
	EXPECT_EQ(shoot->getDamage(), 25);
	EXPECT_FLOAT_EQ(shoot->getBulletSpeed(), 0.5f);
	EXPECT_EQ(shoot->getBulletNodeId(), 77);
	EXPECT_EQ(shoot->getShootFromNodeId(), 12);
	EXPECT_TRUE(shoot->getShootToCameraTarget());
	EXPECT_EQ(shoot->getAdditionalShootRotation(), core::vector3df(0, 45, 0));

	// Writing must reproduce the input byte for byte, including the spaces inside the tag strings
	// and the empty hit list.
	EXPECT_EQ(written(*ai), bytes.bytes());
	ai->drop();
}

TEST_F(GameRecordTest, AShootActionWithoutAShootFromNodeStoresNeitherTargetNorRotation)
{
	CByteBuilder list;
	// With fromId left at -1, the record ends in the 0 flag, and bullet node id -1 is stored as it
	// is.
	list.append(shootAction(0, 10, 0.1f, -1, 1000.f).bytes());
	CTDActionHandler* handler = new CTDActionHandler(nullptr, nullptr);
	handler->setTypes(&registeredTypes());
	read(*handler, chunk(29, list));
	ASSERT_EQ(handler->getActionCount(), 1);
	auto* shoot = dynamic_cast<CTDActionShoot*>(handler->getAction(0));
	ASSERT_NE(shoot, nullptr);
	EXPECT_EQ(shoot->getShootFromNodeId(), -1);
	EXPECT_FALSE(shoot->getShootToCameraTarget());
	EXPECT_EQ(shoot->getAdditionalShootRotation(), core::vector3df(0, 0, 0));

	// Settings that need a shoot-from node are dropped without one.
	shoot->setShootToCameraTarget(true);
	// Even though camera targeting was switched on, the written list still matches the input with
	// its 0 flag. The setting is not written while the shoot-from id is -1.
	EXPECT_EQ(written(*handler), chunk(29, list).bytes());
	handler->drop();
}

TEST_F(GameRecordTest, TruncatedPayloadsNeverCrash)
{
	CByteBuilder actions;
	actions.append(shootAction(0, 10, 0.1f, -1, 1000.f, 12).bytes());
	const std::vector<u8> whole = aiPayload(chunk(29, actions)).bytes();
	// Prefixes of 0, 3, 6 and so on bytes up to one below the full size cut the payload inside
	// fields, strings and chunks alike.
	for (size_t size = 0; size < whole.size(); size += 3)
	{
		CByteBuilder part;
		part.append(std::vector<u8>(whole.begin(), whole.begin() + std::ptrdiff_t(size)));
		io::IReadFile* file = createReadFile(part.bytes());
		CVornDeserializer reader(file, Device, nullptr);
		reader.setTypes(&registeredTypes());
		file->drop();
		AI* ai = new AI(Device->getSceneManager());
		// readContent is called directly because the read helper also expects the reader to end
		// exactly, which is not what this test checks. The only requirement is that reading a cut
		// payload returns without crashing.
		ai->readContent(&reader);
		ai->drop();
	}
}

} // namespace
