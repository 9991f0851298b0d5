#include "actions/CTDActionSwitchToScene.h"

#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"
#include "script/ITDControlInterface.h"

#include <IAttributes.h>

using namespace irr;

namespace tandril
{

s32 CTDActionSwitchToScene::getType() const
{
	return ETAT_SWITCH_TO_SCENE;
}

ITDAction* CTDActionSwitchToScene::clone() const
{
	CTDActionSwitchToScene* copy = new CTDActionSwitchToScene();
	copy->SceneName = SceneName;
	return copy;
}

void CTDActionSwitchToScene::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	if (!current || !context.SceneManager || !context.Control)
		return;
	// The player reports a name no scene has and stays where it is.
	context.Control->switchToScene(SceneName.c_str());
}

void CTDActionSwitchToScene::writeAttributes(io::IAttributes* out, scene::ISceneManager*) const
{
	out->addString("Scene", SceneName.c_str());
}

void CTDActionSwitchToScene::readAttributes(io::IAttributes* in, scene::ISceneManager*)
{
	SceneName = in->getAttributeAsString("Scene");
}

void CTDActionSwitchToScene::describe(IVornRecordFields& f)
{
	SceneName = f.string("SceneName", SceneName);
	f.reserved();
}

IReferenceCounted* CTDActionSwitchToScene::create(const SVornCreation&)
{
	return new CTDActionSwitchToScene();
}

} // namespace tandril
