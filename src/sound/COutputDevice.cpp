/*
 * Opens an OpenAL Soft device and context for the chosen driver and logs each step. Auto-detect
 * and ALSA open a real device by id. The null driver opens a loopback device in fixed stereo
 * 16-bit and starts a thread that renders blocks at real-time pace and throws them away. The
 * destructor stops that thread first, unbinds the context where it is current, and then destroys
 * the context and the device.
 */
#include "COutputDevice.h"

#include <AL/alext.h>

#include <chrono>
#include <vector>

namespace audrel
{
namespace
{

// Frames rendered and thrown away on each wake-up of the null driver's thread.
constexpr int NULL_DRIVER_BLOCK_FRAMES = 1024;

// The device name OpenAL Soft's ALSA backend gives its default output.
constexpr const char* ALSA_DEFAULT_DEVICE = "ALSA Default";

} // namespace

std::unique_ptr<COutputDevice> COutputDevice::open(ESoundOutputDriver driver, const char* deviceId,
	const CMessageLog& log)
{
	const char* driverName = nullptr;
	switch (driver)
	{
	case ESOD_AUTO_DETECT:
		driverName = "OpenAL Soft";
		break;
	case ESOD_ALSA:
		driverName = "ALSA";
		// Names the ALSA backend's device; OpenAL Soft opens it only when its
		// configured backend is ALSA ("drivers = alsa" or ALSOFT_DRIVERS).
		if (!deviceId)
			deviceId = ALSA_DEFAULT_DEVICE;
		break;
	case ESOD_NULL:
		return openLoopback(log);
	default:
		return nullptr;
	}

	// A null deviceId opens OpenAL's default device.
	ALCdevice* device = alcOpenDevice(deviceId);
	if (!device)
	{
		log.print(std::string("Could not open ") + driverName + " device");
		return nullptr;
	}
	ALCcontext* context = alcCreateContext(device, nullptr);
	if (!context)
	{
		log.print(std::string("Could not create ") + driverName + " context");
		alcCloseDevice(device);
		return nullptr;
	}
	log.print(std::string("Using ") + driverName + " driver");
	// Prefers the full name from device enumeration and falls back to the basic specifier when
	// that is missing or empty.
	const ALCchar* name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
	if (!name || !*name)
		name = alcGetString(device, ALC_DEVICE_SPECIFIER);
	log.print("Using device", name ? name : "");
	return std::unique_ptr<COutputDevice>(new COutputDevice(device, context, driverName));
}

std::unique_ptr<COutputDevice> COutputDevice::openLoopback(const CMessageLog& log)
{
	// Loopback rendering needs the ALC_SOFT_loopback extension.
	if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
	{
		log.print("Could not start up NULL device");
		return nullptr;
	}
	auto openDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
	ALCdevice* device = openDevice ? openDevice(nullptr) : nullptr;
	if (!device)
	{
		log.print("Could not start up NULL device");
		return nullptr;
	}
	const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
		ALC_FREQUENCY, NULL_DRIVER_RATE, 0};
	ALCcontext* context = alcCreateContext(device, attributes);
	if (!context)
	{
		log.print("Could not start up NULL device");
		alcCloseDevice(device);
		return nullptr;
	}
	log.print("Using NULL driver");
	std::unique_ptr<COutputDevice> output(new COutputDevice(device, context, "NULL"));
	// The thread holds a raw pointer; the destructor joins it before the device closes.
	output->RenderThread = std::jthread([raw = output.get()](std::stop_token stop) { raw->renderSilently(stop); });
	return output;
}

COutputDevice::COutputDevice(ALCdevice* device, ALCcontext* context, const char* driverName)
	: Device(device), Context(context), DriverName(driverName)
{
}

COutputDevice::~COutputDevice()
{
	if (RenderThread.joinable())
	{
		RenderThread.request_stop();
		RenderThread.join();
	}
	if (alcGetThreadContext() == Context)
		alcSetThreadContext(nullptr);
	if (alcGetCurrentContext() == Context)
		alcMakeContextCurrent(nullptr);
	alcDestroyContext(Context);
	alcCloseDevice(Device);
}

void COutputDevice::renderSilently(std::stop_token stop)
{
	auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(Device, "alcRenderSamplesSOFT"));
	if (!render)
		return;
	std::vector<short> block(NULL_DRIVER_BLOCK_FRAMES * 2);
	// Integer microseconds per block: 1000000 × 1024 / 44100 = 23219.
	const auto period = std::chrono::microseconds(1000000ll * NULL_DRIVER_BLOCK_FRAMES / NULL_DRIVER_RATE);
	auto next = std::chrono::steady_clock::now();
	while (!stop.stop_requested())
	{
		render(Device, block.data(), NULL_DRIVER_BLOCK_FRAMES);
		// Sleeping to an absolute deadline stops the pace drifting when a render runs long.
		next += period;
		std::this_thread::sleep_until(next);
	}
}

} // namespace audrel
