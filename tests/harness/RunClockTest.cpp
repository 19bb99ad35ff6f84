/*
 * Checks that RunClock turns ISO 8601 text into ticks, refusing what is not a valid UTC date and
 * time, and that its clock moves on with the real time of a world.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/SysTime.h"
#include "harness/RunClock.h"
#include "support/TestWorld.h"

namespace {

TEST(RunClockTest, ReadsUtcDatesAndRefusesAnythingElse) {
    constexpr int64_t kDay = SysTime::TICKS_PER_DAY;
    struct Case {
        std::string Text;
        std::optional<int64_t> Ticks;
    };
    // The trailing Z may be left out, but another offset is refused. 19'782 days are 54 years of
    // 365 days (19'710), 13 leap days up to 2020, and 59 days from the first of January to 29
    // February.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", SysTime::UNIX_EPOCH_TICKS},
        {"1970-01-02T00:00:01", SysTime::UNIX_EPOCH_TICKS + kDay + SysTime::TICKS_PER_SECOND},
        {"2024-02-29T12:00:00Z",
         SysTime::UNIX_EPOCH_TICKS + 19'782 * kDay + 12 * 3'600 * SysTime::TICKS_PER_SECOND},
        {"2023-02-29T12:00:00Z", std::nullopt},
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-12-23T24:00:00Z", std::nullopt},
        {"2026-12-23 10:00:00", std::nullopt},
        {"2026-12-23T10:00", std::nullopt},
        {"2026-12-23T10:00:00+01:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(RunClock::ParseIso8601(c.Text), c.Ticks);
    }
}

TEST(RunClockTest, MovesOnWithTheWorldsRealTimeInUtc) {
    TestWorld world;
    const int64_t start = *RunClock::ParseIso8601("2026-12-23T10:00:00Z");
    // The world may already have run for a while, so that time is taken off the base; the clock
    // then reads about start now.
    const RunClock clock(
        world.World(),
        start - static_cast<int64_t>(world.World().GetTime().RealTime *
                                     static_cast<double>(SysTime::TICKS_PER_SECOND)));
    const int64_t before = clock.Now();
    world.Advance(2.0f);
    // Now may miss the two seconds by up to a sixtieth of a second.
    EXPECT_NEAR(static_cast<double>(clock.Now() - before),
                2.0 * static_cast<double>(SysTime::TICKS_PER_SECOND),
                static_cast<double>(SysTime::TICKS_PER_SECOND) / 60.0);
    EXPECT_EQ(clock.OffsetAt(start), 0);
}

}  // namespace
