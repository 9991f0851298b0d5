/*
 * Parses the run subcommand's command line and dispatches it. Options shared by both modes (size,
 * driver, script timeout) are checked first. --watch then hands off to a real-time watch session.
 * Otherwise the frame count, seconds and screenshot options are checked, timed input and the
 * document are loaded, and the headless player runs. The exit code is 0 on success, 2 for a bad
 * command line and 1 for a failure while loading or running.
 */
#include "run/CRunCommand.h"

#include "common/CArguments.h"
#include "format/CLatin1Text.h"
#include "json/CDocumentPackage.h"
#include "run/CHeadlessRun.h"
#include "run/CWatchRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <utility>

namespace tandril::tools
{

namespace
{

// Scene names are the document's 8-bit text; the command line is UTF-8.
std::string sceneName(const std::string& utf8)
{
	// Filled with the UTF-8 text before fromUtf8 writes the Latin-1 form into it.
	std::string latin1 = utf8;
	CLatin1Text::fromUtf8(utf8, latin1);
	return latin1;
}

const char Usage[] =
	"usage: tandril run FILE [--frames N | --seconds S] [--size WxH] [--driver burnings|opengl]\n"
	"                        [--screenshot PATH] [--screenshot-every N] [--input EVENTS.json]\n"
	"                        [--audio OUT.wav] [--report STATE.json] [--scene NAME] [--no-console]\n"
	"                        [--script-timeout SECONDS] [--debug]\n"
	"       tandril run FILE --watch [--size WxH] [--driver burnings|opengl] [--report STATE.json]\n"
	"                        [--screenshot PATH] [--scene NAME] [--no-console] [--script-timeout SECONDS]\n"
	"                        [--debug]\n"
	"\n"
	"Plays a document, a presentation program or a JSON description through the player\n"
	"with its clock at a fixed 60 frames per second (two runs draw the same frames),\n"
	"on a private X server when there is no display. 60 frames unless told otherwise.\n"
	"With --watch it plays in a window in real time instead, until it is closed.\n"
	"  --screenshot PATH       the last frame as PNG; with --screenshot-every N, every\n"
	"                          Nth frame as PATH-FRAME.png\n"
	"  --input EVENTS.json     timed input: [{\"frame\": 30, \"event\": \"keydown\", \"key\": \"A\"}, ...]\n"
	"  --report STATE.json     scene, active camera, variables, frame count and console lines\n"
	"  --audio OUT.wav         what the sound engine played (the run then keeps real time)\n"
	"  --scene NAME            switch to this scene before the first frame\n"
	"  --no-console            run without the debug console\n"
	"  --script-timeout SECONDS  how long one call into the document's script (its global\n"
	"                          script, a key, mouse or frame handler) may run, 5 unless told;\n"
	"                          past it the call ends with the script error \"script ran too\n"
	"                          long\" and the presentation goes on; 0 sets no bound\n"
	"  --debug                 draw the behaviours' ways in yellow over the scene: the flyers'\n"
	"                          lines and circles, proximity and model-viewer circles\n"
	"  --watch                 play in real time until the window closes (Escape), SIGINT or\n"
	"                          SIGTERM, and play anew, in the same scene with the camera where\n"
	"                          it was, when FILE or a file its description names changes; a\n"
	"                          version that does not pack is shown over the last good one and\n"
	"                          on the error output. --report and --screenshot are written\n"
	"                          after the first frame of each version (the screenshot also for\n"
	"                          each error shown), before \"playing\" or \"reloaded\" is printed\n";

bool parseSize(const std::string& text, long& width, long& height)
{
	// Split at the first "x": "800x600" gives 800 and 600, while "800x" or "x600" makes stol throw
	// and is rejected.
	const size_t x = text.find('x');
	if (x == std::string::npos)
		return false;
	try
	{
		size_t used = 0;
		width = std::stol(text.substr(0, x), &used);
		// used must cover the whole width part, so "800ax600" stops at 3 of 4 characters and
		// fails.
		if (used != x)
			return false;
		height = std::stol(text.substr(x + 1), &used);
		// The height must also use every remaining character, and both sides must lie in 16..8192,
		// so "8x600" fails the lower bound.
		return used == text.size() - x - 1 && width >= 16 && height >= 16 && width <= 8192 && height <= 8192;
	}
	catch (const std::exception&)
	{
		return false;
	}
}

//! --script-timeout in milliseconds, the player's bound when not given;
//! false for anything but a number of seconds from 0 to a day.
bool parseScriptTimeout(const CArguments& arguments, irr::u32& milliseconds)
{
	milliseconds = SPlayerEnvironment::DefaultScriptTimeLimit;
	if (!arguments.has("script-timeout"))
		return true;
	const std::string text = arguments.value("script-timeout");
	char* end = nullptr;
	const double seconds = std::strtod(text.c_str(), &end);
	// !(seconds >= 0) also rejects NaN, and *end rejects trailing text such as "5s".
	if (text.empty() || *end || !(seconds >= 0) || seconds > 86400)
	{
		std::cerr << "tandril run: --script-timeout wants a number of seconds from 0 (no bound) to 86400\n";
		return false;
	}
	// A bound above 0 is at least a millisecond.
	milliseconds = seconds > 0 ? std::max(irr::u32(1), irr::u32(std::lround(seconds * 1000))) : 0;
	return true;
}

//! An output path made absolute while the working folder is still the
//! user's: a script may change it (tdbSetWorkingDirectory) once it runs.
std::string outputPath(const CArguments& arguments, const std::string& option)
{
	// An option not given yields an empty path, which is passed on unchanged and means no output.
	const std::string path = arguments.value(option);
	if (path.empty())
		return path;
	std::error_code code;
	const std::filesystem::path absolute = std::filesystem::absolute(path, code);
	// When the absolute path cannot be formed, the path is kept as given.
	return code ? path : absolute.string();
}

//! The session of --watch, which runs until it is closed.
int runWatch(const CArguments& arguments, irr::s32 width, irr::s32 height, irr::s8 driver, irr::u32 scriptTimeLimit)
{
	// Options of a fixed-length run mean nothing in a session without an end, so any of them is a
	// usage error.
	for (const char* option : {"frames", "seconds", "screenshot-every", "input", "audio"})
		if (arguments.has(option))
		{
			std::cerr << "tandril run: --" << option << " does not go with --watch, which runs until it is closed\n";
			return 2;
		}
	CWatchRun::SOptions options;
	// There is exactly one positional argument here: runRunCommand checks that before it calls.
	options.Path = arguments.positional()[0];
	options.Width = width;
	options.Height = height;
	options.Driver = driver;
	options.Report = outputPath(arguments, "report");
	options.Screenshot = outputPath(arguments, "screenshot");
	options.Scene = sceneName(arguments.value("scene"));
	options.DebugConsole = !arguments.has("no-console");
	options.ScriptTimeLimit = scriptTimeLimit;
	options.DrawBehaviours = arguments.has("debug");
	CWatchRun session(options, std::cout, std::cerr);
	std::string error;
	if (!session.run(error))
	{
		std::cerr << "tandril run: " << error << "\n";
		return 1;
	}
	return 0;
}

} // namespace

int runRunCommand(int argc, char** argv)
{
	CArguments arguments;
	// The first list names options that take a value, the second names flags.
	const bool parsed = arguments.parse(argc, argv,
		{"frames", "seconds", "size", "driver", "screenshot", "screenshot-every", "input", "audio", "report", "scene",
			"script-timeout"},
		{"help", "h", "no-console", "watch", "debug"});
	// Help is honoured only when parsing succeeded, and before the file check, so "run --help"
	// needs no file.
	if (parsed && (arguments.has("help") || arguments.has("h")))
	{
		std::cout << Usage;
		return 0;
	}
	if (!parsed || arguments.positional().size() != 1)
	{
		std::cerr << "tandril run: " << (parsed ? "name one file to run" : arguments.error()) << "\n" << Usage;
		return 2;
	}
	CHeadlessRun::SOptions options;
	// Starts from the SOptions defaults, so leaving out --size keeps 640x480.
	long width = options.Width;
	long height = options.Height;
	if (arguments.has("size") && !parseSize(arguments.value("size"), width, height))
	{
		std::cerr << "tandril run: --size wants WIDTHxHEIGHT, such as 800x600\n";
		return 2;
	}
	const std::string driver = arguments.value("driver", "burnings");
	if (driver != "burnings" && driver != "opengl")
	{
		std::cerr << "tandril run: unknown driver '" << driver << "' (burnings, opengl)\n";
		return 2;
	}
	irr::u32 scriptTimeLimit = 0;
	if (!parseScriptTimeout(arguments, scriptTimeLimit))
		return 2;
	// Watch mode branches off after the shared checks, so frames, seconds and screenshot-every are
	// never parsed for it.
	if (arguments.has("watch"))
		return runWatch(arguments, irr::s32(width), irr::s32(height), driver == "opengl" ? 5 : 2, scriptTimeLimit);
	long frames = 60;
	long every = 0;
	if (arguments.has("frames") && arguments.has("seconds"))
	{
		std::cerr << "tandril run: give --frames or --seconds, not both\n";
		return 2;
	}
	// Both are range-checked to 1..1000000, so a zero or negative count is a usage error.
	if (!arguments.intValue("frames", 1, 1000000, frames) || !arguments.intValue("screenshot-every", 1, 1000000, every))
	{
		std::cerr << "tandril run: " << arguments.error() << "\n";
		return 2;
	}
	if (arguments.has("seconds"))
	{
		char* end = nullptr;
		const std::string text = arguments.value("seconds");
		const double seconds = std::strtod(text.c_str(), &end);
		if (text.empty() || *end || !(seconds > 0) || seconds > 10000)
		{
			std::cerr << "tandril run: --seconds wants a positive number of seconds\n";
			return 2;
		}
		// Whole frames that cover the time, rounded up; the small epsilon keeps float error from
		// adding a frame. 0.5 s gives 30 frames, and 1.01 s gives 60.6, rounded up to 61.
		frames = long(std::ceil(seconds * 60 - 1e-9));
	}
	// A screenshot interval without a path has nowhere to write.
	if (every > 0 && !arguments.has("screenshot"))
	{
		std::cerr << "tandril run: --screenshot-every needs --screenshot PATH\n";
		return 2;
	}
	options.Frames = irr::u32(frames);
	options.Width = irr::s32(width);
	options.Height = irr::s32(height);
	options.Driver = driver == "opengl" ? 5 : 2;
	options.Screenshot = outputPath(arguments, "screenshot");
	options.ScreenshotEvery = irr::u32(every);
	options.Report = outputPath(arguments, "report");
	options.Audio = outputPath(arguments, "audio");
	options.Scene = sceneName(arguments.value("scene"));
	options.DebugConsole = !arguments.has("no-console");
	options.ScriptTimeLimit = scriptTimeLimit;
	options.DrawBehaviours = arguments.has("debug");

	std::string error;
	// Input is loaded before the document, so a bad input script fails without reading a possibly
	// large document.
	if (arguments.has("input"))
	{
		CInputScript input;
		if (!input.load(arguments.value("input"), error))
		{
			std::cerr << "tandril run: " << error << "\n";
			return 1;
		}
		options.Events = input.events();
	}
	// The document's bytes land in options.Document, which the headless run then takes over by
	// move.
	if (!CDocumentPackage::readAny(arguments.positional()[0], options.Document, std::cerr, error))
	{
		std::cerr << "tandril run: " << error << "\n";
		return 1;
	}
	if (!CHeadlessRun::run(std::move(options), std::cout, error))
	{
		std::cerr << "tandril run: " << error << "\n";
		return 1;
	}
	return 0;
}

} // namespace tandril::tools
