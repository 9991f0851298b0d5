#include "player/CPlayer.h"
#include "player/SCommandLine.h"

int main(int argc, char** argv)
{
	const tandril::SCommandLine options = tandril::SCommandLine::parse(argc, argv);
	{
		tandril::CPlayer player(options.DebugMode, options.Windowed,
			options.ScriptPath.empty() ? nullptr : options.ScriptPath.c_str());
		player.run();
	}
	return 0;
}
