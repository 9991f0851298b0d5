#ifndef TANDRIL_SCRIPT_CSCRIPTNATIVECALL_H
#define TANDRIL_SCRIPT_CSCRIPTNATIVECALL_H

#include "script/CScriptArguments.h"
#include "script/CSquirrelScriptEngine.h"

namespace irr::scene
{
class ISceneManager;
class ISceneNode;
} // namespace irr::scene
namespace irr::video
{
class ITexture;
}

namespace tandril
{

//! What a tdb native works with: the engine of its VM and the call's
//! arguments (read once, released when the native returns).
class CScriptNativeCall
{
public:
	explicit CScriptNativeCall(SQVM* vm);

	//! Null for a VM that no engine with a device made; natives then do nothing.
	tandril::CSquirrelScriptEngine* engine() const { return Engine; }
	CScriptArguments& arguments() { return *Arguments; }
	irr::u32 count() const { return Arguments ? Arguments->count() : 0; }

	//! The node argument at index when it lives under manager's root; else null.
	irr::scene::ISceneNode* node(irr::scene::ISceneManager* manager, irr::u32 index);

	//! The texture of that file name: the driver's, else loaded from the
	//! file, which on disk must be a regular file (a FIFO would block the
	//! player); null otherwise. A refused file is logged once per name.
	irr::video::ITexture* texture(const irr::c8* name);

	//! A line in the engine's log at information level.
	void log(const irr::c8* text, const irr::c8* hint = nullptr) const;

	//! Pushes a node handle (0 for none); returns 1, the pushed-value count.
	int pushNode(irr::scene::ISceneNode* node) const;

	~CScriptNativeCall();
	CScriptNativeCall(const CScriptNativeCall&) = delete;
	CScriptNativeCall& operator=(const CScriptNativeCall&) = delete;

private:
	tandril::CSquirrelScriptEngine* Engine;
	CScriptArguments* Arguments = nullptr;
};

} // namespace tandril

#endif
