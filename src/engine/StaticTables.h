#pragma once

namespace engine {

// The game keeps a few process-wide tables (event bus, single instances, tween groups, wait
// cache). Each registers a function that empties it; destroying a World runs them all, so one
// world's state never leaks into the next (tests build a fresh world per case).
using StaticResetFn = void (*)();

// Registering the same function twice keeps one entry.
void RegisterStaticReset(StaticResetFn reset);

// Runs every registered reset, in registration order.
void ResetStaticTables();

}  // namespace engine
