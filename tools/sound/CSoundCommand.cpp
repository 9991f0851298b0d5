/*
 * Runs the sound command. parse fills an SOptions, and every file is checked to be a plain sound
 * file. With --record, a temporary OpenAL Soft configuration is written that sends the output into
 * a CAtomicFile's temporary path. One engine then plays all the files, polled until they end or
 * the time limit passes. Sounds and engine are dropped before a recording is checked and
 * committed. The ALSOFT_ environment variables are set before createSoundDevice is called, as the
 * engine's output is chosen there.
 */
#include "sound/CSoundCommand.h"

#include "audrel/audrel.h"
#include "common/CAtomicFile.h"
#include "common/CInputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

const char* const USAGE =
	"Usage: tandril sound FILE... [--3d X,Y,Z] [--listener X,Y,Z] [--volume V] [--loop]\n"
	"                     [--seconds S] [--driver auto|alsa|null] [--record OUT.wav]\n"
	"\n"
	"Plays sound files (WAV, Ogg Vorbis, MOD/XM/S3M/IT, MP3 with the zvpmp3 plugin)\n"
	"through the player's sound engine and prints the engine's messages.\n"
	"\n"
	"  --3d X,Y,Z         play as 3D sounds at this position\n"
	"  --listener X,Y,Z   listener position (looking along +Z, up +Y); default 0,0,0\n"
	"  --volume V         sound volume from 0 to 1; default 1\n"
	"  --loop             loop the sounds (stop them with --seconds or Ctrl-C)\n"
	"  --seconds S        stop after S seconds; default: when every sound has ended\n"
	"  --driver D         auto (OpenAL Soft's default output), alsa, or null (silent)\n"
	"  --record OUT.wav   write what the engine plays to OUT.wav instead of the speakers;\n"
	"                     OUT.wav is replaced only when every file played to the end\n"
	"\n"
	"Exit status: 0 when every file played, 1 when a file could not be played, 2 on bad usage.\n";

// Settings gathered by parse. The defaults are 2D sounds at full volume, a listener at the origin,
// no time limit and the automatic driver.
struct SOptions
{
	std::vector<std::string> Files;
	bool Is3D = false;
	// Used only when Is3D is set.
	audrel::SVector3 Position;
	audrel::SVector3 Listener;
	float Volume = 1.f;
	bool Loop = false;
	// Negative means no limit: the run ends when every sound has finished.
	double Seconds = -1.;
	audrel::ESoundOutputDriver Driver = audrel::ESOD_AUTO_DETECT;
	// Records whether --driver appeared at all, so an explicit --driver auto is still allowed with
	// --record.
	bool DriverGiven = false;
	std::string Record;
};

// Parses exactly three finite numbers separated by commas. E.g. "1,2.5,-3" gives (1, 2.5, -3),
// while "1,2" fails because the second number is followed by the end, not a comma. v is left
// unchanged on failure.
bool parseVector(const char* text, audrel::SVector3& v)
{
	float values[3];
	const char* p = text;
	for (int i = 0; i < 3; ++i)
	{
		char* end = nullptr;
		values[i] = std::strtof(p, &end);
		if (end == p || !std::isfinite(values[i]))
			return false;
		if (i < 2 && *end != ',')
			return false;
		if (i == 2 && *end != '\0')
			return false;
		// Steps past the comma; after the third number the loop ends, so the end of the string is
		// never passed.
		p = end + 1;
	}
	v = {values[0], values[1], values[2]};
	return true;
}

// Accepts one whole finite number: "0.5" passes, while "0.5s", "" and "inf" fail. value is written
// even on failure.
bool parseNumber(const char* text, double& value)
{
	char* end = nullptr;
	value = std::strtod(text, &end);
	return end != text && *end == '\0' && std::isfinite(value);
}

//! Returns 0 to go on, otherwise the exit code.
int parse(int argc, char** argv, SOptions& options)
{
	for (int i = 1; i < argc; ++i)
	{
		const std::string arg = argv[i];
		if (arg == "--help" || arg == "-h")
		{
			std::fputs(USAGE, stdout);
			// -1 stands for help printed; runSoundCommand turns it into exit code 0.
			return -1;
		}
		const bool takesValue = arg == "--3d" || arg == "--listener" || arg == "--volume" || arg == "--seconds" ||
			arg == "--driver" || arg == "--record";
		if (takesValue && i + 1 >= argc)
		{
			std::fprintf(stderr, "tandril sound: %s needs a value\n", arg.c_str());
			return 2;
		}
		const char* value = takesValue ? argv[i + 1] : nullptr;
		double number = 0.;
		bool ok = true;
		// Is3D takes the parse result, so a bad --3d value leaves it false before the error
		// return.
		if (arg == "--3d")
			ok = options.Is3D = parseVector(value, options.Position);
		else if (arg == "--listener")
			ok = parseVector(value, options.Listener);
		else if (arg == "--volume")
		{
			ok = parseNumber(value, number) && number >= 0. && number <= 1.;
			options.Volume = static_cast<float>(number);
		}
		else if (arg == "--seconds")
		{
			ok = parseNumber(value, number) && number >= 0.;
			options.Seconds = number;
		}
		else if (arg == "--driver")
		{
			options.DriverGiven = true;
			const std::string driver = value;
			if (driver == "auto")
				options.Driver = audrel::ESOD_AUTO_DETECT;
			else if (driver == "alsa")
				options.Driver = audrel::ESOD_ALSA;
			else if (driver == "null")
				options.Driver = audrel::ESOD_NULL;
			else
				ok = false;
		}
		else if (arg == "--record")
			options.Record = value;
		else if (arg == "--loop")
			options.Loop = true;
		else if (arg.size() > 1 && arg[0] == '-')
		{
			std::fprintf(stderr, "tandril sound: unknown option %s\n%s", arg.c_str(), USAGE);
			return 2;
		}
		else
			options.Files.push_back(arg);
		// Only value-taking options can set ok to false, so value is never null here.
		if (!ok)
		{
			std::fprintf(stderr, "tandril sound: bad value for %s: %s\n", arg.c_str(), value);
			return 2;
		}
		// Skips the value just used; a value-taking option consumes the next argument whatever it
		// starts with.
		if (takesValue)
			++i;
	}
	if (options.Files.empty())
	{
		std::fprintf(stderr, "tandril sound: no sound file given\n%s", USAGE);
		return 2;
	}
	// Recording goes through ESOD_AUTO_DETECT and the configuration's driver list, so any other
	// explicit driver is refused.
	if (!options.Record.empty() && options.DriverGiven && options.Driver != audrel::ESOD_AUTO_DETECT)
	{
		std::fputs("tandril sound: --record writes through the automatic driver; leave out --driver\n", stderr);
		return 2;
	}
	return 0;
}

//! Points OpenAL Soft at its wave-file writer for this process. Must run
//! before the first device is opened; returns the config file to remove.
std::string selectWaveWriter(const std::string& output)
{
	// mkstemp replaces the X's with a unique name and creates the file, so path then holds the
	// configuration's real name.
	char path[] = "/tmp/tandril-sound-XXXXXX";
	const int fd = mkstemp(path);
	if (fd < 0)
		return {};
	// The [wave] section's file key is where the writer puts the samples: here the CAtomicFile's
	// temporary path.
	const std::string config = "drivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
							   "hrtf = false\n\n[wave]\nfile = " +
		output + "\n";
	const bool written = write(fd, config.data(), config.size()) == static_cast<ssize_t>(config.size());
	close(fd);
	// A short write leaves no configuration behind; the empty return tells the caller to stop.
	if (!written)
	{
		unlink(path);
		return {};
	}
	setenv("ALSOFT_CONF", path, 1);
	unsetenv("ALSOFT_DRIVERS"); // it would win over the file's driver list
	return path;
}

//! Whether the wave writer closed the file: its RIFF size matches the file.
bool isFinishedWave(const std::string& path, std::string& error)
{
	unsigned char header[8] = {};
	struct stat info = {};
	const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	// Needs the file to open, be stat-able and yield its first 8 bytes; otherwise the header stays
	// zero.
	const bool headerRead = fd >= 0 && fstat(fd, &info) == 0 && pread(fd, header, sizeof(header), 0) == ssize_t(sizeof(header));
	if (fd >= 0)
		close(fd);
	// Bytes 4 to 7 of a RIFF file are a little-endian count of the bytes after the first 8. E.g. a
	// finished 1044-byte file holds 1036 there.
	const unsigned long long riffSize = (unsigned long long)header[4] | (unsigned long long)header[5] << 8
		| (unsigned long long)header[6] << 16 | (unsigned long long)header[7] << 24;
	// A file under 44 bytes, without the RIFF tag, or whose count disagrees with its size is taken
	// as unfinished.
	if (!headerRead || info.st_size < 44 || std::memcmp(header, "RIFF", 4) != 0
		|| riffSize + 8 != (unsigned long long)info.st_size)
	{
		error = "the recording was not finished by the sound output; nothing was written";
		return false;
	}
	return true;
}

} // namespace

int runSoundCommand(int argc, char** argv)
{
	SOptions options;
	const int parsed = parse(argc, argv, options);
	if (parsed != 0)
		return parsed < 0 ? 0 : parsed;

	// The engine's file reading would block on a FIFO and fail late on a
	// folder or device.
	for (const std::string& file : options.Files)
	{
		std::string error;
		if (!tandril::tools::CInputFile::checkKind(file, "sound", error))
		{
			std::fprintf(stderr, "tandril sound: %s\n", error.c_str());
			return 1;
		}
	}

	// The wave writer fills a temporary file beside the recording, which
	// becomes the recording only when the run succeeds.
	std::unique_ptr<tandril::tools::CAtomicFile> recording;
	std::string config;
	if (!options.Record.empty())
	{
		recording = std::make_unique<tandril::tools::CAtomicFile>(options.Record);
		if (!recording->isOpen())
		{
			std::fprintf(stderr, "tandril sound: %s\n", recording->error().c_str());
			return 1;
		}
		config = selectWaveWriter(recording->temporaryPath());
		if (config.empty())
		{
			std::fputs("tandril sound: cannot write a temporary OpenAL Soft configuration\n", stderr);
			return 1;
		}
	}
	else if (options.Driver == audrel::ESOD_ALSA)
		setenv("ALSOFT_DRIVERS", "alsa", 1); // OpenAL Soft picks its backend once per process

	const int engineOptions = audrel::ESEO_MULTI_THREADED | audrel::ESEO_LOAD_PLUGINS | audrel::ESEO_USE_3D_BUFFERS |
		audrel::ESEO_PRINT_DEBUG_INFO_TO_STDOUT;
	audrel::ISoundEngine* engine = audrel::createSoundDevice(options.Driver, engineOptions);
	// The configuration file is removed as soon as engine creation returns, whether or not it
	// succeeded.
	if (!config.empty())
		unlink(config.c_str());
	if (!engine)
	{
		std::fputs("tandril sound: no sound output could be started\n", stderr);
		return 1;
	}
	engine->setListener(options.Listener, audrel::SVector3{0.f, 0.f, 1.f});

	int status = 0;
	std::vector<audrel::IPlayingSound*> sounds;
	for (const std::string& file : options.Files)
	{
		// A file that cannot be played sets exit status 1, but the others still play.
		audrel::IPlayingSound* sound = options.Is3D
			? engine->playSound3D(file.c_str(), options.Position, options.Loop, true, true)
			: engine->playSound2D(file.c_str(), options.Loop, true, true);
		if (!sound)
		{
			status = 1;
			continue;
		}
		sound->setVolume(options.Volume);
		sounds.push_back(sound);
	}
	for (audrel::IPlayingSound* sound : sounds)
		sound->setIsPaused(false);

	const auto start = std::chrono::steady_clock::now();
	// Polls every 20 ms. With no playable sounds, playing stays false and the loop ends at once; a
	// limit of 0 seconds stops on the first pass.
	for (;;)
	{
		bool playing = false;
		for (audrel::IPlayingSound* sound : sounds)
			playing = playing || !sound->isFinished();
		const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		if (!playing || (options.Seconds >= 0. && elapsed >= options.Seconds))
			break;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	// Sounds and engine are dropped before the recording is checked, since the header count is
	// only right once the writer has closed the file.
	for (audrel::IPlayingSound* sound : sounds)
	{
		sound->stop();
		sound->drop();
	}
	engine->drop();
	// A failed file leaves the temporary output uncommitted, so an existing OUT.wav stays.
	if (recording && status == 0)
	{
		std::string error;
		if (!isFinishedWave(recording->temporaryPath(), error) || !recording->commit(0644))
		{
			// isFinishedWave's message wins; otherwise the error is commit's.
			std::fprintf(stderr, "tandril sound: %s\n", error.empty() ? recording->error().c_str() : error.c_str());
			return 1;
		}
	}
	return status;
}
