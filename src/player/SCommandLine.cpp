/*
 * Scans the arguments once, setting flags on exact matches and taking the rest of a "-script:"
 * argument as the path.
 */
#include "player/SCommandLine.h"

#include <cstring>

namespace tandril
{

SCommandLine SCommandLine::parse(int argc, const char* const* argv)
{
	static const char ScriptPrefix[] = "-script:";
	// Eight characters, without the terminator; "-script:" alone gives an empty path, which reads
	// as none.
	const size_t prefixLength = sizeof(ScriptPrefix) - 1;

	SCommandLine result;
	for (int i = 1; i < argc; ++i)
	{
		const char* argument = argv[i];
		if (!argument)
			continue;
		if (std::strcmp(argument, "-debug") == 0)
			result.DebugMode = true;
		else if (std::strcmp(argument, "-windowed") == 0)
			result.Windowed = true;
		else if (std::strncmp(argument, ScriptPrefix, prefixLength) == 0)
			result.ScriptPath = argument + prefixLength;
	}
	return result;
}

} // namespace tandril
