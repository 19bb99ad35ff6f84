/*
 * Converts between tick counts and the decimal text of a stamp, and measures the time passed since
 * one. Encode writes the text; ParseUtcTicks turns it back into a UTC instant, and both decoders
 * go through it, one stopping at UTC and the other adding the zone's offset. Clock readings and
 * offsets are clamped before they are summed, which keeps the arithmetic within 64 bits. Overloads
 * without a clock forward to CurrentClock, which reads the shared g_Clock pointer.
 */
#include "foundation/SysTime.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <limits>

#include "engine/StaticTables.h"

namespace {

constexpr int64_t LOCAL_MARKER = std::numeric_limits<int64_t>::min();  // bit 63
// MAX_TICKS, about 3.16e18, lies below 2^62, about 4.61e18, so the top of this range is free to
// hold wrapped negative instants.
constexpr int64_t TICKS_CEILING = int64_t{1} << 62;                    // bit 62
// Offsets are kept strictly within a day, the widest any zone could need.
constexpr int64_t MAX_OFFSET_TICKS = SysTime::TICKS_PER_DAY - 1;

using Ticks = std::chrono::duration<int64_t, std::ratio<1, SysTime::TICKS_PER_SECOND>>;

class SystemClockImpl final : public SysTime::Clock {
public:
    [[nodiscard]] int64_t Now() const override {
        const auto sinceUnixEpoch =
            std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch());
        return sinceUnixEpoch.count() + SysTime::UNIX_EPOCH_TICKS;
    }

    [[nodiscard]] int64_t OffsetAt(int64_t utcTicks) const override {
        int64_t unixTicks = utcTicks - SysTime::UNIX_EPOCH_TICKS;
        // Floor division, so instants before 1970 land on the second they belong to.
        int64_t unixSeconds = unixTicks / SysTime::TICKS_PER_SECOND;
        // Division truncates toward zero: -1 tick gives second 0 with remainder -1, and the
        // decrement moves it to second -1.
        if (unixTicks % SysTime::TICKS_PER_SECOND < 0) {
            --unixSeconds;
        }
        const auto seconds = static_cast<std::time_t>(unixSeconds);
        std::tm local{};
        // When the C library cannot break the time down, the zone counts as UTC.
        if (localtime_r(&seconds, &local) == nullptr) {
            return 0;
        }
        return static_cast<int64_t>(local.tm_gmtoff);
    }
};

const SysTime::Clock* g_Clock = nullptr;

void ResetClock() {
    g_Clock = nullptr;
}

// The clock is asked only about instants inside the tick range, and its answer is cut to 86,399
// seconds either way, the whole seconds in MAX_OFFSET_TICKS.
int64_t OffsetTicksAt(const SysTime::Clock& clock, int64_t utcTicks) {
    const int64_t seconds = clock.OffsetAt(std::clamp<int64_t>(utcTicks, 0, SysTime::MAX_TICKS));
    const int64_t maxSeconds = MAX_OFFSET_TICKS / SysTime::TICKS_PER_SECOND;
    return std::clamp(seconds, -maxSeconds, maxSeconds) * SysTime::TICKS_PER_SECOND;
}

// The UTC ticks of a stamp's bits 0..61, unwrapped; empty when the text is not a stamp.
std::optional<int64_t> ParseUtcTicks(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no leading blanks and reports overflow; comparing stop with end rejects
    // trailing characters, and a value of 0 or more lacks bit 63.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value >= 0) {
        return std::nullopt;
    }
    int64_t utc = value - LOCAL_MARKER;  // bits 0..62
    if (utc >= TICKS_CEILING) {
        return std::nullopt;
    }
    // Values this close to the ceiling are the wrapped form of an instant just before tick 0.
    if (utc > TICKS_CEILING - SysTime::TICKS_PER_DAY) {
        // The earliest instant Encode can wrap is one tick short of a day before tick 0, just
        // above this threshold, while real instants end far below it, so the two forms cannot be
        // confused.
        utc -= TICKS_CEILING;
    }
    return utc;
}

}  // namespace

const SysTime::Clock& SysTime::SystemClock() {
    static const SystemClockImpl clock;
    return clock;
}

const SysTime::Clock& SysTime::CurrentClock() {
    return g_Clock != nullptr ? *g_Clock : SystemClock();
}

void SysTime::SetClock(const Clock* clock) {
    // The reset puts g_Clock back to null, so a later world does not inherit a pointer to this
    // clock.
    engine::RegisterStaticReset(&ResetClock);
    g_Clock = clock;
}

std::string SysTime::Encode(int64_t localTicks, int64_t offsetTicks) {
    const int64_t local = std::clamp<int64_t>(localTicks, 0, MAX_TICKS);
    const int64_t offset = std::clamp(offsetTicks, -MAX_OFFSET_TICKS, MAX_OFFSET_TICKS);
    int64_t utc = local - offset;
    if (utc < 0) {
        // Local tick 0 in a zone one hour east gives -36,000,000,000, stored as 2^62 -
        // 36,000,000,000; ParseUtcTicks subtracts 2^62 again.
        utc += TICKS_CEILING;
    }
    // 0 <= utc < 2^62 here, so setting bit 63 is adding INT64_MIN and cannot overflow.
    return std::to_string(LOCAL_MARKER + utc);
}

// The upper bound is inclusive because MAX_TICKS in the westernmost offset encodes to exactly that
// sum. ParseUtcTicks already limits the lower end.
std::optional<int64_t> SysTime::DecodeToUtcTicks(std::string_view text) {
    const std::optional<int64_t> utc = ParseUtcTicks(text);
    // A local time of the range lies less than a day from its instant.
    if (!utc || *utc > MAX_TICKS + MAX_OFFSET_TICKS) {
        return std::nullopt;
    }
    return utc;
}

std::optional<int64_t> SysTime::UtcTicksSince(std::string_view stamp, const Clock& clock) {
    const std::optional<int64_t> then = DecodeToUtcTicks(stamp);
    if (!then) {
        return std::nullopt;
    }
    // Both lie within a day of the tick range, so the difference cannot overflow.
    return std::clamp<int64_t>(clock.Now(), 0, MAX_TICKS) - *then;
}

std::optional<int64_t> SysTime::UtcTicksSince(std::string_view stamp) {
    return UtcTicksSince(stamp, CurrentClock());
}

std::optional<int64_t> SysTime::DecodeToLocalTicks(std::string_view text, const Clock& clock) {
    const std::optional<int64_t> parsed = ParseUtcTicks(text);
    if (!parsed) {
        return std::nullopt;
    }
    const int64_t utc = *parsed;
    // The offset is the one the given clock reports for the stamp's instant, not the one used when
    // encoding, so a stamp read in another zone yields that zone's local time.
    const int64_t local = utc + OffsetTicksAt(clock, utc);
    if (local < 0 || local > MAX_TICKS) {
        return std::nullopt;
    }
    return local;
}

std::optional<int64_t> SysTime::DecodeToLocalTicks(std::string_view text) {
    return DecodeToLocalTicks(text, CurrentClock());
}

int64_t SysTime::LocalNowTicks(const Clock& clock) {
    const int64_t utc = std::clamp<int64_t>(clock.Now(), 0, MAX_TICKS);
    return std::clamp<int64_t>(utc + OffsetTicksAt(clock, utc), 0, MAX_TICKS);
}

std::string SysTime::Now(const Clock& clock) {
    const int64_t utc = std::clamp<int64_t>(clock.Now(), 0, MAX_TICKS);
    const int64_t offset = OffsetTicksAt(clock, utc);
    // Encode subtracts the same offset again, so the stamp holds utc itself unless the local time
    // had to be clamped.
    return Encode(utc + offset, offset);
}

std::string SysTime::Now() {
    return Now(CurrentClock());
}

std::optional<double> SysTime::SecondsSince(std::string_view stamp, const Clock& clock) {
    const std::optional<int64_t> then = DecodeToLocalTicks(stamp, clock);
    if (!then) {
        return std::nullopt;
    }
    // Both sides are local times: ten real minutes that span a one-hour jump forward give 4200
    // seconds here, where UtcTicksSince counts 600 seconds' worth of ticks. Subtracting as
    // integers first matters, since present-day tick counts exceed what a double holds exactly.
    const int64_t elapsedTicks = LocalNowTicks(clock) - *then;
    return static_cast<double>(elapsedTicks) / static_cast<double>(TICKS_PER_SECOND);
}

std::optional<double> SysTime::SecondsSince(std::string_view stamp) {
    return SecondsSince(stamp, CurrentClock());
}
