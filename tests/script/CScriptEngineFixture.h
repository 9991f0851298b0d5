#ifndef TANDRIL_TESTS_SCRIPT_CSCRIPTENGINEFIXTURE_H
#define TANDRIL_TESTS_SCRIPT_CSCRIPTENGINEFIXTURE_H

#include "script/CSquirrelScriptEngine.h"

#include <IEventReceiver.h>
#include <IrrlichtDevice.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tandril::test
{

//! Keeps every line the engine's logger posts.
class CLogRecorder : public irr::IEventReceiver
{
public:
	bool OnEvent(const irr::SEvent& event) override;
	std::vector<std::string> Lines;
	//! True when some line equals text.
	bool has(const std::string& text) const;
	//! True when some line contains text.
	bool contains(const std::string& text) const;
};

//! A null-driver device whose log lines are recorded, and a script engine
//! with the standard libraries and the script API.
class CScriptEngineFixture : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	//! Runs code and returns what it printed, one entry per logged line.
	std::vector<std::string> runAndLog(const std::string& code, bool* result = nullptr);
	//! The last logged line of running code, or "" when it logged nothing.
	std::string printed(const std::string& code);

	CLogRecorder Log;
	irr::IrrlichtDevice* Device = nullptr;
	tandril::CSquirrelScriptEngine* Engine = nullptr;
};

} // namespace tandril::test

#endif
