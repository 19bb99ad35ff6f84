#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// A test whose cases set the zone rules the C library reads (TZ); the rules the test found are
// put back after it.
class ZoneRulesTest : public testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_SavedTz = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
    }
    void TearDown() override {
        if (m_SavedTz) {
            ::setenv("TZ", m_SavedTz->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    static void UseZone(const char* tz) {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }

private:
    std::optional<std::string> m_SavedTz;
};
