/*
 * Shares one server and device among a suite's tests through static pointers; Device is borrowed
 * from Screen, so both are cleared together.
 */
#include "support/CXvfbDeviceTest.h"

namespace tandril::test
{

CXvfbDevice* CXvfbDeviceTest::Screen = nullptr;
irr::IrrlichtDevice* CXvfbDeviceTest::Device = nullptr;

void CXvfbDeviceTest::SetUpTestSuite()
{
	Screen = new CXvfbDevice();
	Device = Screen->device();
}

void CXvfbDeviceTest::TearDownTestSuite()
{
	delete Screen;
	Screen = nullptr;
	Device = nullptr;
}

void CXvfbDeviceTest::SetUp()
{
	ASSERT_TRUE(Screen->isRunning());
	ASSERT_NE(Device, nullptr);
}

} // namespace tandril::test
