/*
 * Turns a world's elapsed seconds into UTC ticks, and reads a starting instant from text.
 * ParseIso8601 returns the unit the constructor expects, and Now works from the total elapsed time
 * on each call, so rounding errors do not add up.
 */
#include "harness/RunClock.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/World.h"

int64_t RunClock::Now() const {
    const double seconds = m_World->GetTime().RealTime;
    // Rounded, not cut off: 1/60 s is 166,666.67 ticks and becomes 166,667.
    return m_StartTicks + static_cast<int64_t>(std::llround(
                              seconds * static_cast<double>(SysTime::TICKS_PER_SECOND)));
}

namespace {
bool ReadNumber(std::string_view text, std::size_t at, std::size_t length, int& out) {
    if (at + length > text.size()) {
        return false;
    }
    const char* first = text.data() + at;
    const auto [end, error] = std::from_chars(first, first + length, out);
    // The number must fill its whole field: "7:" stops after one character and is refused.
    return error == std::errc() && end == first + length;
}
}  // namespace

std::optional<int64_t> RunClock::ParseIso8601(std::string_view text) {
    if (!text.empty() && text.back() == 'Z') {
        text.remove_suffix(1);
    }
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // The length is tested first, so the fixed positions read after it exist.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || !ReadNumber(text, 0, 4, year) ||
        !ReadNumber(text, 5, 2, month) || !ReadNumber(text, 8, 2, day) ||
        !ReadNumber(text, 11, 2, hour) || !ReadNumber(text, 14, 2, minute) ||
        !ReadNumber(text, 17, 2, second) || year < 1 || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // Refuses 2023-02-29 but takes 2024-02-29.
    if (!date.ok()) {
        return std::nullopt;
    }
    const int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
    const int64_t seconds = days * 86'400 + hour * 3'600 + minute * 60 + second;
    return SysTime::UNIX_EPOCH_TICKS + seconds * SysTime::TICKS_PER_SECOND;
}
