// The Slimewell desktop game. Until the window and renderer arrive it runs headless: it builds
// the first world, starts the player's current level and steps the frames it is asked to.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "content/FirstWorld.h"
#include "engine/Log.h"
#include "engine/PlayerDataFolder.h"
#include "engine/SqlitePreferenceStore.h"
#include "engine/World.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/LevelData.h"
#include "meta/PlayerData.h"

namespace {

struct Options {
    std::filesystem::path DataDir = SLIMEWELL_DATA_DIR;
    std::optional<std::filesystem::path> ProfileDir;
    long Frames = 120;
    uint64_t Seed = 0;
    bool SeedGiven = false;
};

void PrintUsage() {
    std::puts(
        "usage: slimewell [--data-dir DIR] [--profile-dir DIR] [--frames N] [--seed N]\n"
        "  --data-dir DIR     where levels and tables are read (default: the source data folder)\n"
        "  --profile-dir DIR  where the player's profile is kept (default: XDG data folder)\n"
        "  --frames N         frames to run before quitting (default 120)\n"
        "  --seed N           seed of the game's random draws (default: the clock)");
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return std::nullopt;
        }
        if (!hasValue) {
            std::fprintf(stderr, "slimewell: %s needs a value\n", argv[i]);
            PrintUsage();
            return std::nullopt;
        }
        const std::string_view value = argv[++i];
        if (arg == "--data-dir") {
            options.DataDir = value;
        } else if (arg == "--profile-dir") {
            options.ProfileDir = std::filesystem::path(value);
        } else if (arg == "--frames" && ParseNumber(value, options.Frames) && options.Frames >= 0) {
        } else if (arg == "--seed" && ParseNumber(value, options.Seed)) {
            options.SeedGiven = true;
        } else {
            std::fprintf(stderr, "slimewell: bad argument %s %s\n", argv[i - 1], argv[i]);
            PrintUsage();
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = ParseArguments(argc, argv);
    if (!options) {
        return 2;
    }
    if (options->ProfileDir) {
        engine::SetPlayerDataFolderOverride(*options->ProfileDir);
    }

    engine::WorldSettings settings;
    settings.DataRoot = options->DataDir;
    settings.Seed = options->SeedGiven
                        ? options->Seed
                        : static_cast<uint64_t>(std::filesystem::file_time_type::clock::now()
                                                    .time_since_epoch()
                                                    .count());
    engine::World world(settings);
    const auto profileFile = engine::PlayerDataFolder() / "preferences.db";
    world.SetPreferences(engine::SqlitePreferenceStore::Open(profileFile));
    engine::Log::Info("Player data: " + profileFile.string());

    const FirstWorld first = FirstWorld::Build(world);
    world.Step(1.0f / 60.0f);  // the root starts: pools are created

    first.LevelManager->SetGAME_STATE(GAME_STATE::START);
    if (const LevelData* level = first.LevelManager->CurrentLevelData) {
        engine::Log::Info("Level " + std::to_string(first.Root->PlayerData->GetCurrentLevel()) +
                          " started: " + std::to_string(level->Width) + " x " +
                          std::to_string(level->Height) + " cells, " +
                          std::to_string(level->CreateNumber) + " summons, " +
                          std::to_string(level->ListMapTargetData.size()) + " special cells");
    }
    for (long frame = 0; frame < options->Frames; ++frame) {
        world.Step(1.0f / 60.0f);
    }
    world.Quit();
    engine::Log::Info("Quit after " + std::to_string(world.GetTime().FrameCount) + " frames");
    return 0;
}
