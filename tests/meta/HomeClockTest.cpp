// The lives between two runs of one profile when the clock moves in between: the game quits at
// one instant with some lives and a countdown, and opens again at another, perhaps in another
// zone, perhaps after the clock was turned back or a daylight-saving change.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/MemoryPreferenceStore.h"
#include "foundation/SysTime.h"
#include "meta/HomeScreen.h"
#include "support/ZoneRules.h"

namespace {

using hometest::HomeScreen;
using hometest::Saved;

// The UTC instant of a calendar date and time, in stamp ticks.
constexpr int64_t Utc(int year, unsigned month, unsigned day, int hour, int minute) {
    const std::chrono::sys_days date =
        std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day};
    const int64_t seconds = int64_t{date.time_since_epoch().count()} * 86'400 +
                            int64_t{hour} * 3'600 + int64_t{minute} * 60;
    return SysTime::UNIX_EPOCH_TICKS + seconds * SysTime::TICKS_PER_SECOND;
}
static_assert(Utc(1, 1, 1, 0, 0) == 0);
static_assert(Utc(9999, 12, 31, 23, 59) + 60 * SysTime::TICKS_PER_SECOND - 1 == SysTime::MAX_TICKS);

constexpr int64_t Minutes(int64_t minutes) {
    return minutes * 60 * SysTime::TICKS_PER_SECOND;
}

// Zones as POSIX rules (west of Greenwich counts positive), so no zone database is needed.
// Berlin's: CET, CEST from the last Sunday of March at 02:00 to the last Sunday of October at
// 03:00; in 2026 those are 29 March and 25 October, both at 01:00 UTC.
constexpr const char* kUtc = "UTC0";
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
constexpr const char* kTokyo = "JST-9";

// 2026-01-15 12:00 UTC.
constexpr int64_t kMidJanuary = Utc(2026, 1, 15, 12, 0);
constexpr int64_t kAutumnChange = Utc(2026, 10, 25, 1, 0);
constexpr int64_t kSpringChange = Utc(2026, 3, 29, 1, 0);

struct Moment {
    int64_t UtcTicks;
    const char* Zone;
};

struct ClockCase {
    const char* Name;
    Moment Quit;
    int32_t Lives;
    // Seconds the countdown shows when the game quits (with lives below the maximum).
    int32_t Shown;
    Moment Open;
    int32_t LivesAfter;
    // The countdown after the opening's first tick; null: hidden (full lives).
    const char* CountdownAfter;
};

const ClockCase kClockCases[] = {
    {"opened at the same instant", {kMidJanuary, kUtc}, 3, 1200, {kMidJanuary, kUtc}, 3, "19 : 59"},
    // Three lives and 600 s left: 20 minutes later the countdown resumes at 600 s; 75 minutes
    // later two lives fill the stock.
    {"twenty minutes forward from 10 : 00",
     {kMidJanuary, kUtc},
     3,
     600,
     {kMidJanuary + Minutes(20), kUtc},
     3,
     "09 : 59"},
    {"75 minutes forward from 10 : 00",
     {kMidJanuary, kUtc},
     3,
     600,
     {kMidJanuary + Minutes(75), kUtc},
     5,
     nullptr},
    {"ten minutes forward",
     {kMidJanuary, kUtc},
     3,
     1200,
     {kMidJanuary + Minutes(10), kUtc},
     3,
     "09 : 59"},
    {"ten minutes back",
     {kMidJanuary, kUtc},
     3,
     1200,
     {kMidJanuary - Minutes(10), kUtc},
     3,
     "19 : 59"},
    {"29 minutes back never shows more than half an hour",
     {kMidJanuary, kUtc},
     3,
     1200,
     {kMidJanuary - Minutes(29), kUtc},
     3,
     "19 : 59"},
    {"an hour forward",
     {kMidJanuary, kUtc},
     2,
     1200,
     {kMidJanuary + Minutes(60), kUtc},
     4,
     "19 : 59"},
    {"an hour back", {kMidJanuary, kUtc}, 3, 1200, {kMidJanuary - Minutes(60), kUtc}, 3, "19 : 59"},
    {"an hour back at full lives",
     {kMidJanuary, kUtc},
     5,
     0,
     {kMidJanuary - Minutes(60), kUtc},
     5,
     nullptr},
    {"a day forward",
     {kMidJanuary, kUtc},
     0,
     900,
     {kMidJanuary + Minutes(24 * 60), kUtc},
     5,
     nullptr},
    {"a day back",
     {kMidJanuary, kUtc},
     4,
     600,
     {kMidJanuary - Minutes(24 * 60), kUtc},
     4,
     "09 : 59"},
    {"years forward", {kMidJanuary, kUtc}, 1, 1200, {Utc(2040, 6, 1, 8, 30), kUtc}, 5, nullptr},
    {"years back", {kMidJanuary, kUtc}, 3, 1200, {Utc(2001, 6, 1, 8, 30), kUtc}, 3, "19 : 59"},
    // The ends of the stamp's range, in UTC: a zone's offset would take the local time past them.
    {"from the first minute of year 1 to the last of 9999",
     {Utc(1, 1, 1, 0, 0), kUtc},
     0,
     1200,
     {Utc(9999, 12, 31, 23, 59), kUtc},
     5,
     nullptr},
    {"from the last minute of 9999 back to year 1",
     {Utc(9999, 12, 31, 23, 59), kUtc},
     3,
     1200,
     {Utc(1, 1, 1, 0, 0), kUtc},
     3,
     "19 : 59"},
    {"a quarter of an hour on the first day of year 1 in Berlin",
     {Utc(1, 1, 1, 0, 0), kBerlin},
     3,
     1200,
     {Utc(1, 1, 1, 0, 15), kBerlin},
     3,
     "04 : 59"},
    // 02:50 summer time, then 02:05 winter time: the wall clock went back 45 minutes.
    {"a quarter of an hour over the autumn change",
     {kAutumnChange - Minutes(10), kBerlin},
     3,
     1200,
     {kAutumnChange + Minutes(5), kBerlin},
     3,
     "04 : 59"},
    // 02:50 summer time, then 03:20 winter time: 30 minutes on the wall clock, 90 real ones.
    {"an hour and a half over the autumn change",
     {kAutumnChange - Minutes(10), kBerlin},
     1,
     1200,
     {kAutumnChange + Minutes(80), kBerlin},
     4,
     "19 : 59"},
    // 01:50 winter time, then 03:05 summer time: 75 minutes on the wall clock, 15 real ones.
    {"a quarter of an hour over the spring change",
     {kSpringChange - Minutes(10), kBerlin},
     3,
     1200,
     {kSpringChange + Minutes(5), kBerlin},
     3,
     "04 : 59"},
    // 13:00 in Berlin, then 07:20 in New York.
    {"Berlin to New York in twenty minutes",
     {kMidJanuary, kBerlin},
     3,
     1500,
     {kMidJanuary + Minutes(20), kNewYork},
     3,
     "04 : 59"},
    // 07:00 in New York, then 21:10 in Tokyo.
    {"New York to Tokyo in ten minutes",
     {kMidJanuary, kNewYork},
     1,
     1200,
     {kMidJanuary + Minutes(10), kTokyo},
     1,
     "09 : 59"},
};

// The zone rules the C library reads are set per case and put back afterwards.
using HomeClockTest = ZoneRulesTest;

// "MM : SS" as the home screen writes it.
std::string CountdownText(int32_t seconds) {
    const auto twoDigits = [](int32_t value) {
        return (value <= 9 ? "0" : "") + std::to_string(value);
    };
    return twoDigits(seconds / 60) + " : " + twoDigits(seconds % 60);
}

TEST_F(HomeClockTest, LivesAndCountdownFollowTheRealTimeBetweenTwoRuns) {
    for (const ClockCase& c : kClockCases) {
        SCOPED_TRACE(c.Name);
        // The first run: opened with the countdown one second above what it shows after its
        // first tick, then quit at the same instant.
        UseZone(c.Quit.Zone);
        Saved first;
        first.Lives = c.Lives;
        first.LifeTotalSecondRemain = c.Shown + 1;
        first.ClosedFor = std::nullopt;
        first.OpensAt = c.Quit.UtcTicks;
        first.SystemZone = true;
        Saved second;
        {
            HomeScreen game(first);
            if (c.Lives < 5) {
                ASSERT_EQ(game.CountdownText(), CountdownText(c.Shown));
            }
            game.World().World().Quit();
            const engine::MemoryPreferenceStore& store = game.World().Preferences();
            second.Lives = store.GetInt("CurrentLife", -1);
            second.LifeTotalSecondRemain = store.GetInt("LTSR", -1);
            second.Stamp = store.GetString("SysTime", "");
        }
        ASSERT_EQ(second.Lives, c.Lives);

        UseZone(c.Open.Zone);
        second.OpensAt = c.Open.UtcTicks;
        second.SystemZone = true;
        HomeScreen game(second);

        EXPECT_EQ(game.Profile().GetCurrentLife(), c.LivesAfter);
        EXPECT_EQ(game.LifeText(), std::to_string(c.LivesAfter) + "/5");
        EXPECT_EQ(game.CountdownShown(), c.CountdownAfter != nullptr);
        if (c.CountdownAfter != nullptr) {
            EXPECT_EQ(game.CountdownText(), c.CountdownAfter);
        }
    }
}

}  // namespace
