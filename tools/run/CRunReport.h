#ifndef TANDRIL_TOOLS_CRUNREPORT_H
#define TANDRIL_TOOLS_CRUNREPORT_H

#include <irrTypes.h>

#include <string>

namespace tandril
{
class CPlayer;
}

namespace tandril::tools
{

//! The state of a run as JSON: the scene, the active camera and where it
//! looks, the scene's nodes, the frame count and virtual time, the debug
//! console's lines and the variables.
class CRunReport
{
public:
	//! Writes the report to path, which appears only complete; false with
	//! error set when it cannot be written.
	static bool write(const CPlayer& player, irr::u32 framesDrawn, irr::u32 timeMs, const std::string& path,
		std::string& error);

	//! The name of the player's current scene, or empty.
	static std::string currentSceneName(const CPlayer& player);
};

} // namespace tandril::tools

#endif
