#ifndef TANDRIL_TESTS_ACTIONS_CVARIABLEACTIONTEST_H
#define TANDRIL_TESTS_ACTIONS_CVARIABLEACTIONTEST_H

#include "actions/STDActionContext.h"
#include "platform/IDeviceFactory.h"
#include "player/CPlayer.h"
#include "services/CCarveServices.h"

#include <gtest/gtest.h>

#include <string>

namespace tandril::test
{

//! A player without a device (so with its variable store and nothing else)
//! reachable through a services object, as actions reach it.
class CVariableActionTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	ITDVariable* variable(const char* name) const;

	//! What a behaviour hands its actions: the scene manager, and the player
	//! and services of the services object while there is one.
	STDActionContext context(irr::scene::ISceneManager* manager = nullptr) const;

	//! "name" and the variable's type letter (s, i or f) and text, or
	//! "missing".
	std::string describe(const char* name) const;

	class CNoDevices : public IDeviceFactory
	{
	public:
		irr::IrrlichtDevice* createDevice(const irr::SIrrlichtCreationParameters&) override { return nullptr; }
	};

	CNoDevices Factory;
	CPlayer* Player = nullptr;
	tandril::carve::CCarveServices* Services = nullptr;
};

} // namespace tandril::test

#endif
