#ifndef TANDRIL_SCRIPT_CSCRIPTNODEHANDLE_H
#define TANDRIL_SCRIPT_CSCRIPTNODEHANDLE_H

namespace irr::scene
{
class ISceneManager;
class ISceneNode;
} // namespace irr::scene

namespace tandril
{

//! Scene nodes travel to scripts as raw addresses; one that comes back is
//! used only once it is found in the live tree of the scene manager in use.
class CScriptNodeHandle
{
public:
	//! The node at that address when it is the root of the manager or one of
	//! its descendants, compared by address only; otherwise null.
	static irr::scene::ISceneNode* resolve(irr::scene::ISceneManager* manager, void* handle);

	//! The line logged, once per run, for a non-zero handle that is not found
	//! (a removed node, another scene's node).
	static constexpr const char* StaleMessage = "Script node handle is not in the current scene";
};

} // namespace tandril

#endif
