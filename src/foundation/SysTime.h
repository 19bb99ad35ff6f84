#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The time stamps of the player's profile (the moment the game last quit), and the clock they are
// taken from.
//
// A stamp is the decimal text of a signed 64-bit number. Bit 63 is set, marking the value as
// local time, so the text starts with '-'. Bits 0..61 hold the instant as UTC, in ticks of
// 100 ns since 0001-01-01 00:00:00: the local clock's ticks minus the zone's offset from UTC at
// that moment, with 2^62 added when that difference is negative (a local time in the first hours
// of year 1 east of Greenwich). Bit 62 is 0. Reading a stamp back adds the local zone's offset at
// the stamp's instant, giving a local time again.
//
// Ticks are counted from 0001-01-01 00:00:00 (tick 0) to the last tick of 9999-12-31
// (MAX_TICKS). Zone offsets are positive east of Greenwich.
class SysTime {
public:
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
    // 1970-01-01 00:00:00.
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
    static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;

    // Where "now" and the zone come from. Tests give a fixed one so stamps are predictable.
    class Clock {
    public:
        virtual ~Clock() = default;
        // The current instant as UTC ticks.
        [[nodiscard]] virtual int64_t Now() const = 0;
        // The local zone's offset from UTC at the instant `utcTicks`, in seconds.
        [[nodiscard]] virtual int64_t OffsetAt(int64_t utcTicks) const = 0;
    };

    // The machine's real-time clock and its local zone (the TZ rules of the C library).
    [[nodiscard]] static const Clock& SystemClock();
    // The clock used by the overloads without a clock: the system clock unless SetClock chose
    // another. The clock is not owned and must outlive its use; passing nullptr, or destroying
    // the world, restores the system clock.
    [[nodiscard]] static const Clock& CurrentClock();
    static void SetClock(const Clock* clock);

    // The stamp of the local time `localTicks` in a zone `offsetTicks` (ticks, not seconds) east
    // of UTC. Inputs outside the tick range (or offsets of a day or more) are clamped to it.
    [[nodiscard]] static std::string Encode(int64_t localTicks, int64_t offsetTicks);

    // The local time, in ticks, that `text` stands for in `clock`'s zone. Empty when the text is
    // not a stamp: not exactly a decimal 64-bit number, no local-time marker, bit 62 set, or a
    // result outside the tick range.
    [[nodiscard]] static std::optional<int64_t> DecodeToLocalTicks(std::string_view text,
                                                                   const Clock& clock);
    [[nodiscard]] static std::optional<int64_t> DecodeToLocalTicks(std::string_view text);

    // The current local time, in ticks.
    [[nodiscard]] static int64_t LocalNowTicks(const Clock& clock);

    // The stamp of the current local time.
    [[nodiscard]] static std::string Now(const Clock& clock);
    [[nodiscard]] static std::string Now();

    // The instant `text` stands for, as UTC ticks: bits 0..61 as they are, no zone involved (an
    // instant up to a day before tick 0, stored in its wrapped form, comes back negative). Empty
    // when the text is not a stamp (as for DecodeToLocalTicks) or names an instant no local time
    // of the tick range can have (a day or more outside it).
    [[nodiscard]] static std::optional<int64_t> DecodeToUtcTicks(std::string_view text);

    // Ticks of real time from the instant of `stamp` to the clock's current instant, both on UTC:
    // a zone or daylight-saving change in between costs nothing. Negative when the stamp lies in
    // the future (the clock was set back). Empty when `stamp` is not one.
    [[nodiscard]] static std::optional<int64_t> UtcTicksSince(std::string_view stamp,
                                                              const Clock& clock);
    [[nodiscard]] static std::optional<int64_t> UtcTicksSince(std::string_view stamp);

    // The current local time minus the local time of `stamp`, in seconds: what the player's wall
    // clock says has passed (a zone or daylight-saving change in between counts too). Negative
    // when the stamp lies in the future (the clock was set back). Empty when `stamp` is not one.
    [[nodiscard]] static std::optional<double> SecondsSince(std::string_view stamp,
                                                            const Clock& clock);
    [[nodiscard]] static std::optional<double> SecondsSince(std::string_view stamp);
};
