/*
 * Checks how SysTime turns instants into text stamps, reads them back and measures the time
 * between them, first with a clock and zone set by the test, then with the system clock under real
 * zone rules. Times are 64-bit counts of 100 ns ticks from 0001-01-01. A stamp is the decimal text
 * of a number whose top bit is set as a marker, whose next bit is clear and whose low 62 bits hold
 * the UTC ticks. The zone is not stored, so local readings depend on the reader's offset while UTC
 * readings do not.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "engine/StaticTables.h"
#include "foundation/SysTime.h"
#include "support/ZoneRules.h"

namespace {

constexpr int64_t TICKS_PER_SECOND = 10'000'000;
constexpr int64_t HOUR = 3'600 * TICKS_PER_SECOND;

// 2026-12-23 06:41:00 is 739'972 days after 0001-01-01 (proleptic Gregorian), plus 6 h 41 min.
constexpr int64_t DEC_23_2026_0641 = (739'972LL * 86'400 + 6 * 3'600 + 41 * 60) * TICKS_PER_SECOND;
// Guards the day count above: the texts worked out by hand further down rest on this number.
static_assert(DEC_23_2026_0641 == 639'336'048'600'000'000);

// A zone with one offset, optionally switching to another from a given UTC instant on (a
// daylight-saving change), and a clock that reads what it is set to.
class FakeClock final : public SysTime::Clock {
public:
    FakeClock(int64_t utcNow, int64_t offsetSeconds)
        : UtcNow(utcNow), OffsetSeconds(offsetSeconds) {}

    [[nodiscard]] int64_t Now() const override { return UtcNow; }
    [[nodiscard]] int64_t OffsetAt(int64_t utcTicks) const override {
        // The new offset holds from the change instant itself, hence >=. Without a change set,
        // OffsetSeconds applies to any instant.
        return ChangeAtUtc && utcTicks >= *ChangeAtUtc ? OffsetSecondsAfterChange : OffsetSeconds;
    }

    // Left public so that a test can make a stamp first and then move the time or the zone before
    // reading it.
    int64_t UtcNow = 0;
    int64_t OffsetSeconds = 0;
    std::optional<int64_t> ChangeAtUtc;
    int64_t OffsetSecondsAfterChange = 0;
};

class SysTimeTest : public testing::Test {
protected:
    // A chosen clock is a local variable of its test, so SysTime must not keep the pointer once
    // the test is over.
    void TearDown() override { SysTime::SetClock(nullptr); }
};

// Expected texts are -2^63 + (UTC ticks), worked out by hand:
//   -9223372036854775808 + 639336048600000000 = -8584035988254775808 (06:41 UTC)
//   06:41 at +7h is 23:41 UTC the day before: 639336048600000000 - 252000000000
//   06:41 at -5h is 11:41 UTC: 639336048600000000 + 180000000000
//   0001-01-01 03:00 at +7h is 4 h before tick 0: -144000000000 + 2^62 = 4611685874427387904
TEST_F(SysTimeTest, EncodesLocalTimeAsMarkedUtcTicks) {
    struct Case {
        const char* Name;
        int64_t LocalTicks;
        int64_t OffsetTicks;
        const char* Text;
    };
    // The stamp holds LocalTicks minus OffsetTicks. The last tick of 9999 is 3155378975999999999,
    // below 2^62, so an ordinary date leaves bit 62 clear; a negative UTC value is cut to 62 bits,
    // which also clears it.
    const Case cases[] = {
        {"tick 0 in UTC", 0, 0, "-9223372036854775808"},
        {"2026-12-23 06:41 in UTC", DEC_23_2026_0641, 0, "-8584035988254775808"},
        {"2026-12-23 06:41 at UTC+7", DEC_23_2026_0641, 7 * HOUR, "-8584036240254775808"},
        {"2026-12-23 06:41 at UTC-5", DEC_23_2026_0641, -5 * HOUR, "-8584035808254775808"},
        {"0001-01-01 03:00 at UTC+7 wraps", 3 * HOUR, 7 * HOUR, "-4611686162427387904"},
        {"last tick of 9999 in UTC", SysTime::MAX_TICKS, 0, "-6067993060854775809"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SysTime::Encode(c.LocalTicks, c.OffsetTicks), c.Text);
        // Read back in the same zone, the stamp gives the local time it was made from.
        const FakeClock zone(0, c.OffsetTicks / TICKS_PER_SECOND);
        EXPECT_EQ(SysTime::DecodeToLocalTicks(c.Text, zone), c.LocalTicks);
    }
}

TEST_F(SysTimeTest, ReadingInAnotherZoneGivesTheSameInstantThere) {
    // Written at 06:41 in UTC+7, which is 23:41 UTC on 2026-12-22; read in UTC-5 that is 18:41
    // on 2026-12-22, twelve hours behind the writer's wall clock.
    const FakeClock reader(0, -5 * 3'600);
    // The reader's offset is added to the stored UTC ticks; nothing in the stamp tells that its
    // writer was at UTC+7.
    EXPECT_EQ(SysTime::DecodeToLocalTicks("-8584036240254775808", reader),
              DEC_23_2026_0641 - 12 * HOUR);
}

TEST_F(SysTimeTest, ReadingUsesTheOffsetAtTheStampsInstant) {
    const char* stamp = "-8584035988254775808";  // 2026-12-23 06:41 UTC
    FakeClock zone(0, 0);
    zone.OffsetSecondsAfterChange = 3'600;

    // The change comes one tick after the stamp, so the old offset of 0 still applies.
    zone.ChangeAtUtc = DEC_23_2026_0641 + 1;
    EXPECT_EQ(SysTime::DecodeToLocalTicks(stamp, zone), DEC_23_2026_0641);

    // Now the change falls exactly on the stamp and the new offset counts. The clock's own time is
    // 0, long before the change, so looking up the offset for the present instead of the stamp
    // would miss this hour.
    zone.ChangeAtUtc = DEC_23_2026_0641;
    EXPECT_EQ(SysTime::DecodeToLocalTicks(stamp, zone), DEC_23_2026_0641 + HOUR);
}

TEST_F(SysTimeTest, TextThatIsNotAStampReadsAsNothing) {
    struct Case {
        const char* Name;
        std::string Text;
        int64_t ReaderOffsetSeconds;
    };
    // The whole text must be one decimal number in range, with no spaces, plus sign or trailing
    // characters. The length 21 keeps the nul after the 20 visible characters, which a plain
    // literal would lose. Numbers that parse still fail when the top bit is clear (0, -0,
    // positives), when bit 62 is set (-2^62 and -1), or when the local time falls outside years 1
    // to 9999: tick 0 read at UTC-5 would be five hours before the start.
    const Case cases[] = {
        {"empty", "", 0},
        {"letters", "abc", 0},
        {"a lone sign", "-", 0},
        {"plus sign", "+5", 0},
        {"leading space", " -9223372036854775808", 0},
        {"trailing space", "-9223372036854775808 ", 0},
        {"trailing letters", "-8584035988254775808x", 0},
        {"embedded nul", std::string("-8584035988254775808\0", 21), 0},
        {"below the 64-bit range", "-9223372036854775809", 0},
        {"far too many digits", "-92233720368547758080000", 0},
        {"fraction", "-8584035988254775808.5", 0},
        {"hexadecimal", "-0x7000000000000000", 0},
        {"zero (no local marker)", "0", 0},
        {"minus zero", "-0", 0},
        {"positive (no local marker)", "639336048600000000", 0},
        {"largest positive", "9223372036854775807", 0},
        {"bit 62 set", "-4611686018427387904", 0},
        {"all low bits set", "-1", 0},
        {"after the year 9999", "-6067993060854775808", 0},
        {"before tick 0 once the offset is added", "-9223372036854775808", -5 * 3'600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The clock itself shows an ordinary date, so an empty result from SecondsSince comes from
        // the text.
        const FakeClock zone(DEC_23_2026_0641, c.ReaderOffsetSeconds);
        EXPECT_EQ(SysTime::DecodeToLocalTicks(c.Text, zone), std::nullopt);
        EXPECT_EQ(SysTime::SecondsSince(c.Text, zone), std::nullopt);
    }
}

TEST_F(SysTimeTest, NowStampsTheCurrentInstantWhateverTheZone) {
    const FakeClock utc(DEC_23_2026_0641, 0);
    const FakeClock east(DEC_23_2026_0641, 7 * 3'600);
    // Both clocks are at the same UTC instant, so their stamps are equal although their wall
    // clocks show 06:41 and 13:41.
    EXPECT_EQ(SysTime::Now(utc), "-8584035988254775808");
    EXPECT_EQ(SysTime::Now(east), "-8584035988254775808");
    EXPECT_EQ(SysTime::LocalNowTicks(east), DEC_23_2026_0641 + 7 * HOUR);
}

TEST_F(SysTimeTest, SecondsSinceIsTheLocalClockDifference) {
    struct Case {
        const char* Name;
        int64_t LaterUtc;
        std::optional<int64_t> ChangeAtUtc;
        int64_t OffsetSecondsAfterChange;
        double Seconds;
    };
    // Both ends are turned into local time, each with the offset valid at its own instant, and
    // then subtracted. In the daylight saving case 06:41 UTC reads as 08:41 at +2h and 08:41 UTC
    // as 11:41 at +3h, which gives 10,800 seconds. A clock set back gives a negative number, not
    // an empty result.
    const Case cases[] = {
        {"no time passed", DEC_23_2026_0641, std::nullopt, 0, 0.0},
        {"ninety minutes and a half second",
         DEC_23_2026_0641 + 90 * 60 * TICKS_PER_SECOND + 5'000'000, std::nullopt, 0, 5'400.5},
        {"two days", DEC_23_2026_0641 + 48 * HOUR, std::nullopt, 0, 172'800.0},
        {"clock set back an hour", DEC_23_2026_0641 - HOUR, std::nullopt, 0, -3'600.0},
        // The wall clock jumped forward an hour while the game was closed: 2 h passed, 3 h show.
        {"daylight saving starts in between", DEC_23_2026_0641 + 2 * HOUR, DEC_23_2026_0641 + HOUR,
         3 * 3'600, 3 * 3'600.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FakeClock clock(DEC_23_2026_0641, 2 * 3'600);
        // The stamp is made before the clock is moved. It lies ahead of the change instant, so it
        // is still read with the first offset of two hours.
        const std::string stamp = SysTime::Now(clock);
        clock.UtcNow = c.LaterUtc;
        clock.ChangeAtUtc = c.ChangeAtUtc;
        clock.OffsetSecondsAfterChange = c.OffsetSecondsAfterChange;
        const std::optional<double> seconds = SysTime::SecondsSince(stamp, clock);
        // Stops the test before an empty optional would be dereferenced.
        ASSERT_TRUE(seconds.has_value());
        EXPECT_DOUBLE_EQ(*seconds, c.Seconds);
    }
}

// The stamp's instant read straight from its bits, whatever zone reads it.
TEST_F(SysTimeTest, DecodesTheStampsUtcInstantWithoutAZone) {
    struct Case {
        const char* Name;
        std::string Text;
        std::optional<int64_t> UtcTicks;
    };
    // Without a zone there is no local range to check, so UTC values slightly outside years 1 to
    // 9999 are accepted: a 62-bit field just under 2^62 is read as negative, here -4 h, and five
    // hours past the end still passes. A full day past the end is more than the reader allows and
    // gives nothing.
    const Case cases[] = {
        {"tick 0", "-9223372036854775808", 0},
        {"2026-12-23 06:41 UTC", "-8584035988254775808", DEC_23_2026_0641},
        {"06:41 at UTC+7 is 23:41 UTC the day before", "-8584036240254775808",
         DEC_23_2026_0641 - 7 * HOUR},
        {"0001-01-01 03:00 at UTC+7, wrapped", "-4611686162427387904", -4 * HOUR},
        {"last tick of 9999", "-6067993060854775809", SysTime::MAX_TICKS},
        // The end of 9999 west of Greenwich lies after it in UTC.
        {"past the end of 9999 by five hours", SysTime::Encode(SysTime::MAX_TICKS, -5 * HOUR),
         SysTime::MAX_TICKS + 5 * HOUR},
        {"a day past the end of 9999",
         std::to_string(std::numeric_limits<int64_t>::min() + SysTime::MAX_TICKS +
                        SysTime::TICKS_PER_DAY),
         std::nullopt},
        {"letters", "abc", std::nullopt},
        {"empty", "", std::nullopt},
        {"trailing space", "-9223372036854775808 ", std::nullopt},
        {"no local marker", "639336048600000000", std::nullopt},
        {"bit 62 set", "-4611686018427387904", std::nullopt},
        {"all low bits set", "-1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SysTime::DecodeToUtcTicks(c.Text), c.UtcTicks);
    }
}

TEST_F(SysTimeTest, UtcTicksSinceIsTheRealTimeBetweenTheInstants) {
    struct Case {
        const char* Name;
        int64_t LaterUtc;
        std::optional<int64_t> ChangeAtUtc;
        int64_t OffsetSecondsAfterChange;
        int64_t Ticks;
    };
    // The offsets are set as in the SecondsSince test but must not matter. Where daylight saving
    // starts, the local difference there is 3 h, while the same two instants are 2 h apart here.
    const Case cases[] = {
        {"no time passed", DEC_23_2026_0641, std::nullopt, 2 * 3'600, 0},
        {"ninety minutes and a half second",
         DEC_23_2026_0641 + 90 * 60 * TICKS_PER_SECOND + 5'000'000, std::nullopt, 2 * 3'600,
         90 * 60 * TICKS_PER_SECOND + 5'000'000},
        {"clock set back an hour", DEC_23_2026_0641 - HOUR, std::nullopt, 2 * 3'600, -HOUR},
        // The wall clock jumped an hour forward, or back, while the game was closed: 2 h passed.
        {"daylight saving starts in between", DEC_23_2026_0641 + 2 * HOUR, DEC_23_2026_0641 + HOUR,
         3 * 3'600, 2 * HOUR},
        {"daylight saving ends in between", DEC_23_2026_0641 + 2 * HOUR, DEC_23_2026_0641 + HOUR,
         1 * 3'600, 2 * HOUR},
        {"flown from UTC+2 to UTC-5", DEC_23_2026_0641 + 2 * HOUR, DEC_23_2026_0641 + HOUR,
         -5 * 3'600, 2 * HOUR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FakeClock clock(DEC_23_2026_0641, 2 * 3'600);
        const std::string stamp = SysTime::Now(clock);
        clock.UtcNow = c.LaterUtc;
        clock.ChangeAtUtc = c.ChangeAtUtc;
        clock.OffsetSecondsAfterChange = c.OffsetSecondsAfterChange;
        EXPECT_EQ(SysTime::UtcTicksSince(stamp, clock), c.Ticks);
    }
    const FakeClock clock(DEC_23_2026_0641, 0);
    // Text that cannot be read as a stamp gives an empty result, which keeps it apart from a true
    // difference of 0 ticks.
    EXPECT_EQ(SysTime::UtcTicksSince("yesterday", clock), std::nullopt);
}

TEST_F(SysTimeTest, ChosenClockServesTheCallsWithoutAClockUntilReset) {
    FakeClock clock(DEC_23_2026_0641, 7 * 3'600);
    SysTime::SetClock(&clock);
    // SysTime refers to this very object and not to a copy, so moving UtcNow below is seen by the
    // calls that name no clock.
    EXPECT_EQ(&SysTime::CurrentClock(), &clock);
    EXPECT_EQ(SysTime::Now(), "-8584035988254775808");
    // 30 minutes are 1,800 seconds. The stamp used below is the starting instant, so both
    // differences equal this step.
    clock.UtcNow += 30 * 60 * TICKS_PER_SECOND;
    EXPECT_EQ(SysTime::SecondsSince("-8584035988254775808"), 1'800.0);
    EXPECT_EQ(SysTime::UtcTicksSince("-8584035988254775808"), 30 * 60 * TICKS_PER_SECOND);
    EXPECT_EQ(SysTime::DecodeToLocalTicks("-8584035988254775808"), DEC_23_2026_0641 + 7 * HOUR);

    // Destroying a world resets the game's static tables, the clock among them.
    engine::ResetStaticTables();
    // The reset goes back to the system clock, so a caller that still wants its own clock has to
    // set it again afterwards.
    EXPECT_EQ(&SysTime::CurrentClock(), &SysTime::SystemClock());
}

// The real clock and the C library's zone rules.
using SystemClockTest = ZoneRulesTest;

TEST_F(SystemClockTest, NowIsTheWallClockInTicks) {
    // The same clock read on both sides (time() reads a coarser clock that may lag by a tick of
    // the kernel, which made this test fail just after a second turned).
    const auto ticksNow = [] {
        using Ticks = std::chrono::duration<int64_t, std::ratio<1, TICKS_PER_SECOND>>;
        // system_clock counts from 1970, so the constant moves the count to 0001-01-01. Rounding
        // down to whole ticks keeps the readings comparable with Now, which returns whole ticks.
        return SysTime::UNIX_EPOCH_TICKS +
               std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch())
                   .count();
    };
    // The reading under test is taken between two others, so it can be checked exactly, without a
    // tolerance for slow machines.
    const int64_t before = ticksNow();
    const int64_t now = SysTime::SystemClock().Now();
    const int64_t after = ticksNow();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

TEST_F(SystemClockTest, OffsetFollowsTheLocalZoneRules) {
    // POSIX TZ strings count west as positive: "ICT-7" is UTC+7.
    constexpr int64_t JAN_15_2026_1200 = (739'630LL * 86'400 + 12 * 3'600) * TICKS_PER_SECOND;
    // 181 days after the January date. With one date in winter and one in summer, the zone with
    // daylight saving has to give both of its offsets.
    constexpr int64_t JUL_15_2026_1200 = (739'811LL * 86'400 + 12 * 3'600) * TICKS_PER_SECOND;
    struct Case {
        const char* Zone;
        int64_t UtcTicks;
        int64_t OffsetSeconds;
    };
    // EST5 names no summer time, so July stays at -5 h. The CET rule runs from the last Sunday of
    // March to the last Sunday of October, so January gives one hour and July two. The last case
    // lies half a second before 1970.
    const Case cases[] = {
        {"UTC0", JAN_15_2026_1200, 0},
        {"ICT-7", JAN_15_2026_1200, 7 * 3'600},
        {"EST5", JUL_15_2026_1200, -5 * 3'600},
        {"CET-1CEST,M3.5.0,M10.5.0/3", JAN_15_2026_1200, 3'600},
        {"CET-1CEST,M3.5.0,M10.5.0/3", JUL_15_2026_1200, 2 * 3'600},
        // Before 1970, where the seconds count is negative.
        {"ICT-7", SysTime::UNIX_EPOCH_TICKS - 5'000'000, 7 * 3'600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Zone);
        // The zone is changed before each lookup, so OffsetAt must follow the rules in force now
        // and not those of an earlier case.
        UseZone(c.Zone);
        EXPECT_EQ(SysTime::SystemClock().OffsetAt(c.UtcTicks), c.OffsetSeconds);
    }
}

TEST_F(SystemClockTest, StampOfNowReadsBackAsNow) {
    UseZone("ICT-7");
    const SysTime::Clock& clock = SysTime::SystemClock();
    const std::string stamp = SysTime::Now(clock);
    // The marker is the sign bit, so a valid stamp is a negative number and its text starts with a
    // minus.
    ASSERT_EQ(stamp.front(), '-');
    const std::optional<double> seconds = SysTime::SecondsSince(stamp, clock);
    ASSERT_TRUE(seconds.has_value());
    EXPECT_GE(*seconds, 0.0);
    // Real time passes between stamping and reading, so the difference is not exactly 0. The limit
    // leaves room for a slow run, yet an offset of seven hours applied to one side alone would be
    // 25,200 seconds and fail.
    EXPECT_LT(*seconds, 60.0);
}

}  // namespace
