#ifndef TANDRIL_TOOLS_PUBLISH_CTOOLPATHS_H
#define TANDRIL_TOOLS_PUBLISH_CTOOLPATHS_H

#include <string>

namespace tandril::tools
{

//! Locations of the programs that come with the tool.
class CToolPaths
{
public:
	//! The program of that name in the running tool's own folder.
	static std::string siblingProgram(const std::string& name);
};

} // namespace tandril::tools

#endif
