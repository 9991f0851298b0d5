#ifndef TANDRIL_TESTS_CNULLDEVICETEST_H
#define TANDRIL_TESTS_CNULLDEVICETEST_H

#include <IReadFile.h>
#include <IrrlichtDevice.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tandril::test
{

//! A fixture with an Irrlicht device on the null driver (no window, no
//! display), for readers that need a file system, driver or mesh cache.
class CNullDeviceTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	//! A read file over a copy of bytes, named name; the caller drops it.
	irr::io::IReadFile* createReadFile(const std::vector<std::uint8_t>& bytes, const std::string& name = "archive");

	irr::IrrlichtDevice* Device = nullptr;
};

} // namespace tandril::test

#endif
