// The behaviour framework: the factory, cloning, restarting, attribute
// exchange of action lists.
#include "actions/CTDActionHandler.h"
#include "support/CBehaviourTest.h"
#include "support/CCountingAction.h"
#include "behaviours/CVornAnimatorOnClick.h"
#include "behaviours/CVornAnimatorOnCollide.h"
#include "behaviours/CVornAnimatorOnKeyPress.h"
#include "behaviours/CVornAnimatorOnMouseMove.h"
#include "behaviours/CVornAnimatorTimer.h"
#include "behaviours/IVornBehaviour.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "platform/CManualClock.h"
#include "scene/CVornAttributes.h"
#include "scene/CVornSceneManagerExtension.h"
#include "support/CRegisteredTypes.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Test fixture over the shared behaviour scaffolding; tests that loop over several kinds reset Log
// at the start of each pass.
class BehaviourFrameworkTest : public CBehaviourTest
{
protected:
	//! The list of any of the five event behaviours (the enter list of
	//! the mouse-over behaviour).
	static CVornActionListField* listOf(scene::ISceneNodeAnimator* behaviour)
	{
		// Gives one list field per behaviour kind, so tests can treat click, key, timer, proximity
		// and mouse-over alike. The mouse-over kind has two lists and only its enter list is
		// returned. Any other animator yields nullptr, and the callers below dereference the
		// result at once, so they pass only these five kinds.
		if (auto* move = dynamic_cast<CVornAnimatorOnMouseMove*>(behaviour))
			return &move->getEnterAction();
		if (auto* click = dynamic_cast<CVornAnimatorOnClick*>(behaviour))
			return &click->getAction();
		if (auto* key = dynamic_cast<CVornAnimatorOnKeyPress*>(behaviour))
			return &key->getAction();
		if (auto* timer = dynamic_cast<CVornAnimatorTimer*>(behaviour))
			return &timer->getAction();
		if (auto* collide = dynamic_cast<CVornAnimatorOnCollide*>(behaviour))
			return &collide->getAction();
		return nullptr;
	}

	// Records what counting actions do when their list runs; each loop assigns a fresh SActionLog
	// so counts start at zero.
	SActionLog Log;
};

TEST_F(BehaviourFrameworkTest, TheFactoryMakesTheRegisteredBehavioursAndNothingElse)
{
	CTestCursor* cursor = new CTestCursor();
	// Sweeps type numbers 95 to 118: five below and five above the range 100 to 113 that the
	// factory is expected to accept, so both edges of that range are checked.
	for (s32 type = 95; type <= 118; ++type)
	{
		SCOPED_TRACE(type);
		// Seeded with a non-null value that is only compared, never used as an object, so the
		// nullptr check below proves the factory cleared the out-parameter for unknown types
		// instead of leaving it untouched.
		IVornSerializationSupport* payload = reinterpret_cast<IVornSerializationSupport*>(this);
		scene::ISceneNodeAnimator* behaviour = createAnimatorByType(type, Manager, cursor, &payload);
		const bool known = (type >= 100 && type <= 113);
		ASSERT_EQ(behaviour != nullptr, known);
		if (!behaviour)
		{
			EXPECT_EQ(payload, nullptr);
			continue;
		}
		EXPECT_EQ(s32(behaviour->getType()), type);
		// A count of one means the caller holds the only reference; the drop at the end of the
		// pass destroys the behaviour.
		EXPECT_EQ(behaviour->getReferenceCount(), 1);
		// For known types the out-parameter points at the same object, seen through its
		// serialization interface.
		EXPECT_EQ(payload, dynamic_cast<IVornSerializationSupport*>(behaviour));
		EXPECT_NE(dynamic_cast<IVornBehaviour*>(behaviour), nullptr);
		// Only the camera controllers take input through their camera.
		EXPECT_EQ(behaviour->isEventReceiverEnabled(), type == 104 || type == 105);
		if (auto* move = dynamic_cast<CVornAnimatorOnMouseMove*>(behaviour))
			EXPECT_EQ(move->getCursorControl(), cursor);
		behaviour->drop();
	}
	// Only the mouse-over behaviour kept the cursor.
	EXPECT_EQ(cursor->getReferenceCount(), 1);
	cursor->drop();
}

TEST_F(BehaviourFrameworkTest, DefaultsOfTheFactory)
{
	// Fresh behaviours from the factory carry these defaults; the clone test below expects the
	// proximity behaviour's clone to fall back to the same four values.
	auto* click = static_cast<CVornAnimatorOnClick*>(createAnimatorByType(107, Manager, nullptr));
	EXPECT_FALSE(click->getBoundingBoxTestOnly());
	EXPECT_TRUE(click->getNoActionWhenOccluded());
	EXPECT_EQ(click->getAction().get(), nullptr);
	click->drop();
	auto* key = static_cast<CVornAnimatorOnKeyPress*>(createAnimatorByType(112, Manager, nullptr));
	EXPECT_EQ(key->getKeyEvent(), 0);
	EXPECT_EQ(key->getKey(), 65);
	EXPECT_TRUE(key->getOnlyIfCameraActive());
	key->drop();
	auto* timer = static_cast<CVornAnimatorTimer*>(createAnimatorByType(111, Manager, nullptr));
	EXPECT_EQ(timer->getInterval(), 5000);
	timer->drop();
	auto* collide = static_cast<CVornAnimatorOnCollide*>(createAnimatorByType(108, Manager, nullptr));
	EXPECT_EQ(collide->getTriggeredWhen(), 0);
	EXPECT_EQ(collide->getNearToWhat(), 0);
	EXPECT_FLOAT_EQ(collide->getDistance(), 10.f);
	EXPECT_EQ(collide->getNearNodeId(), -1);
	collide->drop();
}

TEST_F(BehaviourFrameworkTest, ClonesHaveTheirOwnListsAndClickAndKeyClonesRegisterAtOnce)
{
	CTestCursor* cursor = new CTestCursor();
	// For each of the five kinds: attach a two-action list, run one frame, clone the node, then
	// check the clone's registration and that its list is a separate copy.
	for (s32 type : {107, 108, 110, 111, 112})
	{
		SCOPED_TRACE(type);
		Log = SActionLog();
		CVornMeshSceneNode* node = addCube("source", {0, 0, 0});
		scene::ISceneNodeAnimator* behaviour = createAnimatorByType(type, Manager, cursor);
		CTDActionHandler* list = countingList(Log, 2);
		listOf(behaviour)->set(list);
		list->drop();
		node->addAnimator(behaviour);
		behaviour->drop();
		// The count after this frame is the baseline the clone is compared against, because click
		// and key behaviours register during it.
		frame();
		const u32 registered = Extension->getEventReceivingAnimatorCount();

		scene::ISceneNode* copy = node->clone();
		ASSERT_NE(copy, nullptr);
		ASSERT_EQ(copy->getAnimators().size(), 1u);
		scene::ISceneNodeAnimator* cloned = *copy->getAnimators().begin();
		EXPECT_EQ(cloned->getType(), behaviour->getType());
		const bool listens = type == 107 || type == 112;
		// Only click (107) and key (112) clones register as soon as they are made; the other three
		// kinds leave the count unchanged.
		EXPECT_EQ(Extension->getEventReceivingAnimatorCount(), registered + (listens ? 1u : 0u));

		CTDActionHandler* own = listOf(cloned)->get();
		ASSERT_NE(own, nullptr);
		EXPECT_NE(own, listOf(behaviour)->get());
		ASSERT_EQ(own->getActionCount(), 2);
		// Removing an action from the clone's list while the source's list still holds two proves
		// the lists are not shared.
		own->removeActionByIndex(0);
		EXPECT_EQ(listOf(behaviour)->get()->getActionCount(), 2);

		// Registered behaviours stay with the extension until they let go.
		for (scene::ISceneNodeAnimator* registeredOne : {behaviour, cloned})
		{
			// Detaching both with setNode(nullptr) brings the count back to zero before the next
			// kind takes its baseline.
			if (auto* click = dynamic_cast<CVornAnimatorOnClick*>(registeredOne))
				click->setNode(nullptr);
			if (auto* key = dynamic_cast<CVornAnimatorOnKeyPress*>(registeredOne))
				key->setNode(nullptr);
		}
		EXPECT_EQ(Extension->getEventReceivingAnimatorCount(), 0u);
		// Removing both nodes leaves the scene empty for the next pass.
		node->remove();
		copy->remove();
	}
	cursor->drop();
}

TEST_F(BehaviourFrameworkTest, ClonesCopyTheSettingsTheirKindCopies)
{
	CTestCursor* cursor = new CTestCursor();
	CVornMeshSceneNode* node = addCube("node", {0, 0, 0});

	// The sources are stack objects; each clone comes back with a reference the test drops itself.
	CVornAnimatorOnClick click(Manager);
	click.setBoundingBoxTestOnly(true);
	click.setNoActionWhenOccluded(false);
	scene::IMetaTriangleSelector* world = Manager->createMetaTriangleSelector();
	click.setWorldTriangleSelector(world);
	world->drop();
	auto* clickClone = static_cast<CVornAnimatorOnClick*>(click.createClone(node, Manager));
	EXPECT_TRUE(clickClone->getBoundingBoxTestOnly());
	EXPECT_FALSE(clickClone->getNoActionWhenOccluded());
	// Both flags are carried over, but the world triangle selector is not.
	EXPECT_EQ(clickClone->getWorldTriangleSelector(), nullptr);
	EXPECT_EQ(clickClone->getNode(), node);
	// A click clone is attached to the node given to createClone and registered at once, so it is
	// detached before its drop.
	EXPECT_TRUE(clickClone->isRegistered());
	clickClone->setNode(nullptr);
	clickClone->drop();

	CVornAnimatorOnMouseMove move(Manager, cursor);
	move.setBoundingBoxTestOnly(true);
	auto* moveClone = static_cast<CVornAnimatorOnMouseMove*>(move.createClone(node, Manager));
	EXPECT_EQ(moveClone->getCursorControl(), cursor);
	EXPECT_TRUE(moveClone->getBoundingBoxTestOnly());
	// The mouse-over clone keeps the cursor and the test flag but does not register.
	EXPECT_FALSE(moveClone->isRegistered());
	moveClone->drop();

	CVornAnimatorOnKeyPress key(Manager);
	key.setKey(32);
	key.setKeyEvent(1);
	key.setOnlyIfCameraActive(false);
	auto* keyClone = static_cast<CVornAnimatorOnKeyPress*>(key.createClone(node, Manager));
	EXPECT_EQ(keyClone->getKey(), 32);
	EXPECT_EQ(keyClone->getKeyEvent(), 1);
	EXPECT_FALSE(keyClone->getOnlyIfCameraActive());
	keyClone->setNode(nullptr);
	keyClone->drop();

	CVornAnimatorTimer timer(Manager);
	timer.setInterval(250);
	// Advancing 777 ms first shows that the clone's last firing time is the clock's current real
	// time, not a value copied from the source.
	advance(777);
	auto* timerClone = static_cast<CVornAnimatorTimer*>(timer.createClone(node, Manager));
	EXPECT_EQ(timerClone->getInterval(), 250);
	EXPECT_EQ(timerClone->getLastFiringTime(), Clock->getRealTime());
	timerClone->drop();

	// The proximity behaviour keeps only its list; its settings start over.
	CVornAnimatorOnCollide collide(Manager);
	// Each setting differs from its default (0, 0, 10, -1), so a clone showing the defaults proves
	// the settings were reset.
	collide.setTriggeredWhen(1);
	collide.setNearToWhat(1);
	collide.setDistance(3);
	collide.setNearNodeId(12);
	auto* collideClone = static_cast<CVornAnimatorOnCollide*>(collide.createClone(node, Manager));
	EXPECT_EQ(collideClone->getTriggeredWhen(), 0);
	EXPECT_EQ(collideClone->getNearToWhat(), 0);
	EXPECT_FLOAT_EQ(collideClone->getDistance(), 10.f);
	EXPECT_EQ(collideClone->getNearNodeId(), -1);
	collideClone->drop();
	cursor->drop();
}

TEST_F(BehaviourFrameworkTest, RestartingEventBehavioursChangesNothing)
{
	CVornMeshSceneNode* node = addCube("node", {0, 0, 0});
	auto* key = static_cast<CVornAnimatorOnKeyPress*>(createAnimatorByType(112, Manager, nullptr));
	auto* timer = static_cast<CVornAnimatorTimer*>(createAnimatorByType(111, Manager, nullptr));
	node->addAnimator(key);
	node->addAnimator(timer);
	// One frame registers the key behaviour before the key press sets its event time. The restart
	// then runs 300 ms later, so a restart that reset either time would change it.
	frame();
	postKey(KEY_KEY_A, true);
	const u32 eventTime = key->getEventTime();
	const u32 firing = timer->getLastFiringTime();
	advance(300);
	for (scene::ISceneNodeAnimator* behaviour : node->getAnimators())
		dynamic_cast<IVornBehaviour*>(behaviour)->restart();
	EXPECT_EQ(key->getEventTime(), eventTime);
	EXPECT_EQ(timer->getLastFiringTime(), firing);
	EXPECT_TRUE(key->isRegistered());
	// Restart leaves the key behaviour registered, so it is detached before the test's own
	// reference is dropped.
	key->setNode(nullptr);
	key->drop();
	timer->drop();
}

TEST_F(BehaviourFrameworkTest, ListAttributesCarryTheListItselfAndIgnoreOtherKinds)
{
	CVornAnimatorTimer timer(Manager);
	CTDActionHandler* first = countingList(Log);
	timer.getAction().set(first);

	io::IAttributes* inner = Device->getFileSystem()->createEmptyAttributes();
	CVornAttributes attributes(inner);
	inner->drop();
	// Serializing through CVornAttributes stores the list under "Action" with the type id 24 the
	// test expects. The value is the list object itself, the same pointer as first.
	timer.serializeAttributes(&attributes);
	EXPECT_EQ(attributes.getAttributeTypeId("Action"), 24);
	EXPECT_EQ(attributes.getAttributeAsRefCountedUserPointer("Action"), first);

	CTDActionHandler* second = countingList(Log, 3);
	attributes.setRefCountedUserPointer("Action", second);
	// Deserializing swaps in the second list; first's count falling back to one shows the timer
	// released its reference.
	timer.deserializeAttributes(&attributes);
	EXPECT_EQ(timer.getAction().get(), second);
	EXPECT_EQ(first->getReferenceCount(), 1);

	// Another kind under the name, or a pointer to something else: ignored.
	attributes.setAttribute("Action", 5);
	timer.deserializeAttributes(&attributes);
	EXPECT_EQ(timer.getAction().get(), second);
	// Manager is reference-counted but not an action list, so it is rejected just like the integer
	// above.
	attributes.setRefCountedUserPointer("Action", Manager);
	timer.deserializeAttributes(&attributes);
	EXPECT_EQ(timer.getAction().get(), second);
	// A plain collection carries no list either way.
	io::IAttributes* plain = Device->getFileSystem()->createEmptyAttributes();
	// A plain IAttributes gets no "Action" entry, and reading from it leaves the current list in
	// place.
	timer.serializeAttributes(plain);
	EXPECT_FALSE(plain->existsAttribute("Action"));
	timer.deserializeAttributes(plain);
	EXPECT_EQ(timer.getAction().get(), second);
	plain->drop();

	first->drop();
	second->drop();
}

TEST_F(BehaviourFrameworkTest, ABehaviourRemovedFromItsNodeStaysAliveWhileRegistered)
{
	CVornMeshSceneNode* node = addCube("node", {0, 0, 0});
	CVornAnimatorOnClick* click = new CVornAnimatorOnClick(Manager);
	node->addAnimator(click);
	frame();
	EXPECT_TRUE(click->isRegistered());
	node->removeAnimator(click);
	// Two references remain after the node lets go: the test's own from new, and the one held
	// while registered, which setNode(nullptr) releases.
	EXPECT_EQ(click->getReferenceCount(), 2);
	click->setNode(nullptr);
	EXPECT_EQ(click->getReferenceCount(), 1);
	click->drop();
	EXPECT_EQ(Extension->getEventReceivingAnimatorCount(), 0u);
}

TEST_F(BehaviourFrameworkTest, AListThatReleasesItsOwnBehaviourWhileRunningIsSafe)
{
	// Each behaviour's list takes the behaviour off its node: the last
	// reference goes while the list runs.
	CVornMeshSceneNode* node = addCube("node", {0, 0, 0});
	// The camera is one unit from the cube, well inside the proximity behaviour's default distance
	// of 10.
	Camera->setPosition({0, 0, -1});
	for (s32 type : {107, 108, 111, 112})
	{
		SCOPED_TRACE(type);
		Log = SActionLog();
		scene::ISceneNodeAnimator* behaviour = createAnimatorByType(type, Manager, nullptr);
		// An interval of 1 ms lets the 5 ms advance below fire the timer in the second frame.
		if (auto* timer = dynamic_cast<CVornAnimatorTimer*>(behaviour))
			timer->setInterval(1);
		CTDActionHandler* list = new CTDActionHandler(nullptr, nullptr);
		// The action unregisters click and key behaviours and then takes the behaviour off its
		// node. Once the test has dropped its own reference, those are the last ones, so the
		// behaviour is destroyed while its own list is running.
		CCountingAction* action = new CCountingAction(Log, [node, behaviour](scene::ISceneNode*) {
			if (auto* click = dynamic_cast<CVornAnimatorOnClick*>(behaviour))
				click->setNode(nullptr);
			if (auto* key = dynamic_cast<CVornAnimatorOnKeyPress*>(behaviour))
				key->setNode(nullptr);
			node->removeAnimator(behaviour);
		});
		list->addAction(action);
		action->drop();
		listOf(behaviour)->set(list);
		list->drop();
		node->addAnimator(behaviour);
		behaviour->drop();
		frame();
		// Every trigger is posted to every kind: a mouse release at the cube's screen point, key A
		// (the factory's default key 65), and elapsed time. Each kind must react to its own
		// trigger only.
		postMouse(EMIE_LMOUSE_LEFT_UP, screenOf({0, 0, 0}));
		postKey(KEY_KEY_A, true);
		advance(5);
		frame();
		// Exactly one logged run shows that the behaviour did not fire again after removing
		// itself.
		EXPECT_EQ(Log.count(), 1u);
		EXPECT_TRUE(node->getAnimators().empty());
		EXPECT_EQ(Extension->getEventReceivingAnimatorCount(), 0u);
	}
}

} // namespace
