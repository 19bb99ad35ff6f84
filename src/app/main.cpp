// The Slimewell desktop game. By default it opens a window on the home screen and runs at the
// root's frame rate until the window is closed. `--headless` runs with no devices for a number
// of frames; `--screenshot` draws off-screen for a span of game time and writes the last frame
// as a PNG file. `--level N` skips the home screen and plays level N (the profile's level number
// is left as it is). `--edit N` opens the map maker on level N instead (see app/EditorMode.h).

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/EditorMode.h"
#include "content/FirstWorld.h"
#include "engine/Log.h"
#include "engine/LoggedHaptics.h"
#include "engine/PlayerDataFolder.h"
#include "engine/SqlitePreferenceStore.h"
#include "engine/World.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/MixerAudio.h"
#include "engine/sdl/OffscreenDevice.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "engine/sdl/WindowDevice.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "meta/pfb_Home.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

namespace {

// Real seconds a frame lasts when nothing measures it: headless runs are a pure function of
// their seed and input.
constexpr float FIXED_FRAME_SECONDS = 1.0f / 60.0f;

enum class RunMode { WINDOW, HEADLESS, SCREENSHOT };

struct Options {
    RunMode Mode = RunMode::WINDOW;
    std::filesystem::path DataDir = SLIMEWELL_DATA_DIR;
    std::optional<std::filesystem::path> ProfileDir;
    std::optional<long> Frames;
    uint64_t Seed = 0;
    bool SeedGiven = false;
    std::filesystem::path ScreenshotFile;
    std::optional<double> AfterSeconds;
    glm::ivec2 Size{540, 960};
    std::optional<std::filesystem::path> FontFile;
    std::optional<int> Level;
    // The level editor: the level to open, and the board and summons of a new level.
    std::optional<int> Edit;
    std::optional<glm::ivec2> Board;
    std::optional<int> Summons;
};

void PrintUsage() {
    std::puts(
        "usage: slimewell [options]\n"
        "  (no mode)            open the game's window\n"
        "  --headless           run with no window, sound or font for --frames frames\n"
        "  --screenshot FILE    draw off-screen and write the frame at --after as a PNG file\n"
        "  --after SECONDS      game seconds to run before the screenshot (default 0: one frame)\n"
        "  --size WxH           drawing size in pixels (default 540x960)\n"
        "  --frames N           frames to run headless (default 120); with a window, quit after N\n"
        "  --font FILE          font file for text (default: DejaVu Sans through fontconfig)\n"
        "  --data-dir DIR       where levels and tables are read (default: the source data "
        "folder)\n"
        "  --profile-dir DIR    where the player's profile is kept (default: XDG data folder)\n"
        "  --seed N             seed of the game's random draws (default: the clock)\n"
        "  --level N            start level N at once, past the home screen (the profile keeps "
        "its level)\n"
        "  --edit N             open the map maker on Levels/N.json of the data folder (a missing "
        "file\n"
        "                       starts a new level); SAVE writes the file, PLAY plays it, Escape "
        "comes back\n"
        "  --board WxH          board of a new level for --edit (default 8x8; --size is the "
        "window)\n"
        "  --summons K          summons of a new level for --edit (default 10)");
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseSize(std::string_view text, glm::ivec2& out) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return false;
    }
    glm::ivec2 size{0, 0};
    if (!ParseNumber(text.substr(0, x), size.x) || !ParseNumber(text.substr(x + 1), size.y) ||
        size.x <= 0 || size.y <= 0) {
        return false;
    }
    out = size;
    return true;
}

bool ParseValue(std::string_view arg, std::string_view value, Options& options) {
    if (arg == "--data-dir") {
        options.DataDir = value;
        return true;
    }
    if (arg == "--profile-dir") {
        options.ProfileDir = std::filesystem::path(value);
        return true;
    }
    if (arg == "--frames") {
        long frames = 0;
        if (!ParseNumber(value, frames) || frames < 0) {
            return false;
        }
        options.Frames = frames;
        return true;
    }
    if (arg == "--seed") {
        options.SeedGiven = ParseNumber(value, options.Seed);
        return options.SeedGiven;
    }
    if (arg == "--screenshot") {
        options.Mode = RunMode::SCREENSHOT;
        options.ScreenshotFile = value;
        return !value.empty();
    }
    if (arg == "--after") {
        double seconds = 0.0;
        if (!ParseNumber(value, seconds) || !std::isfinite(seconds) || seconds < 0.0) {
            return false;
        }
        options.AfterSeconds = seconds;
        return true;
    }
    if (arg == "--size") {
        return ParseSize(value, options.Size);
    }
    if (arg == "--level") {
        int level = 0;
        if (!ParseNumber(value, level) || level <= 0) {
            return false;
        }
        options.Level = level;
        return true;
    }
    if (arg == "--edit") {
        int level = 0;
        if (!ParseNumber(value, level) || level <= 0) {
            return false;
        }
        options.Edit = level;
        return true;
    }
    if (arg == "--board") {
        glm::ivec2 board{0, 0};
        if (!ParseSize(value, board)) {
            return false;
        }
        options.Board = board;
        return true;
    }
    if (arg == "--summons") {
        int summons = 0;
        if (!ParseNumber(value, summons) || summons < 0) {
            return false;
        }
        options.Summons = summons;
        return true;
    }
    if (arg == "--font") {
        options.FontFile = std::filesystem::path(value);
        return true;
    }
    return false;
}

std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return std::nullopt;
        }
        if (arg == "--headless") {
            headless = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "slimewell: %s needs a value\n", argv[i]);
            PrintUsage();
            return std::nullopt;
        }
        const std::string_view value = argv[++i];
        if (!ParseValue(arg, value, options)) {
            std::fprintf(stderr, "slimewell: bad argument %s %s\n", argv[i - 1], argv[i]);
            PrintUsage();
            return std::nullopt;
        }
    }
    if (options.AfterSeconds && options.Mode != RunMode::SCREENSHOT) {
        std::fputs("slimewell: --after goes with --screenshot FILE\n", stderr);
        return std::nullopt;
    }
    if ((options.Board || options.Summons) && !options.Edit) {
        std::fputs("slimewell: --board and --summons go with --edit N\n", stderr);
        return std::nullopt;
    }
    if (options.Edit && options.Level) {
        std::fputs("slimewell: --edit and --level do not go together\n", stderr);
        return std::nullopt;
    }
    if (headless && options.Mode != RunMode::SCREENSHOT) {
        options.Mode = RunMode::HEADLESS;  // a screenshot run is headless anyway
    }
    return options;
}

std::unique_ptr<engine::sdl::TtfTextRasterizer> OpenText(const Options& options) {
    auto text = std::make_unique<engine::sdl::TtfTextRasterizer>(
        options.FontFile.value_or(engine::sdl::DefaultFontFile()));
    if (!text->HasFont() && options.FontFile) {
        (void)text->SetFontFile(engine::sdl::DefaultFontFile());
    }
    return text;
}

void RunHeadless(engine::World& world, long frames) {
    // Counts frames already run (the first one of --level) towards the total.
    while (static_cast<long>(world.GetTime().FrameCount) < frames) {
        world.Step(FIXED_FRAME_SECONDS);
    }
}

void RunWindow(engine::World& world, engine::sdl::WindowDevice& window,
               std::optional<long> frameLimit) {
    engine::sdl::FramePacer pacer;
    while (window.PollEvents(world.GetInput())) {
        world.Step(pacer.NextFrameSeconds());
        if (frameLimit && world.GetTime().FrameCount >= *frameLimit) {
            break;
        }
        pacer.WaitForFrameEnd(world.GetTime().TargetFrameRate);
    }
}

int RunScreenshot(engine::World& world, const Options& options) {
    const double after = options.AfterSeconds.value_or(0.0);
    // A stopped game clock would never get there: give up after ten times the span in real time.
    const double realLimit = after * 10.0 + 1.0;
    do {
        world.Step(FIXED_FRAME_SECONDS);
    } while (world.GetTime().GameTime + 1e-6 < after && world.GetTime().RealTime < realLimit);
    if (world.GetTime().GameTime + 1e-6 < after) {
        engine::Log::Warning("The game clock ran slow: the screenshot shows game time " +
                             std::to_string(world.GetTime().GameTime) + " s");
    }

    const std::optional<engine::Image> frame = world.GetRenderDevice()->ReadPixels();
    if (!frame || !engine::sdl::SavePng(*frame, options.ScreenshotFile)) {
        std::fprintf(stderr, "slimewell: could not write the screenshot %s\n",
                     options.ScreenshotFile.string().c_str());
        return 1;
    }
    engine::Log::Info("Screenshot " + options.ScreenshotFile.string() + " written after " +
                      std::to_string(world.GetTime().FrameCount) + " frames");
    return 0;
}

// Plays `level` at once: the level manager takes it in place of the profile's level for this
// start, and the gameplay screen replaces the home screen. Runs after the first frame, when the
// screens exist and the pools are filled.
void StartLevel(engine::World& world, GameManager& levelManager, int level) {
    world.Step(FIXED_FRAME_SECONDS);
    levelManager.LevelOverride = level;
    levelManager.SetGAME_STATE(GAME_STATE::START);
    UIManager* screens = UIManager::Existing();
    if (screens == nullptr || screens->pfb_Home == nullptr || screens->pfb_GamePlay == nullptr) {
        engine::Log::Error("Level " + std::to_string(level) +
                           " started without its screens: the home or gameplay screen is missing");
        return;
    }
    screens->pfb_Home->ActiveNormalPopup(false);
    screens->pfb_GamePlay->ActiveNormalPopup(true);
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
    settings.Seed =
        options->SeedGiven
            ? options->Seed
            : static_cast<uint64_t>(
                  std::filesystem::file_time_type::clock::now().time_since_epoch().count());
    engine::World world(settings);
    const auto profileFile = engine::PlayerDataFolder() / "preferences.db";
    world.SetPreferences(engine::SqlitePreferenceStore::Open(profileFile));
    engine::Log::Info("Player data: " + profileFile.string());

    // The devices go in before the first world is built: its objects reach them as they wake.
    engine::sdl::WindowDevice* window = nullptr;
    switch (options->Mode) {
        case RunMode::WINDOW: {
            auto device = engine::sdl::WindowDevice::Open({"Slimewell", options->Size});
            if (!device) {
                std::fputs(
                    "slimewell: could not open the window; --headless or --screenshot FILE run "
                    "without a display\n",
                    stderr);
                return 1;
            }
            window = device.get();
            world.SetRenderDevice(std::move(device));
            world.SetTextRasterizer(OpenText(*options));
            world.SetAudio(std::make_unique<engine::sdl::MixerAudio>());
            // The desktop has no vibration motor: requests are logged.
            world.SetHaptics(std::make_unique<engine::LoggedHaptics>());
            break;
        }
        case RunMode::SCREENSHOT: {
            auto device = engine::sdl::OffscreenDevice::Create(options->Size);
            if (!device) {
                std::fputs("slimewell: could not make the off-screen renderer\n", stderr);
                return 1;
            }
            world.SetRenderDevice(std::move(device));
            world.SetTextRasterizer(OpenText(*options));
            break;
        }
        case RunMode::HEADLESS:
            world.SetHeadlessScreenSize(options->Size);
            break;
    }

    const FirstWorld built = FirstWorld::Build(world);
    if (options->Edit) {
        if (!EditorMode::Start(world, *options->Edit, options->Board, options->Summons,
                               FIXED_FRAME_SECONDS)) {
            std::fputs("slimewell: the map maker could not open (see the log)\n", stderr);
            return 1;
        }
    } else if (options->Level && built.LevelManager != nullptr) {
        StartLevel(world, *built.LevelManager, *options->Level);
    }

    int status = 0;
    switch (options->Mode) {
        case RunMode::WINDOW:
            RunWindow(world, *window, options->Frames);
            break;
        case RunMode::HEADLESS:
            RunHeadless(world, options->Frames.value_or(120));
            break;
        case RunMode::SCREENSHOT:
            status = RunScreenshot(world, *options);
            break;
    }
    // The profile's quit step runs while every object and device is still there.
    world.Quit();
    engine::Log::Info("Quit after " + std::to_string(world.GetTime().FrameCount) + " frames");
    return status;
}
