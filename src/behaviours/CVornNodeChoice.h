#ifndef TANDRIL_BEHAVIOURS_CVORNNODECHOICE_H
#define TANDRIL_BEHAVIOURS_CVORNNODECHOICE_H

#include <irrString.h>
#include <irrTypes.h>

namespace irr::scene
{
class ISceneManager;
}

namespace tandril
{

//! An enumeration attribute whose literals are node names, as behaviours
//! and actions that point at another node show it.
class CVornNodeChoice
{
public:
	//! Node ids the authoring tool gives start here; smaller numbers in such
	//! an attribute are not ids.
	static constexpr irr::s32 FirstEditorNodeId = 10;

	//! The id the attribute's value stands for: a number from the authoring
	//! tool, else current while keep holds and the value still names that
	//! node, else -1.
	static irr::s32 read(
		const irr::core::stringc& value, irr::s32 current, bool keep, irr::scene::ISceneManager* manager);

private:
	//! The text as a whole decimal number; false for any other text.
	static bool parseWholeNumber(const irr::core::stringc& text, irr::s32& out);
};

} // namespace tandril

#endif
