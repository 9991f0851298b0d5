// Pointer, cursor and drawing functions of the script API; drawing acts only
// while the frame handler runs.
#include "CScriptApiTest.h"

#include "support/CVornFixtures.h"

#include <irrlicht.h>

using namespace irr;
using tandril::test::CScriptApiTest;

namespace
{

// The script answers are compared with the device's own cursor position, and tdbGetMousePosY
// ignores its extra argument. Visibility changes only on a call with exactly one argument: with
// two arguments or none, the cursor stays hidden.
TEST_F(CScriptApiTest, MousePositionAndCursorVisibility)
{
	gui::ICursorControl* cursor = Player->getDevice()->getCursorControl();
	ASSERT_NE(cursor, nullptr);
	const core::position2di position = cursor->getPosition();
	EXPECT_EQ(linesOf("print(show(tdbGetMousePosX()) + \" \" + show(tdbGetMousePosY(7)));"),
		std::vector<std::string>{"integer " + std::to_string(position.X) + " integer " + std::to_string(position.Y)});
	EXPECT_TRUE(linesOf("tdbSetCursorVisible(false);").empty());
	EXPECT_FALSE(cursor->isVisible());
	EXPECT_TRUE(linesOf("tdbSetCursorVisible(true, 1); tdbSetCursorVisible();").empty());
	EXPECT_FALSE(cursor->isVisible());
	EXPECT_TRUE(linesOf("tdbSetCursorVisible(true);").empty());
	EXPECT_TRUE(cursor->isVisible());
}

// A registration with an extra argument still stores the name. A call with no name keeps the old
// handler, while an empty string replaces it.
TEST_F(CScriptApiTest, HandlerRegistrationNeedsAName)
{
	ASSERT_TRUE(run("tdbRegisterKeyDownEvent(\"a\"); tdbRegisterKeyUpEvent(\"b\", 1); tdbRegisterMouseDownEvent(\"c\");\n"
					"tdbRegisterMouseUpEvent(\"d\"); tdbRegisterOnFrameEvent(\"e\");"));
	using P = tandril::CPlayer;
	EXPECT_EQ(Player->getScriptHandler(P::ESH_KEY_DOWN), "a");
	EXPECT_EQ(Player->getScriptHandler(P::ESH_KEY_UP), "b");
	EXPECT_EQ(Player->getScriptHandler(P::ESH_MOUSE_DOWN), "c");
	EXPECT_EQ(Player->getScriptHandler(P::ESH_MOUSE_UP), "d");
	EXPECT_EQ(Player->getScriptHandler(P::ESH_FRAME), "e");
	ASSERT_TRUE(run("tdbRegisterKeyDownEvent(); tdbRegisterOnFrameEvent(\"\");"));
	EXPECT_EQ(Player->getScriptHandler(P::ESH_KEY_DOWN), "a");
	EXPECT_EQ(Player->getScriptHandler(P::ESH_FRAME), "");
}

TEST_F(CScriptApiTest, DrawingWorksOnlyInsideTheFrameHandler)
{
	// Drawing a texture loads it into the driver's cache, which shows
	// whether the drawing function acted.
	const std::string outside = Directory.write("outside.tga", tandril::test::CVornFixtures::tga(2, 2, 0x00FF00));
	const std::string inside = Directory.write("inside.tga", tandril::test::CVornFixtures::tga(2, 2, 0x0000FF));
	const std::string alpha = Directory.write("alpha.tga", tandril::test::CVornFixtures::tga(2, 2, 0xFFFFFF));
	const std::string wrong = Directory.write("wrong.tga", tandril::test::CVornFixtures::tga(2, 2, 0xFF00FF));
	// draw uses all three drawing calls, plus one short of an argument whose texture must stay
	// unloaded. The key handler and the top-level call try to draw outside any frame.
	ASSERT_TRUE(run("function draw() {\n"
					"\ttdbDrawColoredRectangle(0xFFFF0000, 0, 0, 10, 10);\n"
					"\ttdbDrawTextureRectangle(\"" + inside + "\", 0, 0, 10, 10);\n"
					"\ttdbDrawTextureRectangleWithAlpha(\"" + alpha + "\", 0, 0, 10, 10);\n"
					"\ttdbDrawTextureRectangle(\"" + wrong + "\", 0, 0, 10);\n"
					"}\n"
					"function key(k) { tdbDrawTextureRectangle(\"" + outside + "\", 0, 0, 10, 10); }\n"
					"tdbRegisterKeyDownEvent(\"key\");\n"
					"tdbDrawTextureRectangle(\"" + outside + "\", 0, 0, 10, 10);"));
	// The key event runs key at once, outside the frame handler, so the outside texture stays
	// unloaded.
	post(key(KEY_KEY_A, true));
	video::IVideoDriver* driver = Player->getDevice()->getVideoDriver();
	EXPECT_EQ(driver->findTexture(outside.c_str()), nullptr);
	ASSERT_TRUE(run("tdbRegisterOnFrameEvent(\"draw\");"));
	EXPECT_FALSE(Player->isInFrameCallback());
	frame();
	// The flag is false again once the frame has ended, though draw drew during it.
	EXPECT_FALSE(Player->isInFrameCallback());
	EXPECT_NE(driver->findTexture(inside.c_str()), nullptr);
	EXPECT_NE(driver->findTexture(alpha.c_str()), nullptr);
	EXPECT_EQ(driver->findTexture(wrong.c_str()), nullptr);
	EXPECT_EQ(driver->findTexture(outside.c_str()), nullptr);
	// Passes when the console is empty or its last line is no script error report, so the short
	// drawing call is refused without raising one.
	EXPECT_TRUE(console().empty() || lastLine().find("AN ERROR") == std::string::npos);
}

} // namespace
