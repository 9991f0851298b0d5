/*
 * Builds a null-driver Irrlicht device whose log events go to a recorder, and a Squirrel script
 * engine on that device. runAndLog clears the recorder, runs code and returns every line logged
 * meanwhile; printed keeps only the last of them. TearDown drops the engine before the device.
 */
#include "CScriptEngineFixture.h"

#include <irrlicht.h>

namespace tandril::test
{

bool CLogRecorder::OnEvent(const irr::SEvent& event)
{
	// Returning false leaves every other event unhandled.
	if (event.EventType != irr::EET_LOG_TEXT_EVENT)
		return false;
	Lines.push_back(event.LogEvent.Text);
	return true;
}

bool CLogRecorder::has(const std::string& text) const
{
	for (const std::string& line : Lines)
		if (line == text)
			return true;
	return false;
}

bool CLogRecorder::contains(const std::string& text) const
{
	for (const std::string& line : Lines)
		if (line.find(text) != std::string::npos)
			return true;
	return false;
}

void CScriptEngineFixture::SetUp()
{
	irr::SIrrlichtCreationParameters parameters;
	parameters.DriverType = irr::video::EDT_NULL;
	parameters.LoggingLevel = irr::ELL_INFORMATION;
	parameters.EventReceiver = &Log;
	Device = irr::createDeviceEx(parameters);
	ASSERT_NE(Device, nullptr);
	Engine = new tandril::CSquirrelScriptEngine(Device, nullptr, true, true);
	// Lines logged while the device and engine start up are dropped, so tests see only their own.
	Log.Lines.clear();
}

void CScriptEngineFixture::TearDown()
{
	if (Engine)
		Engine->drop();
	if (Device)
		Device->drop();
}

std::vector<std::string> CScriptEngineFixture::runAndLog(const std::string& code, bool* result)
{
	Log.Lines.clear();
	const bool ok = Engine->executeScript(code.c_str());
	if (result)
		*result = ok;
	return Log.Lines;
}

std::string CScriptEngineFixture::printed(const std::string& code)
{
	const std::vector<std::string> lines = runAndLog(code);
	return lines.empty() ? std::string() : lines.back();
}

} // namespace tandril::test
