#pragma once

#include "CMessageLog.h"
#include "audrel/EAudrelTypes.h"

#include <AL/alc.h>

#include <memory>
#include <string>
#include <thread>

namespace audrel
{

//! An OpenAL Soft device and context for one output driver. The silent
//! null driver is a loopback device that a thread of its own renders in
//! real time and throws away, so sounds advance and end as they would aloud.
class COutputDevice
{
public:
	//! Returns null, with the driver's messages printed, when it cannot start.
	static std::unique_ptr<COutputDevice> open(ESoundOutputDriver driver, const char* deviceId, const CMessageLog& log);
	~COutputDevice();

	COutputDevice(const COutputDevice&) = delete;
	COutputDevice& operator=(const COutputDevice&) = delete;

	ALCcontext* getContext() const { return Context; }
	const char* getDriverName() const { return DriverName; }

	static constexpr int NULL_DRIVER_RATE = 44100;

private:
	COutputDevice(ALCdevice* device, ALCcontext* context, const char* driverName);
	static std::unique_ptr<COutputDevice> openLoopback(const CMessageLog& log);
	void renderSilently(std::stop_token stop);

	ALCdevice* Device;
	ALCcontext* Context;
	const char* DriverName;
	std::jthread RenderThread;
};

} // namespace audrel
