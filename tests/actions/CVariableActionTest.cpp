/*
 * Builds a player whose device factory always returns null and links it to a services object as
 * its control interface. Helpers then read the player's variables and build action contexts from
 * those services.
 */
#include "actions/CVariableActionTest.h"

#include "script/ITDVariable.h"

namespace tandril::test
{

void CVariableActionTest::SetUp()
{
	SPlayerEnvironment environment;
	environment.DeviceFactory = &Factory;
	Player = new CPlayer(SPresentation(), false, true, nullptr, environment);
	// This checks that the player really started without a device.
	ASSERT_EQ(Player->getDevice(), nullptr);
	Services = new tandril::carve::CCarveServices(nullptr, nullptr);
	Services->setControlInterface(Player);
}

void CVariableActionTest::TearDown()
{
	if (Services)
		Services->drop();
	// The services object, which points at the player as its control interface, is released before
	// the player is deleted.
	delete Player;
}

ITDVariable* CVariableActionTest::variable(const char* name) const
{
	return Player->getVariable(name, false);
}

std::string CVariableActionTest::describe(const char* name) const
{
	ITDVariable* found = variable(name);
	if (!found)
		return "missing";
	// Any variable that is neither a string nor an int is reported as "f".
	const char* type = found->isString() ? "s" : found->isInt() ? "i" : "f";
	return std::string(type) + " " + found->getValueAsString();
}

STDActionContext CVariableActionTest::context(irr::scene::ISceneManager* manager) const
{
	STDActionContext result;
	result.SceneManager = manager;
	result.Services = Services;
	// Control comes from the services object, so it follows setControlInterface and is null when
	// there are no services.
	result.Control = Services ? Services->getControlInterface() : nullptr;
	return result;
}

} // namespace tandril::test
