/*
 * Tests CCarveServices and the process-wide pointer that getServices returns. The first test
 * creates and drops instances to show that the newest live object is the one returned. It also
 * shows that dropping that object clears the pointer even while an older one lives. The second
 * test gives a services object a null-driver device and a null sound engine. It checks the
 * references taken and released, the pointers handed back, and the physics and script engines
 * created. CNoControl does nothing and serves only as a pointer to store.
 */
#include "physics/IPhysicsSimulation.h"
#include "script/IScriptEngine.h"
#include "script/ITDControlInterface.h"
#include "services/CCarveServices.h"
#include "support/CNullDeviceTest.h"

#include <audrel/audrel.h>
#include <irrlicht.h>

#include <gtest/gtest.h>

using namespace irr;
using tandril::carve::CCarveServices;
using tandril::carve::getServices;

namespace
{

class CNoControl : public tandril::ITDControlInterface
{
public:
	void switchToScene(const c8*) override {}
	void setActiveCamera(scene::ICameraSceneNode*) override {}
	tandril::ITDVariable* getVariable(const c8*, bool) override { return nullptr; }
};

class ServicesTest : public tandril::test::CNullDeviceTest
{
};

TEST_F(ServicesTest, TheNewestObjectIsTheProcessWideOneUntilItGoes)
{
	// The test needs no services object to be alive when it starts.
	EXPECT_EQ(getServices(), nullptr);
	CCarveServices* first = new CCarveServices(nullptr, nullptr);
	EXPECT_EQ(getServices(), first);
	CCarveServices* second = new CCarveServices(nullptr, nullptr);
	EXPECT_EQ(getServices(), second);
	// An older object going leaves the newer one in place.
	first->drop();
	EXPECT_EQ(getServices(), second);
	second->drop();
	EXPECT_EQ(getServices(), nullptr);

	// The newer one going first never leaves the pointer behind it.
	first = new CCarveServices(nullptr, nullptr);
	second = new CCarveServices(nullptr, nullptr);
	second->drop();
	EXPECT_EQ(getServices(), nullptr);
	first->drop();
	EXPECT_EQ(getServices(), nullptr);
}

TEST_F(ServicesTest, HoldsTheDeviceAndTheSoundEngineAndHandsOutWhatItWasGiven)
{
	audrel::ISoundEngine* engine = audrel::createSoundDevice(audrel::ESOD_NULL, 0, nullptr, "1.1.3");
	ASSERT_NE(engine, nullptr);
	// The counts are taken before construction, so the checks after drop show that the object
	// gives back exactly the references it took.
	const s32 deviceCount = Device->getReferenceCount();
	const int engineCount = engine->getReferenceCount();
	CCarveServices* services = new CCarveServices(Device, engine);
	EXPECT_EQ(Device->getReferenceCount(), deviceCount + 1);
	EXPECT_EQ(engine->getReferenceCount(), engineCount + 1);
	EXPECT_EQ(services->getDevice(), Device);
	EXPECT_EQ(services->getSoundEngine(), engine);
	EXPECT_EQ(services->getDocument(), nullptr);
	EXPECT_EQ(services->getControlInterface(), nullptr);

	CNoControl control;
	services->setControlInterface(&control);
	EXPECT_EQ(getServices()->getControlInterface(), &control);
	tandril::CVornDocument* document = reinterpret_cast<tandril::CVornDocument*>(&control);
	services->setDocument(document);
	EXPECT_EQ(services->getDocument(), document);

	// With true no simulation is made here. With false each call gives a new one that the caller
	// owns with a single reference.
	EXPECT_EQ(services->createPhysicsSimulation(true), nullptr);
	{
		tandril::IPhysicsSimulation* first = services->createPhysicsSimulation(false);
		tandril::IPhysicsSimulation* second = services->createPhysicsSimulation(false);
		ASSERT_NE(first, nullptr);
		ASSERT_NE(second, nullptr);
		EXPECT_NE(first, second);
		EXPECT_EQ(first->getReferenceCount(), 1);
		first->drop();
		second->drop();
	}

	// Each call makes a new engine of the caller's, for this device.
	{
		tandril::IScriptEngine* first = services->createScriptEngine(true, true);
		tandril::IScriptEngine* second = services->createScriptEngine(false, false);
		ASSERT_NE(first, nullptr);
		ASSERT_NE(second, nullptr);
		EXPECT_NE(first, second);
		EXPECT_EQ(first->getDevice(), Device);
		EXPECT_EQ(first->getReferenceCount(), 1);
		// The first engine, made with both flags true, has the vector3d class and the tdb natives,
		// so this script runs.
		EXPECT_TRUE(first->executeScript("local v = vector3d(1, 2, 3); tdbGetRootSceneNode();"));
		// Without the script API there is neither the vector class nor the natives.
		second->setSceneManager(nullptr);
		EXPECT_FALSE(second->executeScript("local v = vector3d(1, 2, 3);"));
		first->drop();
		second->drop();
	}
	// The two reserved entries answer null for these arguments.
	EXPECT_EQ(services->reservedA(1, 2, 3, 4, 5, 6), nullptr);
	EXPECT_EQ(services->reservedB(1, 2, 3, 4, 5, 6), nullptr);

	// Dropping the services releases the device and the sound engine, so both counts return to
	// where they were. The test then drops the engine it created.
	services->drop();
	EXPECT_EQ(Device->getReferenceCount(), deviceCount);
	EXPECT_EQ(engine->getReferenceCount(), engineCount);
	engine->drop();
}

} // namespace
