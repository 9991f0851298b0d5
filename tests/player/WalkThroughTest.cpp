// A visitor walking through a published document played by the player on a
// manual clock: keys held for chosen frames steer the first-person camera,
// its collision response stops it at a wall, lets it strafe along it, climb
// the stairs to the upper floor and jump only from the floor.
#include "behaviours/CVornAnimatorCollisionResponse.h"
#include "platform/CManualClock.h"
#include "player/CPlayer.h"
#include "script/IScriptEngine.h"
#include "scene/CVornAnimatorLookup.h"
#include "support/CByteBuilder.h"
#include "support/CMemoryPresentation.h"
#include "support/CVornFixtures.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using F = CVornFixtures;
using Bytes = F::Bytes;

namespace
{

struct SBox
{
	F::SVec3 Min, Max;
};

//! A closed box whose faces look outwards, as one mesh buffer.
Bytes boxBuffer(const SBox& b)
{
	const core::vector3df lo(b.Min.X, b.Min.Y, b.Min.Z);
	const core::vector3df hi(b.Max.X, b.Max.Y, b.Max.Z);
	const core::vector3df centre = (lo + hi) * 0.5f;
	const core::vector3df c[8] = {{lo.X, lo.Y, lo.Z}, {hi.X, lo.Y, lo.Z}, {hi.X, hi.Y, lo.Z}, {lo.X, hi.Y, lo.Z},
		{lo.X, lo.Y, hi.Z}, {hi.X, lo.Y, hi.Z}, {hi.X, hi.Y, hi.Z}, {lo.X, hi.Y, hi.Z}};
	const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
	std::vector<F::SVertex> vertices;
	std::vector<std::uint16_t> indices;
	for (const auto& f : faces)
	{
		core::vector3df mid;
		for (int i = 0; i < 4; ++i)
			mid += c[f[i]] * 0.25f;
		const core::vector3df normal = core::triangle3df(c[f[0]], c[f[1]], c[f[2]]).getNormal();
		const bool outwards = normal.dotProduct(mid - centre) > 0.f;
		const std::uint16_t first = std::uint16_t(vertices.size());
		core::vector3df n = outwards ? normal : -normal;
		n.normalize();
		for (int i = 0; i < 4; ++i)
		{
			const core::vector3df& p = c[f[outwards ? i : 3 - i]];
			vertices.push_back({{p.X, p.Y, p.Z}, {n.X, n.Y, n.Z}, 0xFFFFFFFF, 0, 0});
		}
		for (std::uint16_t k : {0, 1, 2, 0, 2, 3})
			indices.push_back(std::uint16_t(first + k));
	}
	return F::meshBuffer(vertices, indices, F::material(""));
}

Bytes behaviour(const CByteBuilder& payload)
{
	return F::chunk(25, payload.bytes());
}

//! The building: a ground floor (top at y = 0), a wall across z = 100 to 110
//! for x up to 40, and right of it five steps of 4 from z = 120 up to an
//! upper floor at y = 20 from z = 160. The camera "eye" stands at (0, 15, 0)
//! looking along +z with a first-person controller that walks without
//! flying and the collision response of the factory's settings.
Bytes buildingDocument()
{
	std::vector<Bytes> buffers = {boxBuffer({{-200, -10, -200}, {200, 0, 400}}),
		boxBuffer({{-200, 0, 100}, {40, 100, 110}})};
	for (int i = 0; i < 5; ++i)
		buffers.push_back(boxBuffer({{50, 0, 120.f + 10.f * i}, {150, 4.f * (i + 1), 400}}));

	CByteBuilder fps;
	fps.s32(104).f32(88).f32(0.1f).f32(300).f32(4).u8(1).s32(0);
	CByteBuilder response;
	response.s32(103).f32(6).f32(12).f32(6).f32(0).f32(-1).f32(0).f32(0).f32(3).f32(0).f32(0).f32(0).f32(0).f32(0.0005f);
	const Bytes graph = F::root(F::join({
		F::node("fcam", 1, "eye", {0, 15, 0}, {}, {1, 1, 1}, true, 0,
			F::join({F::cameraPayload({0, 15, 10}, true), behaviour(fps), behaviour(response)})),
		F::node("fmsh", 2, "building", {0, 0, 0}, {}, {1, 1, 1}, true, 0,
			F::meshPayload(buffers, true, {-200, -10, -200}, {200, 100, 400})),
	}));
	return F::document(0, F::settings("Building"), {F::scene3D("Hall", 0xFF000000, {0, 15, 0}, {0, 15, 10}, graph)});
}

class WalkThroughTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Presentation = std::make_unique<CMemoryPresentation>(buildingDocument());
		SPlayerEnvironment environment;
		environment.Clock = Clock;
		Player = new CPlayer(Presentation->get(), false, true, nullptr, environment);
		ASSERT_NE(Player->getCurrentSceneManager(), nullptr);
		Eye = dynamic_cast<scene::ICameraSceneNode*>(Player->getCurrentSceneManager()->getSceneNodeFromName("eye"));
		ASSERT_NE(Eye, nullptr);
		Response = dynamic_cast<CVornAnimatorCollisionResponse*>(
			CVornAnimatorLookup::getAnimatorOfType(Eye, EVornCollisionResponseType));
		ASSERT_NE(Response, nullptr);
	}
	void TearDown() override
	{
		delete Player;
		Clock->drop();
	}

	static constexpr s32 EVornCollisionResponseType = 103;

	//! Frames of a sixtieth of a second.
	void frames(int count)
	{
		for (int i = 0; i < count; ++i)
		{
			Clock->advance(16);
			Player->drawFrame();
		}
	}
	void key(EKEY_CODE code, bool down)
	{
		SEvent event{};
		event.EventType = EET_KEY_INPUT_EVENT;
		event.KeyInput.Key = code;
		event.KeyInput.PressedDown = down;
		Player->OnEvent(event);
	}
	//! The key held for count frames.
	void hold(EKEY_CODE code, int count)
	{
		key(code, true);
		frames(count);
		key(code, false);
	}
	const core::vector3df& eye() const { return Eye->getPosition(); }

	std::unique_ptr<CMemoryPresentation> Presentation;
	CManualClock* Clock = new CManualClock(1000, 5000);
	CPlayer* Player = nullptr;
	scene::ICameraSceneNode* Eye = nullptr;
	CVornAnimatorCollisionResponse* Response = nullptr;
};

TEST_F(WalkThroughTest, TheWorldReachesTheCollisionResponseAndTheCameraStandsOnTheFloor)
{
	EXPECT_EQ(Response->getWorld(), Player->getCurrentCollisionWorld());
	frames(30);
	EXPECT_NEAR(eye().Y, 15.f, 0.1f);
	EXPECT_FALSE(Response->isFalling());
}

TEST_F(WalkThroughTest, TheWallStopsTheVisitorWhoThenStrafesAlongItAndClimbsTheStairs)
{
	frames(2);
	hold(KEY_KEY_W, 120); // two seconds: 200 units if nothing stood in the way
	EXPECT_NEAR(eye().Z, 94.f, 0.5f) << "stopped by the wall";
	EXPECT_NEAR(eye().X, 0.f, 0.1f);
	EXPECT_NEAR(eye().Y, 15.f, 0.5f);
	const core::vector3df ahead = Eye->getTarget() - eye();
	EXPECT_NEAR(ahead.X, 0.f, 1e-3f) << "still looking ahead";
	EXPECT_NEAR(ahead.Y, 0.f, 1e-3f);
	EXPECT_GT(ahead.Z, 1.f);

	hold(KEY_KEY_D, 63); // about 100 units to the right, past the wall's end
	EXPECT_NEAR(eye().X, 100.f, 1.f);
	EXPECT_NEAR(eye().Z, 94.f, 0.5f);

	hold(KEY_UP, 150);
	frames(30);
	EXPECT_GT(eye().Z, 200.f);
	EXPECT_GT(eye().Y, 30.f) << "on the upper floor (y = 20) after the stairs";
	EXPECT_LE(eye().Y, 35.1f);
	EXPECT_FALSE(Response->isFalling());
}

TEST_F(WalkThroughTest, AScriptPlacesTheCameraThroughTheWallWithoutCollision)
{
	frames(2);
	ASSERT_NE(Player->getScriptEngine(), nullptr);
	ASSERT_TRUE(Player->getScriptEngine()->executeScript(
		"tdbSetSceneNodePositionWithoutCollision(tdbGetSceneNodeFromName(\"eye\"), 0, 15, 130);"));
	frames(10);
	EXPECT_NEAR(eye().Z, 130.f, 0.01f) << "beyond the wall, not swept back";
	EXPECT_NEAR(eye().Y, 15.f, 0.1f);
	// Moved the same way by a plain property, the sweep stops it at the wall.
	ASSERT_TRUE(Player->getScriptEngine()->executeScript(
		"tdbSetSceneNodeProperty(tdbGetSceneNodeFromName(\"eye\"), \"Position\", 0, 15, 0);"));
	frames(1);
	EXPECT_NEAR(eye().Z, 116.f, 0.1f) << "held on the wall's far side";
}

TEST_F(WalkThroughTest, SpaceJumpsFromTheFloorButNotAgainInTheAir)
{
	frames(10);
	key(KEY_SPACE, true);
	frames(1);
	key(KEY_SPACE, false);
	f32 top = eye().Y;
	bool fell = false;
	for (int i = 0; i < 60; ++i)
	{
		frames(1);
		top = core::max_(top, eye().Y);
		if (Response->isFalling() && !fell)
		{
			fell = true;
			// In the air the jump key does nothing.
			const f32 force = Response->getJumpForce();
			hold(KEY_SPACE, 1);
			EXPECT_LE(Response->getJumpForce(), force);
		}
	}
	EXPECT_TRUE(fell);
	EXPECT_GT(top, 25.f);
	frames(300);
	EXPECT_NEAR(eye().Y, 15.f, 0.5f) << "landed";
	EXPECT_FALSE(Response->isFalling());
}

} // namespace
