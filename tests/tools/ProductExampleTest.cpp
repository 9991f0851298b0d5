// The product viewer (examples/product) generated, packed, published and
// played headless with its scripted input: two hotspot clicks show their
// labels, a drag turns the model-viewer camera to the chest's other side, a
// button gives the chest its cherry finish, another opens its lid, and two
// clicks on "Zoom in" narrow the view.
#include "support/CExampleRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using namespace tandril::test;

namespace
{

//! A point of the chest's front and one just above its closed lid, as the
//! camera sees them after the drag; the background colour around it.
const int FrontX = 400, FrontY = 340;
const int AboveLidX = 400, AboveLidY = 180;
//! Left of the chest until the view is zoomed in.
const int BesideX = 260, BesideY = 300;
const irr::video::SColor Background(255, 0x28, 0x30, 0x40);

TEST(ProductExampleTest, DragTurnsTheChestButtonsChangeItsFinishOpenItsLidAndZoom)
{
	CExampleRun example("product");
	ASSERT_TRUE(example.makeAssets()) << example.log();
	ASSERT_TRUE(example.packAndPublish()) << example.log();
	const nlohmann::json report = example.play(200, 40);
	ASSERT_TRUE(report.is_object()) << example.log();
	auto nodes = CExampleRun::nodes(report);

	// The camera starts in front of the chest, on its +x side; the drag takes
	// it round to the -x side, still 6 units from the target.
	const nlohmann::json& eye = nodes["Viewer"]["position"];
	EXPECT_LT(double(eye[0]), -2.0);
	const double distance =
		std::hypot(double(eye[0]), double(eye[1]) - 0.7, double(eye[2]));
	EXPECT_NEAR(distance, 6.0, 0.01);

	EXPECT_TRUE(nodes["LidLabel"]["visible"]);
	EXPECT_TRUE(nodes["JointLabel"]["visible"]);
	EXPECT_EQ(nodes["Status"]["text"], "Finish: cherry");
	EXPECT_EQ(nodes["Chest"]["animation"], "open");
	EXPECT_EQ(double(nodes["Chest"]["frame"]), 1000.0);
	std::map<std::string, nlohmann::json> variables;
	for (const nlohmann::json& variable : report["variables"])
		variables[variable["name"]] = variable["value"];
	EXPECT_EQ(double(variables["Zoom"]), 2.0);

	// Frame 79, after the drag and before the buttons: an oak-brown front and
	// nothing above the closed lid. At the end: a cherry-red front, the
	// raised lid above it, and the chest larger, reaching further left.
	const irr::video::SColor oak = CExampleRun::pixel(example.shot(79), FrontX, FrontY);
	EXPECT_GT(oak.getGreen() * 2, oak.getRed()) << oak.color;
	EXPECT_GT(oak.getRed(), oak.getBlue() * 2) << oak.color;
	EXPECT_EQ(CExampleRun::pixel(example.shot(79), AboveLidX, AboveLidY), Background);
	const irr::video::SColor cherry = CExampleRun::pixel(example.shot(199), FrontX, FrontY);
	EXPECT_GT(cherry.getRed(), cherry.getGreen() * 4) << cherry.color;
	const irr::video::SColor lid = CExampleRun::pixel(example.shot(199), AboveLidX, AboveLidY);
	EXPECT_GT(lid.getRed(), lid.getGreen() * 4) << lid.color;
	EXPECT_EQ(CExampleRun::pixel(example.shot(119), BesideX, BesideY), Background);
	const irr::video::SColor zoomed = CExampleRun::pixel(example.shot(199), BesideX, BesideY);
	EXPECT_GT(zoomed.getRed(), zoomed.getGreen() * 4) << zoomed.color;
}

} // namespace
