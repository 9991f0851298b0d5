// The player's own physics functions for scripts: a simulation over the
// scene's collision world, bodies that nodes follow, forces, impulses, ray
// casts, and what they refuse.
#include "CScriptedPlayerFixture.h"

#include <irrlicht.h>

#include <cmath>
#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

using F = CVornFixtures;

// Each test starts the player on the single scene Yard with an empty global script; physics exists
// only after a script calls tdxCreatePhysics.
class PhysicsScriptTest : public CScriptedPlayerFixture
{
protected:
	void SetUp() override
	{
		// A floor of side 100 at height 0 facing up, in the collision world;
		// a crate and a ball (not colliding) above it.
		const std::vector<F::SVertex> floor = {{{-50, 0, -50}, {0, 1, 0}}, {{-50, 0, 50}, {0, 1, 0}},
			{{50, 0, 50}, {0, 1, 0}}, {{50, 0, -50}, {0, 1, 0}}};
		// Indices 0, 1, 2 and 0, 2, 3 split the four corners into two triangles that cover the
		// square.
		const F::Bytes floorMesh = F::meshPayload({F::meshBuffer(floor, {0, 1, 2, 0, 2, 3}, F::material(""))}, true,
			{-50, 0, -50}, {50, 0, 50});
		const F::Bytes small = F::meshPayload({F::quad(1, 0, "")}, false);
		const F::Bytes graph = F::root(F::join({
			F::node("fcam", 1, "eye", {0, 5, -30}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, true)),
			F::node("fmsh", 2, "floor", {}, {}, {1, 1, 1}, true, 0, floorMesh),
			F::node("fmsh", 3, "crate", {0, 10, 0}, {}, {1, 1, 1}, true, 0, small),
			F::node("fmsh", 4, "ball", {20, 10, 0}, {}, {1, 1, 1}, true, 0, small),
		}));
		start(F::document(0, F::settings("Physics"), {F::scene3D("Yard", 0xFF000000, {}, {}, graph)}, ""));
	}

	scene::ISceneNode* node(const char* name)
	{
		return Player->getCurrentSceneManager()->getSceneNodeFromName(name);
	}

	void frames(int count)
	{
		for (int i = 0; i < count; ++i)
			frame();
	}

	// Each run call is a separate script, so every snippet that uses crate starts with this line
	// to define it.
	const std::string Crate = "local crate = tdbGetSceneNodeFromName(\"crate\");\n";
};

// The 2-unit box has a half-height of 1, so resting on the floor at y 0 puts its centre at y 1.
// 240 frames of 16 ms give 3.84 seconds to fall 9 units and settle. Both tdx calls print true on
// success.
TEST_F(PhysicsScriptTest, ADroppedCrateComesToRestOnTheFloorAndItsNodeFollows)
{
	ASSERT_TRUE(run("print(tdxCreatePhysics());\n" + Crate +
		"print(tdxAddPhysicsBody(crate, \"box\", vector3d(2, 2, 2), 1));"));
	EXPECT_EQ(console(), (std::vector<std::string>{"true", "true"}));
	frames(240);
	const core::vector3df at = node("crate")->getPosition();
	EXPECT_NEAR(at.Y, 1.f, 0.05f);
	EXPECT_NEAR(at.X, 0.f, 0.05f);
	clearConsole();
	ASSERT_TRUE(run(Crate + "local v = tdxGetPhysicsVelocity(crate); print(v.y < 0.01 && v.y > -0.01);\n"
		"print(tdxGetPhysicsPosition(crate).y < 1.05);"));
	EXPECT_EQ(console(), (std::vector<std::string>{"true", "true"}));
}

// Here the body kind is given as the number 1. The velocity is read at once, before any frame. The
// crate must then rise more than 0.5 within 10 frames and settle back within 180. The force call
// is checked only for returning true.
TEST_F(PhysicsScriptTest, AnImpulseThrowsABodyUpAndAForceActsForOneStep)
{
	ASSERT_TRUE(run("tdxCreatePhysics();\n" + Crate + "tdxAddPhysicsBody(crate, 1, vector3d(2, 2, 2), 1);"));
	frames(180);
	const f32 resting = node("crate")->getPosition().Y;
	// Mass 8 (a 2-unit box of density 1): an impulse of 80 gives 10 units per second.
	ASSERT_TRUE(run(Crate + "print(tdxApplyPhysicsImpulse(crate, vector3d(0, 80, 0)));\n"
		"print(tdxGetPhysicsVelocity(crate).y);"));
	EXPECT_EQ(console().back(), "10");
	frames(10);
	EXPECT_GT(node("crate")->getPosition().Y, resting + 0.5f);
	frames(180);
	EXPECT_NEAR(node("crate")->getPosition().Y, resting, 0.05f);
	ASSERT_TRUE(run(Crate + "print(tdxApplyPhysicsForce(crate, vector3d(100, 0, 0)));"));
	EXPECT_EQ(console().back(), "true");
}

// The ray from y 20 to -20 at x 3, z 4 meets the floor plane at y 0, giving 3 0 4. At x 80 it
// passes beyond the floor's edge at 50 and gives null.
TEST_F(PhysicsScriptTest, ARayHitsTheFloorAndMissesPastIt)
{
	ASSERT_TRUE(run("tdxCreatePhysics();\n"
					"local p = tdxCastPhysicsRay(vector3d(3, 20, 4), vector3d(3, -20, 4));\n"
					"print(p.x + \" \" + p.y + \" \" + p.z);\n"
					"print(tdxCastPhysicsRay(vector3d(80, 20, 0), vector3d(80, -20, 0)) == null);"));
	EXPECT_EQ(console(), (std::vector<std::string>{"3 0 4", "true"}));
}

// Each round recreates the physics, resets the nodes and records crate y, crate x and ball y for
// 60 frames. The two lists must be exactly equal, with no tolerance.
TEST_F(PhysicsScriptTest, TwoRunsGiveTheSamePositions)
{
	std::vector<f32> heights[2];
	for (int round = 0; round < 2; ++round)
	{
		// Both rounds start well past the clock's start, from the same places.
		frames(5);
		node("crate")->setPosition({0, 10, 0});
		node("ball")->setPosition({20, 10, 0});
		node("crate")->setRotation({0, 0, 0});
		// Absolute positions are brought up to date before the bodies are added, instead of
		// waiting for the next frame.
		node("crate")->updateAbsolutePosition();
		node("ball")->updateAbsolutePosition();
		ASSERT_TRUE(run("tdxCreatePhysics();\n" + Crate +
			"tdxAddPhysicsBody(crate, \"box\", vector3d(2, 2, 2), 1);\n"
			"tdxAddPhysicsBody(tdbGetSceneNodeFromName(\"ball\"), \"sphere\", vector3d(2, 2, 2), 1);\n"
			"tdxApplyPhysicsImpulse(crate, vector3d(3, 0, 1));"));
		for (int i = 0; i < 60; ++i)
		{
			frame();
			heights[round].push_back(node("crate")->getPosition().Y);
			heights[round].push_back(node("crate")->getPosition().X);
			heights[round].push_back(node("ball")->getPosition().Y);
		}
	}
	EXPECT_EQ(heights[0], heights[1]);
}

TEST_F(PhysicsScriptTest, BadCallsAreRefusedWithALogLine)
{
	struct SCase
	{
		const char* Code;
		const char* Printed;
		const char* Logged;
	};
	// Before tdxCreatePhysics, only the log line of each call is checked.
	const SCase beforePhysics[] = {
		{"print(tdxAddPhysicsBody(crate, \"box\", vector3d(1, 1, 1), 1));", "false",
			"Could not add physics body, the scene has no physics"},
		{"print(tdxGetPhysicsPosition(crate));", "(null : 0x(nil))", "Could not get physics position, the scene has no physics"},
	};
	for (const SCase& c : beforePhysics)
	{
		SCOPED_TRACE(c.Code);
		clearConsole();
		ASSERT_TRUE(run(Crate + c.Code));
		EXPECT_TRUE(consoleContains(c.Logged));
	}
	ASSERT_TRUE(run("tdxCreatePhysics();"));
	// Unknown kinds by name or by number, a zero or negative size, a null node and too few
	// arguments are each refused with false and a log line. A force on crate is refused because
	// none of these calls gave it a body.
	const SCase cases[] = {
		{"print(tdxAddPhysicsBody(crate, \"pyramid\", vector3d(1, 1, 1), 1));", "false",
			"Could not add physics body, unknown body kind."},
		{"print(tdxAddPhysicsBody(crate, 9, vector3d(1, 1, 1), 1));", "false",
			"Could not add physics body, unknown body kind."},
		{"print(tdxAddPhysicsBody(crate, \"box\", vector3d(0, 1, 1), 1));", "false", "Could not add a physics body"},
		{"print(tdxAddPhysicsBody(crate, \"box\", vector3d(-1, 1, 1), 1));", "false", "Could not add a physics body"},
		{"print(tdxAddPhysicsBody(null, \"box\", vector3d(1, 1, 1), 1));", "false",
			"Could not add physics body, provided scene node is invalid."},
		{"print(tdxAddPhysicsBody(crate));", "false", "Could not add physics body, wrong amount of parameters."},
		{"print(tdxApplyPhysicsForce(crate, vector3d(1, 0, 0)));", "false",
			"Could not apply physics force, provided scene node has no physics body."},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Code);
		clearConsole();
		ASSERT_TRUE(run(Crate + c.Code));
		EXPECT_TRUE(consoleHas(c.Printed));
		EXPECT_TRUE(consoleContains(c.Logged));
	}
	// The number of bodies is bounded: a loop past the bound is refused, not a hang.
	clearConsole();
	// Of 5000 attempts on crate, made counts only those returning true, and it must stop at 4096.
	ASSERT_TRUE(run(Crate + "local made = 0;\n"
		"for (local i = 0; i < 5000; ++i) if (tdxAddPhysicsBody(crate, \"sphere\", vector3d(1, 1, 1), 1)) ++made;\n"
		"print(made);"));
	EXPECT_TRUE(consoleHas("4096"));
	EXPECT_TRUE(consoleContains("Could not add a physics body: at most 4096 bodies are allowed"));
	ASSERT_TRUE(run("tdxCreatePhysics();"));

	// Not-a-number forces and impulses are refused; the body stays where it is.
	ASSERT_TRUE(run(Crate + "tdxAddPhysicsBody(crate, \"box\", vector3d(2, 2, 2), 1);"));
	frames(120);
	const core::vector3df before = node("crate")->getPosition();
	clearConsole();
	// 0.0 / 0.0 gives a floating-point NaN. Both calls must log a refusal, and after 30 more
	// frames the crate must be within 0.01 of where it was.
	ASSERT_TRUE(run(Crate + "local nan = (0.0 / 0.0);\n"
		"tdxApplyPhysicsImpulse(crate, vector3d(nan, 0, 0));\ntdxApplyPhysicsForce(crate, vector3d(0, nan, 0));"));
	EXPECT_TRUE(consoleContains("Could not add an impulse to a physics body"));
	EXPECT_TRUE(consoleContains("Could not add a force to a physics body"));
	frames(30);
	EXPECT_TRUE(node("crate")->getPosition().equals(before, 0.01f));
}

} // namespace
