#include "sound/CSoundCommand.h"

// Stand-alone form of "tandril sound" for trying the engine on its own.
int main(int argc, char** argv)
{
	return runSoundCommand(argc, argv);
}
