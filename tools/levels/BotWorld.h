#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "content/FirstWorld.h"
#include "engine/World.h"
#include "harness/RunClock.h"

// The world of a headless bot run, as the game builds it: the first world on an in-memory
// profile, its calendar at one fixed date moving with the world's real time, no sound, no first
// lesson, and no test ad ever covering the board; its first frame stepped, so the pools are filled
// and the screens exist. Building it sets the process's clock (SysTime::SetClock) and the test ads'
// mode: the caller puts them back when the run ends.
struct BotWorld {
    std::unique_ptr<engine::World> World;
    std::unique_ptr<RunClock> Clock;
    FirstWorld Built;
    // Why the world could not be built; empty when it was.
    std::string Error;

    [[nodiscard]] static BotWorld Build(uint64_t seed, const std::filesystem::path& dataRoot);
};
