// Publishes a document with a textured mesh, a sky box and an active camera,
// plays it under a private X server with Burning's Video and reads pixels
// back from a screenshot of its window.
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"
#include "support/CXvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

using tandril::test::CByteBuilder;
using tandril::test::CChildProcess;
using tandril::test::CTemporaryDirectory;
using tandril::test::CXvfb;
using F = tandril::test::CVornFixtures;
using Bytes = F::Bytes;

namespace
{

const std::string BinaryDir = std::string(TANDRIL_BINARY_DIR) + "/bin/";

//! The colour at (x, y) of an image file as 0xRRGGBB, or -1.
long pixel(const std::string& image, int x, int y)
{
	const std::string text = CChildProcess::capture("convert '" + image + "' -format '%[fx:int(255*p{" + std::to_string(x)
		+ "," + std::to_string(y) + "}.r)] %[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y)
		+ "}.g)] %[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.b)]' info: 2>/dev/null");
	int r = -1, g = -1, b = -1;
	if (std::sscanf(text.c_str(), "%d %d %d", &r, &g, &b) != 3)
		return -1;
	return (long(r) << 16) | (long(g) << 8) | long(b);
}

//! Whether two 0xRRGGBB colours agree within the renderer's 16-bit precision.
bool near(long color, long expected)
{
	if (color < 0)
		return false;
	for (int shift : {0, 8, 16})
	{
		const long a = (color >> shift) & 0xFF;
		const long b = (expected >> shift) & 0xFF;
		if (a - b > 8 || b - a > 8)
			return false;
	}
	return true;
}

//! A red square filling the middle of the view in front of a green sky box,
//! on a blue background that only shows where nothing is drawn.
Bytes galleryDocument()
{
	Bytes skyMaterials;
	for (int face = 0; face < 6; ++face)
		skyMaterials = F::join({skyMaterials, F::material("green.tga")});
	CByteBuilder skyPayload;
	F::box(skyPayload, {0, 0, 0}, {0, 0, 0});
	skyPayload.u8(0).u8(1).u8(0).u8(1); // no chunk 14: the sky box keeps its own cube
	const Bytes graph = F::root(F::join({
		F::node("fsky", 1, "sky", {}, {}, {1, 1, 1}, true, 0, F::join({F::chunk(10, skyPayload.bytes()), skyMaterials})),
		F::node("fmsh", 2, "painting", {0, 0, 0}, {}, {1, 1, 1}, true, 0,
			F::join({F::meshPayload({F::quad(2, 0, "red.tga")}), F::material("red.tga")})),
		F::node("fcam", 3, "eye", {0, 0, -5}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, true)),
	}));
	return F::document(0, F::settings("Gallery"), {F::scene3D("Hall", 0xFF0000FF, {}, {}, graph)}, "",
		{F::embedded(1, "red.tga", F::tga(4, 4, 0xFF0000)), F::embedded(1, "green.tga", F::tga(4, 4, 0x00FF00))});
}

TEST(RenderedSceneTest, APublishedDocumentShowsItsStartSceneThroughItsCamera)
{
	CTemporaryDirectory directory;
	const std::string document = directory.write("gallery.vorn", galleryDocument());
	const std::string program = directory.file("gallery");
	ASSERT_EQ(CChildProcess({BinaryDir + "tandril", "publish", "--player", BinaryDir + "tandril-player", document, "-o",
				  program, "--width", "320", "--height", "240", "--driver", "burnings"})
				  .wait(30000),
		0);

	CXvfb xvfb("640x480x24");
	ASSERT_TRUE(xvfb.isRunning());
	const std::string display = "DISPLAY=" + xvfb.display();
	CChildProcess player({program}, {display});
	ASSERT_TRUE(player.isStarted());

	const std::string window = xvfb.waitForWindow("Gallery", 20000);
	ASSERT_FALSE(window.empty()) << "the player's window did not appear";
	const std::string title = CChildProcess::capture(display + " xprop -id " + window + " WM_NAME");
	EXPECT_NE(title.find("\"Gallery - Testing. Press ESCAPE to close\""), std::string::npos) << title;

	// An inactive window draws nothing: give it the focus, then let it draw.
	CChildProcess::capture(display + " xdotool windowfocus --sync " + window + " 2>&1");
	const std::string screenshot = directory.file("frame.png");
	long centre = -1, corner = -1;
	for (int attempt = 0; attempt < 50 && !(near(centre, 0xFF0000) && near(corner, 0x00FF00)); ++attempt)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(200));
		CChildProcess::capture(display + " import -window " + window + " " + screenshot + " 2>/dev/null");
		centre = pixel(screenshot, 160, 120);
		corner = pixel(screenshot, 8, 8);
	}
	EXPECT_TRUE(near(centre, 0xFF0000)) << std::hex << centre << ": the textured mesh fills the middle";
	EXPECT_TRUE(near(corner, 0x00FF00)) << std::hex << corner << ": the sky box fills the rest (blue is the bare background)";
	const long opposite = pixel(screenshot, 310, 230);
	EXPECT_TRUE(near(opposite, 0x00FF00)) << std::hex << opposite;
	// The square spans x and y in [-2, 2] at distance 5: its edge lies well inside the view.
	const long outside = pixel(screenshot, 160, 10);
	EXPECT_TRUE(near(outside, 0x00FF00)) << std::hex << outside;

	CChildProcess::capture(display + " xdotool key --window " + window + " Escape 2>/dev/null");
	EXPECT_EQ(player.wait(20000), 0);
}

} // namespace
