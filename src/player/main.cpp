#include "player/CPlayer.h"
#include "player/SCommandLine.h"
#include "player/SPlayerMarker.h"

namespace
{

//! Keeps the marker in the program, where publish looks for it.
[[gnu::used]] const char* const PlayerMarker = tandril::SPlayerMarker::Text;

} // namespace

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
