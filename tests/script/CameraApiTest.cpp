// Cameras, screen positions and picking through the script API, against the
// engine's own answers for the current scene.
#include "CScriptApiTest.h"

#include "script/CSquirrelScriptEngine.h"
#include "script/IScriptEngine.h"

#include <irrlicht.h>

using namespace irr;
using tandril::CSquirrelScriptEngine;
using tandril::test::CScriptApiTest;
using tandril::test::SApiCase;

namespace
{

// Holds the first argument of the last capture call.
core::vector3df Captured;
// Native function registered as capture. It reads the first script argument as a 3D vector into
// Captured, drops the parameter list and returns 0, so it gives the script no value.
int capture(SQVM* vm)
{
	CSquirrelScriptEngine* engine = CSquirrelScriptEngine::fromVM(vm);
	io::IAttributes* arguments = engine->getParameters(vm);
	Captured = arguments->getAttributeAsVector3d(0);
	arguments->drop();
	return 0;
}

//! After one drawn frame, when the nodes' world transformations are current.
class CameraApiTest : public CScriptApiTest
{
protected:
	void SetUp() override
	{
		CScriptApiTest::SetUp();
		frame();
	}
};

TEST_P(CameraApiTest, Call)
{
	check(GetParam());
}

// Setting a non-camera node returns null and leaves eye active. Calls with no argument or with two
// are ignored. After switching to Hall, that scene's camera door is reported.
INSTANTIATE_TEST_SUITE_P(ActiveCamera, CameraApiTest,
	::testing::Values(SApiCase{"print(show(tdbGetActiveCamera()));", {"node eye"}},
		SApiCase{"print(show(tdbSetActiveCamera(tdbGetSceneNodeFromName(\"box\"))) + \" \" + show(tdbGetActiveCamera()));",
			{"null node eye"}},
		SApiCase{"tdbSetActiveCamera(); tdbSetActiveCamera(1, 2); print(show(tdbGetActiveCamera()));", {"node eye"}},
		SApiCase{"tdbSwitchToScene(\"Hall\"); print(show(tdbGetActiveCamera()));", {"node door"}}));

// A segment from z -10 to 10 through (1, 2) crosses the quad, one through (5, 5) misses, and one
// ending at z 0 stops short of z 3. A non-node first argument, or six numbers instead of seven,
// gives null.
INSTANTIATE_TEST_SUITE_P(DoesLineCollideWithBoundingBoxOfSceneNode, CameraApiTest,
	// The box's quad spans x 0..2, y 1..3 at z 3 in the world.
	::testing::Values(SApiCase{"local box = tdbGetSceneNodeFromName(\"box\");\n"
							   "print(show(tdbDoesLineCollideWithBoundingBoxOfSceneNode(box, 1, 2, -10, 1, 2, 10)));",
						  {"bool true"}},
		SApiCase{"local box = tdbGetSceneNodeFromName(\"box\");\n"
				 "print(show(tdbDoesLineCollideWithBoundingBoxOfSceneNode(box, 5, 5, -10, 5, 5, 10)));",
			{"bool false"}},
		SApiCase{"local box = tdbGetSceneNodeFromName(\"box\");\n"
				 "print(show(tdbDoesLineCollideWithBoundingBoxOfSceneNode(box, 1, 2, -10, 1, 2, 0)));",
			{"bool false"}},
		SApiCase{"print(show(tdbDoesLineCollideWithBoundingBoxOfSceneNode(0, 1, 2, -10, 1, 2, 10)));", {"null"}},
		SApiCase{"print(show(tdbDoesLineCollideWithBoundingBoxOfSceneNode(tdbGetSceneNodeFromName(\"box\"), 1, 2, -10, 1, 2)));",
			{"null"}}));

// The segment through (1, 2) from z -10 meets the quad at its z of 3, giving (1, 2, 3). Five
// numbers instead of six give null.
INSTANTIATE_TEST_SUITE_P(GetCollisionPointOfWorldWithLine, CameraApiTest,
	::testing::Values(SApiCase{"print(show(tdbGetCollisionPointOfWorldWithLine(1, 2, -10, 1, 2, 10)));", {"vector (1, 2, 3)"}},
		// Faces turned away from the segment let it through.
		SApiCase{"print(show(tdbGetCollisionPointOfWorldWithLine(1, 2, 10, 1, 2, -10)));", {"null"}},
		SApiCase{"print(show(tdbGetCollisionPointOfWorldWithLine(9, 9, -10, 9, 9, 10)));", {"null"}},
		SApiCase{"print(show(tdbGetCollisionPointOfWorldWithLine(1, 2, -10, 1, 2)));", {"null"}}));

// The spare camera is added straight to the current scene manager without being made active, and
// the script finds it by name. The script call makes it the manager's active camera with no frame
// in between.
TEST_F(CScriptApiTest, SetActiveCameraTakesCamerasOfTheCurrentSceneAtOnce)
{
	scene::ISceneManager* manager = Player->getCurrentSceneManager();
	scene::ICameraSceneNode* spare = manager->addCameraSceneNode(nullptr, core::vector3df(0, 5, 0), core::vector3df(), -1, false);
	spare->setName("spare");
	ASSERT_NE(manager->getActiveCamera(), spare);
	EXPECT_EQ(linesOf("tdbSetActiveCamera(tdbGetSceneNodeFromName(\"spare\")); print(show(tdbGetActiveCamera()));"),
		std::vector<std::string>{"node spare"});
	EXPECT_EQ(manager->getActiveCamera(), spare);
}

// tdbGet3DPosFrom2DPos must match the far end of the collision manager's ray through that pixel,
// within 0.001 on each axis. tdbGet2DPosFrom3DPos returns the manager's pixel as a vector with z
// 0. Wrong argument counts give null for both, printed together as nullnull.
TEST_F(CScriptApiTest, ScreenAndWorldPositionsAreTheCollisionManagersAnswers)
{
	Player->getScriptEngine()->registerFunction(capture, "capture");
	scene::ISceneCollisionManager* collision = Player->getCurrentSceneManager()->getSceneCollisionManager();

	// The empty console shows that capture ran and that no script error was logged.
	ASSERT_TRUE(linesOf("capture(tdbGet3DPosFrom2DPos(10, 20));").empty());
	const core::vector3df far = collision->getRayFromScreenCoordinates(core::position2di(10, 20)).end;
	EXPECT_NEAR(Captured.X, far.X, 1e-3f);
	EXPECT_NEAR(Captured.Y, far.Y, 1e-3f);
	EXPECT_NEAR(Captured.Z, far.Z, 1e-3f);

	ASSERT_TRUE(linesOf("capture(tdbGet2DPosFrom3DPos(1, 2, 3));").empty());
	const core::position2di pixel = collision->getScreenCoordinatesFrom3DPosition(core::vector3df(1, 2, 3));
	EXPECT_EQ(Captured, core::vector3df(f32(pixel.X), f32(pixel.Y), 0.f));

	EXPECT_EQ(linesOf("print(show(tdbGet3DPosFrom2DPos(1)) + show(tdbGet2DPosFrom3DPos(1, 2)));"),
		std::vector<std::string>{"nullnull"});
}

} // namespace
