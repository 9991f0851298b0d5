/*
 * A gtest fixture that brings up an Irrlicht device on the null driver with logging off before
 * each test and drops it after. Tests can wrap byte vectors as memory read files for the readers
 * under test.
 */
#include "support/CNullDeviceTest.h"

#include <IFileSystem.h>
#include <irrlicht.h>

#include <algorithm>

namespace tandril::test
{

void CNullDeviceTest::SetUp()
{
	irr::SIrrlichtCreationParameters parameters;
	parameters.DriverType = irr::video::EDT_NULL;
	parameters.LoggingLevel = irr::ELL_NONE;
	Device = irr::createDeviceEx(parameters);
	ASSERT_NE(Device, nullptr);
}

void CNullDeviceTest::TearDown()
{
	// Device is still null here when SetUp's assertion failed.
	if (Device)
		Device->drop();
	Device = nullptr;
}

irr::io::IReadFile* CNullDeviceTest::createReadFile(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
	// The memory file frees its buffer with delete[] when it is dropped.
	irr::c8* memory = new irr::c8[bytes.empty() ? 1 : bytes.size()];
	std::copy(bytes.begin(), bytes.end(), memory);
	return Device->getFileSystem()->createMemoryReadFile(memory, static_cast<irr::s32>(bytes.size()), name.c_str(), true);
}

} // namespace tandril::test
