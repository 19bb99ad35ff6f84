#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/Routine.h"

// Reusable wait objects for delayed routines, so a routine that waits again and again allocates
// nothing: `co_await WaitForSecondCache::WAIT_TIME_HAFT;` or
// `co_await WaitForSecondCache::GetWFSCache(seconds);`. One wait object may be awaited by any
// number of routines at once.
//
// Game-time waits count scaled game time (they stretch when the time scale is lowered and stop
// while it is 0); real-time waits count wall-clock time whatever the time scale.
class WaitForSecondCache final {
public:
    WaitForSecondCache() = delete;

    // Game time.
    static const engine::WaitForSeconds WAIT_TIME_MIN;                     // 0.05 s
    static const engine::WaitForSeconds WAIT_TIME_ZERO_POINT_ONE;          // 0.1 s
    static const engine::WaitForSeconds WAIT_TIME_QUARTER;                 // 0.25 s
    static const engine::WaitForSeconds WAIT_TIME_ZERO_POINT_THIRTY_FIVE;  // 0.35 s
    static const engine::WaitForSeconds WAIT_TIME_HAFT;                    // 0.5 s
    static const engine::WaitForSeconds WAIT_TIME_ONE;                     // 1 s
    static const engine::WaitForSeconds WAIT_TIME_ONE_POINT_FIVE;          // 1.5 s
    static const engine::WaitForSeconds WAIT_TIME_TWO;                     // 2 s
    static const engine::WaitForSeconds WAIT_TIME_THREE;                   // 3 s
    static const engine::WaitForSeconds WAIT_TIME_FOUR;                    // 4 s
    static const engine::WaitForSeconds WAIT_TIME_FIVE;                    // 5 s
    static const engine::WaitForSeconds WAIT_TIME_EIGHT;                   // 8 s

    // Real time.
    static const engine::WaitForSecondsRealtime WAIT_REAL_ZERO_POINT_ONE;  // 0.1 s
    static const engine::WaitForSecondsRealtime WAIT_REAL_TWO;             // 2 s
    static const engine::WaitForSecondsRealtime WAIT_REAL_ONE;             // 1 s
    static const engine::WaitForSecondsRealtime WAIT_REAL_THREE;           // 3 s

    // The game-time wait for exactly `key` seconds, made and kept on the first request. Durations
    // are compared bit for bit: the same float always gives the same object, a float that differs
    // in its last bit gives another (and so do 0 and -0, which wait alike). The named waits above
    // are separate objects and never returned here. The reference stays valid until the cache is
    // emptied, which happens when a world is created or destroyed.
    [[nodiscard]] static const engine::WaitForSeconds& GetWFSCache(float key);

    // How many durations the cache holds.
    [[nodiscard]] static std::size_t CachedCount();

private:
    static void Reset();

    // Keyed by the bits of the duration. Nodes of an unordered_map never move, so references
    // handed out stay valid while the table grows.
    static std::unordered_map<std::uint32_t, engine::WaitForSeconds> _dictionaryWPS;
};
