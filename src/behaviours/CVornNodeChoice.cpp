/*
 * Turns an enumeration attribute's text into a node id, taking authoring-tool ids written as
 * numbers and otherwise keeping the current node only while its name still matches.
 */
#include "behaviours/CVornNodeChoice.h"

#include <ISceneManager.h>

#include <cerrno>
#include <cstdlib>

using namespace irr;

namespace tandril
{

s32 CVornNodeChoice::read(const core::stringc& value, s32 current, bool keep, scene::ISceneManager* manager)
{
	s32 id = 0;
	if (parseWholeNumber(value, id) && id >= FirstEditorNodeId)
		return id;
	const scene::ISceneNode* node = manager && current != -1 ? manager->getSceneNodeFromId(current) : nullptr;
	return keep && node && value == node->getName() ? current : -1;
}

bool CVornNodeChoice::parseWholeNumber(const core::stringc& text, s32& out)
{
	if (text.empty())
		return false;
	c8* end = nullptr;
	errno = 0;
	const long value = std::strtol(text.c_str(), &end, 10);
	// end must reach the terminator, so "12abc" fails; the range check keeps a wider long inside
	// s32.
	if (errno != 0 || *end != 0 || value < -0x7FFFFFFFL - 1 || value > 0x7FFFFFFFL)
		return false;
	out = s32(value);
	return true;
}

} // namespace tandril
