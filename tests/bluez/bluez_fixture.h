#pragma once
// One BlueZ stand-in per test suite: the bus and the mock start once, and each test begins
// from the template's empty state with one adapter.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bluez_stand_in.h"

namespace kestrova::test {

class BluezFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (const auto missing = bluezStandInMissing())
            missing_ = *missing;
        else
            standIn_ = std::make_unique<BluezStandIn>();
    }
    static void TearDownTestSuite() { standIn_.reset(); }

    void SetUp() override
    {
        if (!missing_.empty())
            GTEST_SKIP() << "no BlueZ stand-in: " << missing_;
        ASSERT_TRUE(standIn_->ok()) << standIn_->error();
        standIn_->reset();
        standIn_->addAdapter();
    }

    static BluezStandIn& standIn() { return *standIn_; }

private:
    static inline std::unique_ptr<BluezStandIn> standIn_;
    static inline std::string missing_;
};

} // namespace kestrova::test
