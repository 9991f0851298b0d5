// Anti-aliasing: the samples per pixel a trailer asks the engine for, and what
// the player says when the display gives fewer, under a private X server.
#include "platform/CIrrlichtDeviceFactory.h"
#include "platform/CMultisampleQuery.h"
#include "player/CPlayer.h"
#include "support/CMemoryPresentation.h"
#include "support/CXvfb.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace irr;
using namespace tandril;
using tandril::test::CMemoryPresentation;
using tandril::test::CXvfb;

namespace
{

const std::vector<std::uint8_t> EmptyDocument = {'v', 'o', 'r', 'n', '0', '2', '2', '0', 0, 0, 0, 0};

TEST(AntiAliasTest, ATrailerThatAsksForItGetsSamplesTheEngineHonours)
{
	struct SCase
	{
		u8 Trailer;
		u8 Samples;
	};
	// The engine treats 1 as off; "on" as publish writes it asks for four.
	const SCase cases[] = {{0, 0}, {1, 4}, {2, 2}, {8, 8}, {16, 16}, {255, 16}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(int(c.Trailer));
		SExecutableTrailer settings = CMemoryPresentation::nullRendererSettings();
		settings.AntiAlias = c.Trailer;
		CMemoryPresentation presentation(EmptyDocument, settings);
		CPlayer player(presentation.get(), false, false, nullptr);
		EXPECT_EQ(player.makeCreationParameters().AntiAlias, c.Samples);
	}
}

//! A display without multisampled visuals: the engine gets no request for one.
class CSingleSampleFactory : public IDeviceFactory
{
public:
	IrrlichtDevice* createDevice(const SIrrlichtCreationParameters& params) override
	{
		SIrrlichtCreationParameters single = params;
		single.AntiAlias = 0;
		return Engine.createDevice(single);
	}

	CIrrlichtDeviceFactory Engine;
};

struct SOpenGLRun
{
	bool Started = false;
	u32 Samples = 0;
	std::vector<std::string> Console;
};

//! Plays an empty document on OpenGL with the debug console in a child
//! process (the OpenGL libraries keep memory a leak check would count) and
//! returns the samples obtained and the console's lines.
SOpenGLRun runOnOpenGL(const CXvfb& xvfb, u8 antiAlias, bool singleSampleDisplay)
{
	int channel[2];
	if (pipe(channel) != 0)
		return {};
	const pid_t child = fork();
	if (child == 0)
	{
		close(channel[0]);
		setenv("DISPLAY", xvfb.display().c_str(), 1);
		SExecutableTrailer settings = CMemoryPresentation::nullRendererSettings();
		settings.DriverType = s8(video::EDT_OPENGL);
		settings.WindowWidth = 160;
		settings.WindowHeight = 120;
		settings.AntiAlias = antiAlias;
		CMemoryPresentation presentation(EmptyDocument, settings);
		CSingleSampleFactory single;
		CIrrlichtDeviceFactory engine;
		SPlayerEnvironment environment;
		environment.DeviceFactory = singleSampleDisplay ? static_cast<IDeviceFactory*>(&single) : &engine;
		std::string report;
		// The server resets when a client leaves and refuses the next for a
		// moment.
		for (int attempt = 0; attempt < 20 && report.empty(); ++attempt)
		{
			CPlayer player(presentation.get(), true, true, nullptr, environment);
			if (!player.getDevice())
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(100));
				continue;
			}
			report = std::to_string(CMultisampleQuery::getSamples(player.getDevice()->getVideoDriver())) + "\n";
			gui::IGUIListBox* console = player.getDebugConsole();
			for (u32 i = 0; console && i < console->getItemCount(); ++i)
				report += core::stringc(console->getListItem(i)).c_str() + std::string("\n");
		}
		const ssize_t written = write(channel[1], report.data(), report.size());
		_exit(written == ssize_t(report.size()) ? 0 : 1);
	}
	close(channel[1]);
	std::string text;
	char buffer[4096];
	for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
		text.append(buffer, size_t(n));
	close(channel[0]);
	int status = 0;
	waitpid(child, &status, 0);
	SOpenGLRun run;
	const size_t end = text.find('\n');
	if (end == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
		return run;
	run.Started = true;
	run.Samples = u32(std::stoul(text.substr(0, end)));
	for (size_t at = end + 1; at < text.size();)
	{
		const size_t next = text.find('\n', at);
		run.Console.push_back(text.substr(at, next - at));
		at = next + 1;
	}
	return run;
}

bool consoleHolds(const SOpenGLRun& run, const std::string& text)
{
	for (const std::string& line : run.Console)
		if (line.find(text) != std::string::npos)
			return true;
	return false;
}

TEST(AntiAliasTest, TheSamplesObtainedAreLoggedWhenFewerThanAsked)
{
	CXvfb xvfb("320x240x24");
	ASSERT_TRUE(xvfb.isRunning());

	// A display without multisampled visuals: drawn without, and said so
	// in the console, which did not exist yet when it was logged.
	const SOpenGLRun none = runOnOpenGL(xvfb, 1, true);
	ASSERT_TRUE(none.Started);
	EXPECT_EQ(none.Samples, 0u);
	EXPECT_TRUE(consoleHolds(none,
		"Anti-aliasing: 4 samples per pixel asked for; the renderer or display offers no multisampling, drawing "
		"without"));

	// The server as it is: four samples when it has them, else the fallback
	// is logged with what it offers.
	const SOpenGLRun asked = runOnOpenGL(xvfb, 1, false);
	ASSERT_TRUE(asked.Started);
	if (asked.Samples >= 4)
		EXPECT_FALSE(consoleHolds(asked, "Anti-aliasing"));
	else
		EXPECT_TRUE(consoleHolds(asked, "Anti-aliasing: 4 samples per pixel asked for; "));

	// More than the server has: the engine settles for fewer, and the
	// console names them.
	const SOpenGLRun many = runOnOpenGL(xvfb, 16, false);
	ASSERT_TRUE(many.Started);
	if (many.Samples > 0 && many.Samples < 16)
		EXPECT_TRUE(consoleHolds(many,
			"Anti-aliasing: 16 samples per pixel asked for; the display offers " + std::to_string(many.Samples)));

	// Without anti-aliasing nothing is asked and nothing said.
	const SOpenGLRun off = runOnOpenGL(xvfb, 0, false);
	ASSERT_TRUE(off.Started);
	EXPECT_EQ(off.Samples, 0u);
	EXPECT_FALSE(consoleHolds(off, "Anti-aliasing"));
}

} // namespace
