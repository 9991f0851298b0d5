/*
 * Opens one 320x240 Burning's Video device through X11 on a private 640x480 server, points DISPLAY
 * at that server only while the device is created, and drops the device on destruction.
 */
#include "support/CXvfbDevice.h"

#include <irrlicht.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace irr;

namespace tandril::test
{

CXvfbDevice::CXvfbDevice() : Server("640x480x24")
{
	if (!Server.isRunning())
		return;
	const char* previous = std::getenv("DISPLAY");
	const std::string saved = previous ? previous : "";
	setenv("DISPLAY", Server.display().c_str(), 1);
	SIrrlichtCreationParameters parameters;
	parameters.DriverType = video::EDT_BURNINGSVIDEO;
	parameters.DeviceType = EIDT_X11;
	parameters.WindowSize = core::dimension2du(320, 240);
	parameters.LoggingLevel = ELL_NONE;
	// Up to 20 tries 100 ms apart, about two seconds, before Device is left null.
	for (int attempt = 0; attempt < 20 && !Device; ++attempt)
	{
		Device = createDeviceEx(parameters);
		if (!Device)
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}
	// A DISPLAY that was unset or empty beforehand ends up unset.
	if (saved.empty())
		unsetenv("DISPLAY");
	else
		setenv("DISPLAY", saved.c_str(), 1);
}

CXvfbDevice::~CXvfbDevice()
{
	if (Device)
		Device->drop();
}

} // namespace tandril::test
