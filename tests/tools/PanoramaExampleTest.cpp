// The panorama tour (examples/panorama) generated, packed, published and
// played headless with its scripted input: a signpost hotspot in the harbour
// leads to the forest, one there to the square, where a drag turns the view;
// every place plays its looping ambience.
#include "support/CExampleRun.h"

#include <gtest/gtest.h>

using namespace tandril::test;

namespace
{

//! Below the horizon in the middle of the view, and on the left edge of the
//! signpost to the next place, which each place shows ahead.
const int GroundX = 400, GroundY = 350;
const int SignpostX = 481, SignpostY = 384;

struct SPlaceShot
{
	const char* Place;
	int Frame;
	//! Which of red, green and blue leads in the ground there.
	int StrongestChannel;
};

TEST(PanoramaExampleTest, HotspotsLeadFromPlaceToPlaceEachWithItsAmbience)
{
	CExampleRun example("panorama");
	ASSERT_TRUE(example.makeAssets()) << example.log();
	ASSERT_TRUE(example.packAndPublish()) << example.log();
	const nlohmann::json report = example.play(200, 30);
	ASSERT_TRUE(report.is_object()) << example.log();

	EXPECT_EQ(report["scene"], "Square");
	EXPECT_EQ(report["camera"], "SquareView");
	ASSERT_EQ(report["variables"].size(), 1u);
	EXPECT_EQ(report["variables"][0]["name"], "Visits");
	EXPECT_EQ(double(report["variables"][0]["value"]), 2.0);
	auto nodes = CExampleRun::nodes(report);
	EXPECT_EQ(nodes["SquareAmbience"]["type"], "f3ds");
	EXPECT_EQ(nodes["SquareAmbience"]["playing"], true);
	EXPECT_EQ(nodes["ToHarbour"]["type"], "hspt");

	// Frame 29 in the harbour (blue sea), 59 in the forest (green), 119 in
	// the square (grey-brown paving), each with its signpost drawn.
	const SPlaceShot places[] = {{"harbour", 29, 2}, {"forest", 59, 1}, {"square", 119, 0}};
	for (const SPlaceShot& place : places)
	{
		const irr::video::SColor ground = CExampleRun::pixel(example.shot(place.Frame), GroundX, GroundY);
		const irr::u32 channels[3] = {ground.getRed(), ground.getGreen(), ground.getBlue()};
		for (int c = 0; c < 3; ++c)
			if (c != place.StrongestChannel)
				EXPECT_GT(channels[place.StrongestChannel], channels[c]) << place.Place << " " << ground.color;
		const irr::video::SColor sign = CExampleRun::pixel(example.shot(place.Frame), SignpostX, SignpostY);
		EXPECT_EQ(sign, irr::video::SColor(255, 250, 220, 80)) << place.Place << " " << sign.color;
	}
	// The drag in the square turned the view from the clock tower to the fountain.
	EXPECT_NE(CExampleRun::pixel(example.shot(119), 400, 200), CExampleRun::pixel(example.shot(179), 400, 200));
}

} // namespace
