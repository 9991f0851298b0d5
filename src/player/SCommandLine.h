#ifndef TANDRIL_PLAYER_SCOMMANDLINE_H
#define TANDRIL_PLAYER_SCOMMANDLINE_H

#include <irrString.h>

namespace tandril
{

//! The player's command-line options.
struct SCommandLine
{
	bool DebugMode = false;
	bool Windowed = false;
	//! Empty when no script file was named.
	irr::core::stringc ScriptPath;

	//! Reads the arguments after argv[0]; unknown arguments are ignored and a
	//! later "-script:" replaces an earlier one.
	static SCommandLine parse(int argc, const char* const* argv);
};

} // namespace tandril

#endif
