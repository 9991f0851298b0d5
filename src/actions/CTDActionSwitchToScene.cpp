/*
 * Stores a scene name and asks the control interface to switch to that scene when fired. The
 * editor attribute lists the running player's scene names when there are any and falls back to
 * free text otherwise. readAttributes takes either form as text.
 */
#include "actions/CTDActionSwitchToScene.h"

#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"
#include "script/ITDControlInterface.h"
#include "services/CarveServices.h"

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
	// The document's scenes are known only through the running player.
	carve::CarveServices* services = carve::getServices();
	ITDControlInterface* control = services ? services->getControlInterface() : nullptr;
	// names owns the strings the literals point into, so it must outlive the addEnum call.
	const core::array<core::stringc> names = control ? control->getSceneNames() : core::array<core::stringc>();
	if (names.empty())
	{
		out->addString("Scene", SceneName.c_str());
		return;
	}
	core::array<const c8*> literals;
	for (u32 i = 0; i < names.size(); ++i)
		literals.push_back(names[i].c_str());
	// The null entry ends the list for addEnum.
	literals.push_back(nullptr);
	out->addEnum("Scene", SceneName.c_str(), literals.const_pointer());
}

void CTDActionSwitchToScene::readAttributes(io::IAttributes* in, scene::ISceneManager*)
{
	SceneName = in->getAttributeAsString("Scene");
}

void CTDActionSwitchToScene::describe(IVornRecordFields& f)
{
	// The name comes before the reserved field in the record layout.
	SceneName = f.string("SceneName", SceneName);
	f.reserved();
}

IReferenceCounted* CTDActionSwitchToScene::create(const SVornCreation&)
{
	return new CTDActionSwitchToScene();
}

} // namespace tandril
