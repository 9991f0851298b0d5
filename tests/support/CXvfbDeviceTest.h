#ifndef TANDRIL_TESTS_CXVFBDEVICETEST_H
#define TANDRIL_TESTS_CXVFBDEVICETEST_H

#include "support/CXvfbDevice.h"

#include <gtest/gtest.h>

namespace tandril::test
{

//! A suite that draws on one private X server and one device for all its
//! tests (see CXvfbDevice for why one). A test's SetUp fails when either is
//! missing; a subclass's SetUp calls this one first and returns on a fatal
//! failure.
class CXvfbDeviceTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite();
	static void TearDownTestSuite();
	void SetUp() override;

	static CXvfbDevice* Screen;
	static irr::IrrlichtDevice* Device;
};

} // namespace tandril::test

#endif
