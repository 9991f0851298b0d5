/*
 * Checks CSpatializer's static helpers against hand-worked values. Distance attenuation is tested
 * under the inverse and linear laws, the sound direction in the listener's frame, and the listener
 * axes in degenerate cases.
 */
#include "CSpatializer.h"

#include <gtest/gtest.h>

using namespace audrel;

// Inverse law: 1 up to Min, then Min/Distance with Distance capped at Max (10/20 = 0.5, and 1000
// is capped to give 10/100 = 0.1). Linear law: (Max − d)/(Max − Min), so 55 gives 45/90 = 0.5 and
// 100 gives 0. The cases expect 1 when Min is 0 or Max < Min.
TEST(Spatializer, attenuationFollowsInverseAndLinearLaws)
{
	struct
	{
		float Distance, Min, Max;
		bool Linear;
		float Expected;
	} cases[] = {{0.f, 10.f, 100.f, false, 1.f}, {10.f, 10.f, 100.f, false, 1.f}, {20.f, 10.f, 100.f, false, 0.5f},
		{1000.f, 10.f, 100.f, false, 0.1f}, {55.f, 10.f, 100.f, true, 0.5f}, {100.f, 10.f, 100.f, true, 0.f},
		{5.f, 10.f, 100.f, true, 1.f}, {50.f, 0.f, 100.f, false, 1.f}, {50.f, 10.f, 5.f, true, 1.f}};
	for (const auto& c : cases)
		EXPECT_NEAR(CSpatializer::attenuation(c.Distance, c.Min, c.Max, c.Linear), c.Expected, 1e-5f)
			<< c.Distance << " " << c.Min << " " << c.Max << " " << c.Linear;
}

TEST(Spatializer, directionIsInTheListenersFrame)
{
	struct
	{
		SVector3 ListenerPosition, Look, Sound;
		// Expected is a unit vector. A sound exactly at the listener's position is expected to
		// give the zero vector.
		SVector3 Expected; // OpenAL listener space: +x right, -z ahead
	} cases[] = {
		{{0, 0, 0}, {0, 0, 1}, {5, 0, 0}, {1, 0, 0}},
		{{0, 0, 0}, {0, 0, 1}, {-5, 0, 0}, {-1, 0, 0}},
		{{0, 0, 0}, {0, 0, 1}, {0, 0, 3}, {0, 0, -1}},
		{{0, 0, 0}, {1, 0, 0}, {0, 0, -2}, {1, 0, 0}}, // looking along +x, -z is to the right
		{{10, 0, 10}, {0, 0, -1}, {10, 4, 10}, {0, 1, 0}},
		{{1, 1, 1}, {0, 0, 1}, {1, 1, 1}, {0, 0, 0}},
	};
	for (const auto& c : cases)
	{
		SListener listener;
		listener.Position = c.ListenerPosition;
		listener.LookDirection = c.Look;
		// The 1 and 1000 min/max distances only affect attenuation; Direction is what this test
		// checks.
		const auto placed = CSpatializer::computeSoftware3D(listener, c.Sound, 1.f, 1000.f, false);
		EXPECT_NEAR(placed.Direction.X, c.Expected.X, 1e-5f);
		EXPECT_NEAR(placed.Direction.Y, c.Expected.Y, 1e-5f);
		EXPECT_NEAR(placed.Direction.Z, c.Expected.Z, 1e-5f);
	}
}

// A look direction parallel to the up vector must still produce a look that is orthogonal to up
// and a unit-length right. A zero look direction is expected to fall back to +z.
TEST(Spatializer, degenerateListenerAxesStayOrthonormal)
{
	SListener listener;
	listener.LookDirection = {0, 1, 0}; // parallel to up
	SVector3 look, up, right;
	CSpatializer::getListenerAxes(listener, look, up, right);
	const float dotLookUp = look.X * up.X + look.Y * up.Y + look.Z * up.Z;
	const float rightLength = right.X * right.X + right.Y * right.Y + right.Z * right.Z;
	EXPECT_NEAR(dotLookUp, 0.f, 1e-5f);
	EXPECT_NEAR(rightLength, 1.f, 1e-5f);
	listener.LookDirection = {0, 0, 0};
	CSpatializer::getListenerAxes(listener, look, up, right);
	EXPECT_NEAR(look.Z, 1.f, 1e-5f);
}
