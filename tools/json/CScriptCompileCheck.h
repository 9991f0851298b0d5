#ifndef TANDRIL_TOOLS_CSCRIPTCOMPILECHECK_H
#define TANDRIL_TOOLS_CSCRIPTCOMPILECHECK_H

#include <string>

namespace tandril::tools
{

//! Compiles a script the way the player will, without running it, so that
//! a description's script errors show when it is packed.
class CScriptCompileCheck
{
public:
	//! False with error "SOURCE:LINE:COLUMN: message" when the text (up to
	//! its first zero byte, as the player reads it) does not compile.
	static bool check(const std::string& text, const std::string& sourceName, std::string& error);
};

} // namespace tandril::tools

#endif
