#include "script/CScriptNativeCall.h"

#include "platform/CRegularFile.h"
#include "script/CScriptNodeHandle.h"

#include <IFileSystem.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

#include <string>
#include <vector>

using namespace irr;

namespace tandril
{

CScriptNativeCall::CScriptNativeCall(SQVM* vm)
	: Engine(CSquirrelScriptEngine::fromVM(vm))
{
	// Without a device there is no scene, driver or log to work with.
	if (Engine && !Engine->getDevice())
		Engine = nullptr;
	if (Engine)
		Arguments = new CScriptArguments(*Engine, vm);
}

CScriptNativeCall::~CScriptNativeCall()
{
	delete Arguments;
}

scene::ISceneNode* CScriptNativeCall::node(scene::ISceneManager* manager, u32 index)
{
	if (!Engine)
		return nullptr;
	void* handle = Arguments->getPointer(index);
	scene::ISceneNode* node = CScriptNodeHandle::resolve(manager, handle);
	// Once per run: a frame handler holding a removed node's handle would
	// repeat the line at every frame.
	if (!node && handle && Engine->isFirstReport(CScriptNodeHandle::StaleMessage))
		log(CScriptNodeHandle::StaleMessage);
	return node;
}

video::ITexture* CScriptNativeCall::texture(const c8* name)
{
	video::IVideoDriver* driver = Engine ? Engine->getDevice()->getVideoDriver() : nullptr;
	if (!driver || !name || !*name)
		return nullptr;
	// Cached under the absolute name, as the driver itself keeps files.
	const io::path absolute = Engine->getDevice()->getFileSystem()->getAbsolutePath(name);
	if (video::ITexture* known = driver->findTexture(absolute))
		return known;
	if (video::ITexture* known = driver->findTexture(name))
		return known;
	std::vector<c8> bytes;
	std::string reason;
	switch (CRegularFile::read(absolute.c_str(), bytes, reason))
	{
	case CRegularFile::ERF_MISSING:
		// Perhaps in an archive of the file system; the driver looks there.
		return driver->getTexture(name);
	case CRegularFile::ERF_REFUSED:
		if (Engine->isFirstReport(std::string("texture ") + absolute.c_str()))
			log((std::string("Could not load the texture ") + name + ": " + reason).c_str());
		return nullptr;
	case CRegularFile::ERF_READ:
		break;
	}
	io::IReadFile* file = Engine->getDevice()->getFileSystem()->createMemoryReadFile(bytes.data(), s32(bytes.size()),
		absolute, false);
	video::ITexture* result = file ? driver->getTexture(file) : nullptr;
	if (file)
		file->drop();
	return result;
}

void CScriptNativeCall::log(const c8* text, const c8* hint) const
{
	if (!Engine || !Engine->getDevice() || !Engine->getDevice()->getLogger())
		return;
	if (hint)
		Engine->getDevice()->getLogger()->log(text, hint, ELL_INFORMATION);
	else
		Engine->getDevice()->getLogger()->log(text, ELL_INFORMATION);
}

int CScriptNativeCall::pushNode(scene::ISceneNode* node) const
{
	Engine->pushUserPointer(node);
	return 1;
}

} // namespace tandril
