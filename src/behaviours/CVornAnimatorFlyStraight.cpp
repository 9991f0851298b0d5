/*
 * Moves a node, or a camera's target, along a straight line from Start to End over TimeForWay
 * virtual milliseconds. derive turns those fields into a unit direction, a length and a speed in
 * units per millisecond. Every path that changes them (both constructors, attribute reading and
 * afterRead) calls derive afterwards. On each pass animateNode places the node, then asks the
 * optional hit test. When the flight ends or a hit is reported, it marks itself finished, queues
 * the node for deletion and removes itself, as its switches allow.
 */
#include "behaviours/CVornAnimatorFlyStraight.h"

#include "behaviours/CVornAnimationDrawing.h"
#include "behaviours/EVornBehaviourType.h"
#include "behaviours/IVornProjectileHitTest.h"
#include "format/CVornDeserializer.h"
#include "format/IVornRecordFields.h"
#include "nodes/EVornNodeType.h"

#include <ICameraSceneNode.h>
#include <ILogger.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

#include <new>
#include <string>

using namespace irr;

namespace tandril
{

CVornAnimatorFlyStraight::CVornAnimatorFlyStraight(scene::ISceneManager* manager)
	: CVornAnimator(manager), StartTime(getVirtualTime(manager))
{
	derive();
}

CVornAnimatorFlyStraight::CVornAnimatorFlyStraight(scene::ISceneManager* manager, const core::vector3df& start,
	const core::vector3df& end, u32 timeForWay, bool loop, u32 startTime)
	: CVornAnimator(manager), Start(start), End(end), TimeForWay(static_cast<s32>(timeForWay)), Loop(loop),
	  StartTime(startTime)
{
	derive();
}

CVornAnimatorFlyStraight::~CVornAnimatorFlyStraight()
{
	if (HitTest)
		HitTest->drop();
}

void CVornAnimatorFlyStraight::derive()
{
	Vector = End - Start;
	WayLength = static_cast<f32>(Vector.getLength());
	Vector.normalize();
	// Units per millisecond. For Start (0,0,0), End (100,100,100) and 10000 ms: length ≈ 173.2,
	// speed ≈ 0.01732. A negative TimeForWay is divided as a large unsigned count, which gives a
	// very small speed.
	Speed = TimeForWay != 0 ? WayLength / static_cast<f32>(static_cast<u32>(TimeForWay)) : 0.f;
}

void CVornAnimatorFlyStraight::animateNode(scene::ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	const u32 way = static_cast<u32>(TimeForWay);
	const u32 elapsed = timeMs - StartTime;
	bool finished = false;
	core::vector3df p = End;
	// A non-looping flight past its time holds End. For a looping flight the modulo wraps elapsed,
	// so 25000 ms into a 10000 ms loop is 5000 ms, halfway along.
	if (way == 0 || (!Loop && elapsed >= way))
		finished = true;
	else
		p = Start + Vector * (Speed * static_cast<f32>(elapsed % way));
	place(node, p);

	// The hit test runs after placing, so it sees the node at this pass's position. It runs even
	// once the flight has finished.
	const bool hit = HitTest && HitTest->testHit(node, SceneManager);
	if (!finished && !hit)
		return;
	// hasFinished reports this. Unless the flyer removes itself, every later pass comes back here
	// and queues the node again.
	Finished = true;
	if (DeletionManager)
		DeletionManager->addToDeletionQueue(node);
	// This may drop the last reference to the flyer, so it comes last.
	if (RemoveWhenFinished)
		node->removeAnimator(this);
}

void CVornAnimatorFlyStraight::place(scene::ISceneNode* node, const core::vector3df& p) const
{
	if (!AnimateCameraTarget)
	{
		node->setPosition(p);
		return;
	}
	const u32 type = static_cast<u32>(node->getType());
	// Both the engine's camera type and the document's camera type count. Any other node is left
	// where it is while AnimateCameraTarget is set.
	if (type == static_cast<u32>(scene::ESNT_CAMERA) || type == EVNT_CAMERA)
		static_cast<scene::ICameraSceneNode*>(node)->setTarget(p);
}

void CVornAnimatorFlyStraight::setProjectileHitTest(IVornProjectileHitTest* hitTest)
{
	// The new test is grabbed before the old one is dropped, so passing the object already held
	// never releases it in between.
	if (hitTest)
		hitTest->grab();
	if (HitTest)
		HitTest->drop();
	HitTest = hitTest;
}

scene::ISceneNodeAnimator* CVornAnimatorFlyStraight::createClone(scene::ISceneNode*, scene::ISceneManager* newManager)
{
	// The clone gets the same flight and switches, but no deletion manager and no hit test; those
	// stay with this flyer.
	CVornAnimatorFlyStraight* clone = new CVornAnimatorFlyStraight(newManager ? newManager : SceneManager, Start, End,
		static_cast<u32>(TimeForWay), Loop, StartTime);
	clone->RemoveWhenFinished = RemoveWhenFinished;
	clone->AnimateCameraTarget = AnimateCameraTarget;
	return clone;
}

scene::ESCENE_NODE_ANIMATOR_TYPE CVornAnimatorFlyStraight::getType() const
{
	return toAnimatorType(EVBT_FLY_STRAIGHT);
}

void CVornAnimatorFlyStraight::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	writeFieldAttributes(out);
}

void CVornAnimatorFlyStraight::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	readFieldAttributes(in);
	derive();
}

void CVornAnimatorFlyStraight::drawAnimation(video::IVideoDriver* driver, scene::ISceneNode*, video::SColor color)
{
	if (!driver)
		return;
	CVornAnimationDrawing::begin(driver);
	driver->draw3DLine(Start, End, color);
}

IReferenceCounted* CVornAnimatorFlyStraight::create(const SVornCreation& creation)
{
	return new (std::nothrow) CVornAnimatorFlyStraight(creation.SceneManager);
}

void CVornAnimatorFlyStraight::describe(IVornRecordFields& f)
{
	Start = f.vector3("Start", Start);
	End = f.vector3("End", End);
	TimeForWay = f.int32("TimeForWay", TimeForWay);
	Loop = f.bool8("Loop", Loop);
}

void CVornAnimatorFlyStraight::afterRead(CVornDeserializer* reader)
{
	derive();
	// A positive time is a normal flight. Zero or negative times are only reported, as a warning
	// through the device's logger when a reader and logger exist. For example, −1 is reported as
	// read as 4294967295 ms.
	if (TimeForWay > 0)
		return;
	IrrlichtDevice* device = reader ? reader->getDevice() : nullptr;
	if (!device || !device->getLogger())
		return;
	const std::string what = TimeForWay == 0
		? "Fly straight behaviour with a TimeForWay of 0: its node is put at the end at once"
		: "Fly straight behaviour with the negative TimeForWay " + std::to_string(TimeForWay) + ": read as " +
			std::to_string(static_cast<u32>(TimeForWay)) + " ms";
	device->getLogger()->log(what.c_str(), ELL_WARNING);
}

} // namespace tandril
