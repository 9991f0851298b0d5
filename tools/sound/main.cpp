#include "common/CCommandGuard.h"
#include "sound/CSoundCommand.h"

#include <iostream>

// Stand-alone form of "tandril sound" for trying the engine on its own.
int main(int argc, char** argv)
{
	return tandril::tools::CCommandGuard::run("tandril-sound", [&] { return runSoundCommand(argc, argv); }, std::cerr);
}
