#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/RendererChoice.h"

// The game binary's command line.
enum class RunMode { WINDOW, HEADLESS, SCREENSHOT };

struct ScreenshotAt {
    double Seconds = 0.0;  // game time
    std::filesystem::path File;
};

struct RunOptions {
    RunMode Mode = RunMode::WINDOW;
    // Empty: the game's own data folder (engine::GameDataFolder).
    std::filesystem::path DataDir;
    std::optional<std::filesystem::path> ProfileDir;
    std::optional<long> Frames;
    std::optional<uint64_t> Seed;
    std::filesystem::path ScreenshotFile;
    std::optional<double> AfterSeconds;
    glm::ivec2 Size{540, 960};
    // --size was given: the window opens at it rather than where it was last time.
    bool SizeGiven = false;
    std::optional<std::filesystem::path> FontFile;
    // The window's renderer; AUTO when not given.
    std::optional<engine::sdl::RendererChoice> Renderer;
    std::optional<int> Level;
    // The level editor: the level to open, and the board and summons of a new level.
    std::optional<int> Edit;
    std::optional<glm::ivec2> Board;
    std::optional<int> Summons;
    // Headless runs: scripted input, the event trace, when to stop, pictures along the way, a
    // fixed start for the calendar clock, and the behaviour of the local test ad service.
    std::optional<std::filesystem::path> Script;
    std::optional<std::filesystem::path> Trace;
    std::optional<double> Until;
    std::vector<ScreenshotAt> ShotsAt;
    std::optional<int64_t> ClockTicks;
    std::optional<std::string> Ads;
};

// What reading the command line came to.
struct CommandLine {
    enum class Outcome { RUN, HELP, VERSION, BAD };
    Outcome Result = Outcome::RUN;
    RunOptions Options;
    // For BAD: what is wrong, in one line.
    std::string Error;

    [[nodiscard]] static CommandLine Parse(int argc, const char* const* argv);
    // Every option, one per line.
    [[nodiscard]] static std::string Usage();
};
