#ifndef TANDRIL_TESTS_SUPPORT_CCOUNTINGACTION_H
#define TANDRIL_TESTS_SUPPORT_CCOUNTINGACTION_H

#include "actions/ITDAction.h"
#include "support/CBehaviourTest.h"

#include <ISceneManager.h>
#include <ISceneNode.h>

#include <functional>

namespace tandril::test
{

//! An action that logs each run with its current node and scene manager.
class CCountingAction : public ITDAction
{
public:
	//! Outside the document's action types.
	static constexpr irr::s32 Type = 1000;

	//! onRun (optional) is called after logging, with the current node.
	explicit CCountingAction(SActionLog& log, std::function<void(irr::scene::ISceneNode*)> onRun = {})
		: Log(log), OnRun(std::move(onRun))
	{
	}

	irr::s32 getType() const override { return Type; }
	ITDAction* clone() const override { return new CCountingAction(Log, OnRun); }
	void execute(irr::scene::ISceneNode* node, const STDActionContext& context) override
	{
		Log.CurrentNodes.push_back(node ? node->getName() : "");
		Log.Managers.push_back(context.SceneManager);
		if (OnRun)
			OnRun(node);
	}
	void writeAttributes(irr::io::IAttributes*, irr::scene::ISceneManager*) const override {}
	void readAttributes(irr::io::IAttributes*, irr::scene::ISceneManager*) override {}
	void writeContent(CVornSerializer*) const override {}
	void readContent(CVornDeserializer*) override {}

private:
	SActionLog& Log;
	std::function<void(irr::scene::ISceneNode*)> OnRun;
};

} // namespace tandril::test

#endif
