// A fixture for tests that talk to emulated devices: one emulator per test executable,
// reset before every test so that no answer, fault or connection leaks between tests.
#pragma once

#include "support/DeviceEmulator.h"

#include <gtest/gtest.h>

namespace testsupport {

class EmulatorTest : public ::testing::Test {
protected:
    void SetUp() override { Emulator().Reset(); }
    static DeviceEmulator& Emulator() { return SharedDeviceEmulator(); }
};

}  // namespace testsupport
