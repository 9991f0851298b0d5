/*
 * Checks the fallback order of CDeviceCreator with a scripted IDeviceFactory that logs each
 * creation request and returns a null-renderer device only for settings it allows. Each attempt is
 * logged as the driver number, then F or W for fullscreen or windowed, then S or - for stencil. A
 * table of expected strings can therefore pin down the whole retry sequence and where it stops.
 */
#include "platform/IDeviceFactory.h"
#include "player/CDeviceCreator.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <set>
#include <string>
#include <vector>

using namespace irr;

namespace
{

//! Records every attempt and succeeds only for the driver types allowed,
//! optionally only windowed or only without stencil.
class CScriptedFactory : public tandril::IDeviceFactory
{
public:
	std::set<int> Working;
	bool NeedsWindowed = false;
	bool NeedsNoStencil = false;
	std::vector<std::string> Attempts;

	IrrlichtDevice* createDevice(const SIrrlichtCreationParameters& p) override
	{
		// For example, a fullscreen Direct3D 9 request with stencil logs "4FS".
		Attempts.push_back(std::to_string(int(p.DriverType)) + (p.Fullscreen ? "F" : "W") + (p.Stencilbuffer ? "S" : "-"));
		// A request fails if its driver is not in Working, if it is fullscreen when only windowed
		// is allowed, or if it asks for stencil when stencil is refused.
		if (!Working.count(int(p.DriverType)) || (NeedsWindowed && p.Fullscreen) || (NeedsNoStencil && p.Stencilbuffer))
			return nullptr;
		// On success the device is a real null-renderer one, so callers can drop it like any
		// other.
		SIrrlichtCreationParameters nullParams;
		nullParams.DriverType = video::EDT_NULL;
		return createDeviceEx(nullParams);
	}
};

SIrrlichtCreationParameters fullscreenStencilD3D9()
{
	SIrrlichtCreationParameters p;
	p.DriverType = video::EDT_DIRECT3D9;
	p.Fullscreen = true;
	p.Stencilbuffer = true;
	return p;
}

struct SFallbackCase
{
	const char* Name;
	std::set<int> Working;
	bool NeedsWindowed;
	bool NeedsNoStencil;
	std::vector<std::string> Attempts;
	bool Created;
};

class DeviceFallbackTest : public ::testing::TestWithParam<SFallbackCase>
{
};

TEST_P(DeviceFallbackTest, TriesThePassesInOrder)
{
	const SFallbackCase& c = GetParam();
	CScriptedFactory factory;
	factory.Working = c.Working;
	factory.NeedsWindowed = c.NeedsWindowed;
	factory.NeedsNoStencil = c.NeedsNoStencil;
	IrrlichtDevice* device = tandril::CDeviceCreator(factory).create(fullscreenStencilD3D9());
	EXPECT_EQ(device != nullptr, c.Created) << c.Name;
	EXPECT_EQ(factory.Attempts, c.Attempts) << c.Name;
	if (device)
		device->drop();
}

// Read together, the rows show the order: the asked driver first, then driver 3 and driver 5
// fullscreen with stencil, then both windowed with stencil, then both windowed without stencil.
// The creator stops at the first success, and it makes seven attempts before giving up.
INSTANTIATE_TEST_SUITE_P(Table, DeviceFallbackTest,
	::testing::Values(
		SFallbackCase{"asked driver works", {4}, false, false, {"4FS"}, true},
		SFallbackCase{"Direct3D 8 works", {3}, false, false, {"4FS", "3FS"}, true},
		SFallbackCase{"OpenGL works", {5}, false, false, {"4FS", "3FS", "5FS"}, true},
		SFallbackCase{"only windowed OpenGL", {5}, true, false, {"4FS", "3FS", "5FS", "3WS", "5WS"}, true},
		SFallbackCase{"only OpenGL without stencil", {5}, true, true,
			{"4FS", "3FS", "5FS", "3WS", "5WS", "3W-", "5W-"}, true},
		SFallbackCase{"nothing works", {}, false, false, {"4FS", "3FS", "5FS", "3WS", "5WS", "3W-", "5W-"}, false}),
	[](const ::testing::TestParamInfo<SFallbackCase>& info) { return "case" + std::to_string(info.index); });

// Nothing works here, so every pass is tried. attempt[1] is the mode letter because the driver
// numbers are single digits.
TEST(DeviceFallbackTest, WindowedRequestNeverTurnsFullscreen)
{
	CScriptedFactory factory;
	SIrrlichtCreationParameters p = fullscreenStencilD3D9();
	p.Fullscreen = false;
	EXPECT_EQ(tandril::CDeviceCreator(factory).create(p), nullptr);
	for (const std::string& attempt : factory.Attempts)
		EXPECT_EQ(attempt[1], 'W') << attempt;
}

} // namespace
