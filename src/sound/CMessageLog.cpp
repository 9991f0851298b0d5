#include "CMessageLog.h"

#include "audrel/EAudrelTypes.h"

#include <cstdio>

namespace audrel
{

void CMessageLog::print(const std::string& text) const
{
	// One write per line keeps lines whole when the update thread prints too.
	const std::string line = text + "\n";
	if (Options & ESEO_PRINT_DEBUG_INFO_TO_DEBUGGER)
	{
		std::fputs(line.c_str(), stderr);
	}
	if (Options & ESEO_PRINT_DEBUG_INFO_TO_STDOUT)
	{
		std::fputs(line.c_str(), stdout);
		std::fflush(stdout);
	}
}

void CMessageLog::print(const char* text, const std::string& name) const
{
	print(std::string(text) + " " + name);
}

} // namespace audrel
