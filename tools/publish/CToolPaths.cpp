/*
 * Resolves a program name against the running executable's folder; the bare name comes back when
 * that path is unknown or has no slash.
 */
#include "publish/CToolPaths.h"

#include "platform/CExecutablePath.h"

namespace tandril::tools
{

std::string CToolPaths::siblingProgram(const std::string& name)
{
	irr::core::stringc self;
	if (!CExecutablePath::get(self))
		return name;
	const std::string path = self.c_str();
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

} // namespace tandril::tools
