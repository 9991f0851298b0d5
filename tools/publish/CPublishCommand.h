#ifndef TANDRIL_TOOLS_CPUBLISHCOMMAND_H
#define TANDRIL_TOOLS_CPUBLISHCOMMAND_H

#include "player/SExecutableTrailer.h"

#include <string>

namespace tandril::tools
{

//! `tandril publish`: appends a document and a trailer to the player program.
class CPublishCommand
{
public:
	//! argv[0] is the subcommand's name. Returns the process exit code.
	static int run(int argc, const char* const* argv);

	//! The system a published program runs on.
	enum class ETarget
	{
		Linux,
		Windows
	};

	//! Writes player + document + trailer to output atomically; false with
	//! error set on failure, leaving no output behind. The player must be ours
	//! and a program of the target's kind (ELF for Linux, 64-bit PE for
	//! Windows).
	static bool publish(const std::string& player, const std::string& document, const std::string& output,
		SExecutableTrailer trailer, std::string& error, ETarget target = ETarget::Linux);

	//! The target for a name ("linux", "windows"); false when unknown.
	static bool targetFromName(const std::string& name, ETarget& target);

	//! The player program's file name for a target.
	static const char* playerName(ETarget target);

	//! The trailer's values when no option changes them: the player's own
	//! defaults, rendering through OpenGL.
	static SExecutableTrailer defaultTrailer();

	//! Trailer driver number for a renderer name, or -1.
	static int driverFromName(const std::string& name);
};

} // namespace tandril::tools

#endif
