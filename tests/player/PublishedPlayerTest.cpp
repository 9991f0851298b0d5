// Publishes a document with the real tool and plays it in a real window.
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"
#include "support/CXvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using tandril::test::CChildProcess;
using tandril::test::CTemporaryDirectory;
using tandril::test::CXvfb;

namespace
{

const std::string BinaryDir = std::string(TANDRIL_BINARY_DIR) + "/bin/";

std::string trimmed(std::string text)
{
	while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
		text.pop_back();
	return text;
}

//! The id of the first window whose name contains the text, waiting for it to appear.
std::string waitForWindow(const std::string& display, const std::string& name, int timeoutMilliseconds)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
	while (std::chrono::steady_clock::now() < deadline)
	{
		const std::string found = trimmed(CChildProcess::capture(
			"DISPLAY=" + display + " xdotool search --name '" + name + "' 2>/dev/null | head -n 1"));
		if (!found.empty())
			return found;
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}
	return "";
}

TEST(PublishedPlayerTest, OpensItsWindowWithTheTestingCaptionAndClosesOnEscape)
{
	CTemporaryDirectory directory;
	const std::string document = directory.write("tiny.vorn", std::string("vorn0220\0\0\0\0", 12));
	const std::string program = directory.file("presentation");
	ASSERT_EQ(CChildProcess({BinaryDir + "tandril", "publish", "--player", BinaryDir + "tandril-player", document,
				  "-o", program, "--width", "320", "--height", "240", "--fullscreen"})
				  .wait(30000),
		0);

	CXvfb xvfb;
	ASSERT_TRUE(xvfb.isRunning());
	// The OpenGL driver libraries unload before a leak check could name them,
	// so the published player runs without one; the player's own leaks are
	// checked in-process on the null renderer.
	CChildProcess player({program, "-windowed"}, {"DISPLAY=" + xvfb.display(), "ASAN_OPTIONS=detect_leaks=0"});
	ASSERT_TRUE(player.isStarted());

	const std::string window = waitForWindow(xvfb.display(), "Testing", 20000);
	ASSERT_FALSE(window.empty()) << "the player's window did not appear";
	const std::string title
		= CChildProcess::capture("DISPLAY=" + xvfb.display() + " xprop -id " + window + " WM_NAME");
	EXPECT_NE(title.find("\" - Testing. Press ESCAPE to close\""), std::string::npos) << title;
	const std::string geometry
		= CChildProcess::capture("DISPLAY=" + xvfb.display() + " xwininfo -id " + window);
	EXPECT_NE(geometry.find("Width: 320"), std::string::npos) << geometry;

	CChildProcess::capture("DISPLAY=" + xvfb.display() + " xdotool key --window " + window + " Escape");
	EXPECT_EQ(player.wait(20000), 0);
}

} // namespace
