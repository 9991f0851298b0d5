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

	//! Writes player + document + trailer to output atomically; false with
	//! error set on failure, leaving no output behind.
	static bool publish(const std::string& player, const std::string& document, const std::string& output,
		SExecutableTrailer trailer, std::string& error);

	//! The trailer's values when no option changes them: the player's own
	//! defaults, rendering through OpenGL.
	static SExecutableTrailer defaultTrailer();

	//! Trailer driver number for a renderer name, or -1.
	static int driverFromName(const std::string& name);
};

} // namespace tandril::tools

#endif
