/*
 * Copies argv as given into strings, and a null entry becomes an empty string.
 */
#include "platform/CCommandLineArguments.h"

namespace tandril
{

std::vector<std::string> CCommandLineArguments::get(int argc, char** argv)
{
	std::vector<std::string> arguments;
	for (int i = 0; i < argc; ++i)
		arguments.emplace_back(argv[i] ? argv[i] : "");
	return arguments;
}

} // namespace tandril
