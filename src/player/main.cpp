#include "platform/CCommandLineArguments.h"
#include "platform/CExecutablePath.h"
#include "player/CPlayer.h"
#include "player/CPresentationFile.h"
#include "player/SCommandLine.h"
#include "player/SPlayerMarker.h"

#include <string>
#include <vector>

namespace
{

//! Keeps the marker in the program, where publish looks for it.
[[gnu::used]] const char* const PlayerMarker = tandril::SPlayerMarker::Text;

} // namespace

int main(int argc, char** argv)
{
	const std::vector<std::string> arguments = tandril::CCommandLineArguments::get(argc, argv);
	std::vector<const char*> pointers;
	for (const std::string& argument : arguments)
		pointers.push_back(argument.c_str());
	const tandril::SCommandLine options =
		tandril::SCommandLine::parse(static_cast<int>(pointers.size()), pointers.data());
	// The presentation is this program's own trailer and document.
	irr::core::stringc self;
	tandril::CPresentationFile presentation(tandril::CExecutablePath::get(self) ? self.c_str() : nullptr);
	{
		tandril::CPlayer player(presentation.get(), options.DebugMode, options.Windowed,
			options.ScriptPath.empty() ? nullptr : options.ScriptPath.c_str());
		// Loaded: a large document's bytes need not stay for the whole show.
		presentation.releaseDocument();
		player.run();
	}
	return 0;
}
