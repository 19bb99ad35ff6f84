#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/SysTime.h"

namespace engine {
class World;
}

// A clock for runs that must replay exactly: it starts at a given instant and moves on with the
// world's real time (which headless runs count in fixed frames), in UTC.
class RunClock final : public SysTime::Clock {
public:
    // `startTicks`: UTC ticks (SysTime's 100 ns ticks since 0001-01-01).
    RunClock(const engine::World& world, int64_t startTicks)
        : m_World(&world), m_StartTicks(startTicks) {}

    [[nodiscard]] int64_t Now() const override;
    [[nodiscard]] int64_t OffsetAt(int64_t /*utcTicks*/) const override { return 0; }

    // "YYYY-MM-DDTHH:MM:SS" with an optional "Z" (UTC) as UTC ticks; empty when the text is not
    // such a date or names a day that does not exist.
    [[nodiscard]] static std::optional<int64_t> ParseIso8601(std::string_view text);

private:
    const engine::World* m_World;
    int64_t m_StartTicks;
};
