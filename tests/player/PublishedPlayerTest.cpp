// Publishes documents with the real tool and plays them in a real window.
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"
#include "support/CXvfb.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <clocale>
#include <string>
#include <thread>
#include <vector>

using tandril::test::CChildProcess;
using tandril::test::CTemporaryDirectory;
using tandril::test::CXvfb;
using F = tandril::test::CVornFixtures;

namespace
{

// The publishing tool and the player are taken from the bin directory of the build tree named by
// TANDRIL_BINARY_DIR, so these tests run the built programs.
const std::string BinaryDir = std::string(TANDRIL_BINARY_DIR) + "/bin/";

//! A top-level window's name as window managers read it: the UTF-8 name
//! property, and the older name in the encoding it was stored in, as UTF-8.
struct SWindowName
{
	// Bytes of the _NET_WM_NAME property read as UTF8_STRING, left empty when the window has no
	// such property.
	std::string Utf8;
	// The WM_NAME property converted into the locale's multibyte encoding; when the conversion
	// yields several strings they are joined without a separator.
	std::string Legacy;
};

// Opens its own connection, reads both names of each direct child of the root window and closes
// the connection again; an unreachable display or a failed tree query gives an empty list.
std::vector<SWindowName> windowNames(const std::string& displayName)
{
	std::vector<SWindowName> names;
	// XmbTextPropertyToTextList converts into the encoding of the current LC_CTYPE, so a UTF-8
	// locale is needed for the legacy name to be comparable with UTF-8 text; this sets the locale
	// for the whole test process.
	std::setlocale(LC_CTYPE, "C.UTF-8");
	Display* display = XOpenDisplay(displayName.c_str());
	if (!display)
		return names;
	Window root = 0;
	Window parent = 0;
	Window* children = nullptr;
	unsigned int count = 0;
	if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
		for (unsigned int i = 0; i < count; ++i)
		{
			SWindowName name;
			Atom type = 0;
			int format = 0;
			unsigned long items = 0;
			unsigned long after = 0;
			unsigned char* value = nullptr;
			// A missing property still reports Success, so the value pointer is tested as well;
			// the 4096 is a length in 32-bit units.
			if (XGetWindowProperty(display, children[i], XInternAtom(display, "_NET_WM_NAME", False), 0, 4096, False,
					XInternAtom(display, "UTF8_STRING", False), &type, &format, &items, &after, &value)
					== Success
				&& value)
			{
				// With the 8-bit UTF8_STRING format, items counts bytes, so the length comes from
				// it rather than from a terminating null.
				name.Utf8.assign(reinterpret_cast<char*>(value), items);
				XFree(value);
			}
			XTextProperty text;
			if (XGetWMName(display, children[i], &text) && text.value)
			{
				char** list = nullptr;
				int parts = 0;
				// Xlib returns Success or a positive count of characters it could not convert, and
				// a negative code on failure, so partial conversions are kept too.
				if (XmbTextPropertyToTextList(display, &text, &list, &parts) >= Success && list)
				{
					for (int k = 0; k < parts; ++k)
						name.Legacy += list[k];
					XFreeStringList(list);
				}
				XFree(text.value);
			}
			names.push_back(name);
		}
	if (children)
		XFree(children);
	XCloseDisplay(display);
	return names;
}

// Each test gets a fresh directory and its own X server; members are destroyed in reverse order,
// so the server goes before the directory.
class PublishedPlayerTest : public ::testing::Test
{
protected:
	CTemporaryDirectory Directory;
	CXvfb Xvfb;

	// Publishes the document at 320 by 240 with a 30 second limit and returns the program's path;
	// a failed publish is only an EXPECT, so the test goes on and fails later with more detail.
	std::string publish(const std::vector<unsigned char>& document)
	{
		const std::string documentPath = Directory.write("document.vorn", document);
		const std::string program = Directory.file("presentation");
		EXPECT_EQ(CChildProcess({BinaryDir + "tandril", "publish", "--player", BinaryDir + "tandril-player",
					  documentPath, "-o", program, "--width", "320", "--height", "240", "--fullscreen"})
					  .wait(30000),
			0);
		return program;
	}

	//! Starts the program windowed, waits for its window and returns its id.
	std::string start(CChildProcess*& player, const std::string& program, std::vector<std::string> environment,
		const std::string& outputPath = "")
	{
		// The OpenGL driver libraries unload before a leak check could name
		// them, so the published player runs without one; the player's own
		// leaks are checked in-process on the null renderer.
		environment.push_back("DISPLAY=" + Xvfb.display());
		environment.push_back("ASAN_OPTIONS=detect_leaks=0");
		player = new CChildProcess({program, "-windowed"}, environment, outputPath);
		// The wait matches the window by the caption part "Testing" and gives an empty id after 20
		// seconds without one.
		return Xvfb.waitForWindow("Testing", 20000);
	}

	void pressEscape(const std::string& window)
	{
		// Any output or failure of xdotool is discarded; whether the key arrived shows only in the
		// player's exit code.
		CChildProcess::capture("DISPLAY=" + Xvfb.display() + " xdotool key --window " + window + " Escape 2>/dev/null");
	}
};

TEST_F(PublishedPlayerTest, OpensItsWindowWithTheTestingCaptionAndClosesOnEscape)
{
	ASSERT_TRUE(Xvfb.isRunning());
	const std::string program = publish(F::document(-1, {}, {}));
	CChildProcess* player = nullptr;
	const std::string window = start(player, program, {});
	ASSERT_FALSE(window.empty()) << "the player's window did not appear";

	const std::string title = CChildProcess::capture("DISPLAY=" + Xvfb.display() + " xprop -id " + window + " WM_NAME");
	EXPECT_NE(title.find("\" - Testing. Press ESCAPE to close\""), std::string::npos) << title;
	const std::string geometry = CChildProcess::capture("DISPLAY=" + Xvfb.display() + " xwininfo -id " + window);
	EXPECT_NE(geometry.find("Width: 320"), std::string::npos) << geometry;

	pressEscape(window);
	EXPECT_EQ(player->wait(20000), 0);
	delete player;
}

TEST_F(PublishedPlayerTest, CaptionsWithAccentsReachTheWindow)
{
	ASSERT_TRUE(Xvfb.isRunning());
	struct SCase
	{
		const char* Script;
		std::string Expected;
	};
	// The title as the document stores it, in Latin-1; the window's names
	// in UTF-8. A script that lets Escape go drops the testing suffix.
	const SCase cases[] = {
		{"", "Caf\xC3\xA9 Z\xC3\xBCrich - Testing. Press ESCAPE to close"},
		{"tdbSetCloseOnEscapePressed(false);", "Caf\xC3\xA9 Z\xC3\xBCrich"},
	};
	// Each case publishes and starts its own player; the player object goes out of scope at the
	// end of the iteration without Escape being sent.
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Expected);
		const std::string program = publish(F::document(-1, F::settings("Caf\xE9 Z\xFCrich"), {}, c.Script));
		CChildProcess player({program, "-windowed"}, {"DISPLAY=" + Xvfb.display(), "ASAN_OPTIONS=detect_leaks=0"});
		bool shown = false;
		std::vector<SWindowName> names;
		// Names appear some time after the process starts, so the top-level windows are polled
		// every 100 ms for up to 20 seconds.
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
		while (!shown && std::chrono::steady_clock::now() < deadline)
		{
			names = windowNames(Xvfb.display());
			for (const SWindowName& name : names)
				shown = shown || (name.Utf8 == c.Expected && name.Legacy == c.Expected);
			if (!shown)
				std::this_thread::sleep_for(std::chrono::milliseconds(100));
		}
		std::string seen;
		for (const SWindowName& name : names)
			seen += "[" + name.Utf8 + " | " + name.Legacy + "] ";
		EXPECT_TRUE(shown) << seen;
	}
}

TEST_F(PublishedPlayerTest, StartsTheSoundEngineOnTheDeviceItFinds)
{
	// A machine without a sound card: OpenAL Soft's wave writer is the device.
	ASSERT_TRUE(Xvfb.isRunning());
	const std::string recording = Directory.file("played.wav");
	// OpenAL Soft reads the file named by ALSOFT_CONF; this one selects its wave driver and has it
	// write to the recording path.
	const std::string config = Directory.write("alsoft.conf", "drivers=wave\n[wave]\nfile=" + recording + "\n");
	const std::string program = publish(F::document(-1, {}, {}, "", {F::embedded(2, "beep.wav", F::wav(8000, 800))}));

	CChildProcess* player = nullptr;
	const std::string output = Directory.file("output.txt");
	const std::string window = start(player, program, {"ALSOFT_CONF=" + config}, output);
	ASSERT_FALSE(window.empty()) << "the player's window did not appear";
	pressEscape(window);
	EXPECT_EQ(player->wait(20000), 0);
	delete player;

	const std::vector<unsigned char> bytes = CTemporaryDirectory::read(output);
	const std::string printed(bytes.begin(), bytes.end());
	EXPECT_NE(printed.find("Audrel 3D Sound Engine version 1.1.3"), std::string::npos) << printed;
	EXPECT_NE(printed.find("Using device Wave File Writer"), std::string::npos) << printed;
	// A non-empty recording shows the device was actually opened, not only named in the output.
	EXPECT_FALSE(CTemporaryDirectory::read(recording).empty()) << "the engine opened the device";
}

} // namespace
