#include "SoundFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

// Every OpenAL Soft device this process opens writes to a wave file: the
// tests listen to what the engine really played, and need no sound card.
// OpenAL Soft reads its configuration once, before the first device opens.
int main(int argc, char** argv)
{
	const std::string config = soundtest::tempDirectory() + "/alsoft.conf";
	std::ofstream(config) << "drivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
							 "hrtf = false\ndither = false\n\n[wave]\nfile = "
						  << soundtest::recordingPath() << "\n";
	setenv("ALSOFT_CONF", config.c_str(), 1);
	unsetenv("ALSOFT_DRIVERS");
	testing::InitGoogleTest(&argc, argv);
	const int result = RUN_ALL_TESTS();
	std::system(("rm -rf " + soundtest::tempDirectory()).c_str());
	return result;
}
