#ifndef TANDRIL_TOOLS_CCOMMANDGUARD_H
#define TANDRIL_TOOLS_CCOMMANDGUARD_H

#include <functional>
#include <ostream>
#include <string>

namespace tandril::tools
{

//! The last resort of every command: an exception that no code below
//! caught (a library's, most likely) ends the command with a message and
//! exit status 1 instead of an abort, and the stack is unwound on the way,
//! so that temporary files are removed as on any other failure.
class CCommandGuard
{
public:
	//! Runs command and returns its status; name starts the message ("tandril run").
	static int run(const std::string& name, const std::function<int()>& command, std::ostream& err);
};

} // namespace tandril::tools

#endif
