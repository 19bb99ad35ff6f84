// The Slimewell desktop game. By default it opens a window on the home screen and runs at the
// root's frame rate until the window is closed. `--headless` runs with no devices in fixed
// frames, driven by a `--script` of timed touches and watched through a `--trace` of JSON lines,
// until `--until`, the script's end or its quit; `--screenshot` draws off-screen for a span of
// game time and writes the last frame as a PNG file. `--level N` makes N the profile's level and
// plays it at once; `--edit N` opens the map maker on level N instead (see app/EditorMode.h).
// Exit codes: 0 when the run ended as asked, 2 for a bad command line or script, 1 otherwise.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/EditorMode.h"
#include "content/FirstWorld.h"
#include "engine/GameDataFolder.h"
#include "engine/Log.h"
#include "engine/LoggedHaptics.h"
#include "engine/NullAudio.h"
#include "engine/PlayerDataFolder.h"
#include "engine/SqlitePreferenceStore.h"
#include "engine/World.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/MixerAudio.h"
#include "engine/sdl/OffscreenDevice.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/PortraitArea.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "engine/sdl/WindowDevice.h"
#include "flow/Facade.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "foundation/SysTime.h"
#include "harness/RunClock.h"
#include "harness/ScriptFile.h"
#include "harness/ScriptRunner.h"
#include "harness/TraceWriter.h"
#include "meta/pfb_Home.h"
#include "services/ads/TestAdService.h"
#include "services/analytics/JsonLinesAnalyticsClient.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

namespace {

// Real seconds a frame lasts when nothing measures it: headless runs are a pure function of
// their seed and input.
constexpr float FIXED_FRAME_SECONDS = 1.0f / 60.0f;
// Frames of a headless run that nothing else ends.
constexpr long DEFAULT_HEADLESS_FRAMES = 120;

// Exit codes: the run ended as asked, something went wrong, the command line or script is bad.
constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_BAD_INPUT = 2;

std::unique_ptr<engine::sdl::TtfTextRasterizer> OpenText(const RunOptions& options) {
    auto text = std::make_unique<engine::sdl::TtfTextRasterizer>(
        options.FontFile.value_or(engine::sdl::DefaultFontFile()));
    if (!text->HasFont() && options.FontFile) {
        (void)text->SetFontFile(engine::sdl::DefaultFontFile());
    }
    return text;
}

bool WritePicture(engine::World& world, const std::filesystem::path& file) {
    engine::IRenderDevice* device = world.GetRenderDevice();
    const std::optional<engine::Image> frame =
        device != nullptr ? device->ReadPixels() : std::nullopt;
    if (!frame || !engine::sdl::SavePng(*frame, file)) {
        std::fprintf(stderr, "slimewell: could not write the screenshot %s\n",
                     file.string().c_str());
        return false;
    }
    engine::Log::Info("Screenshot " + file.string() + " written after " +
                      std::to_string(world.GetTime().FrameCount) + " frames");
    return true;
}

// What drives and watches a run besides the player: the script and the pictures along the way.
struct RunExtras {
    ScriptRunner* Script = nullptr;
    std::vector<ScreenshotAt> ShotsAt;  // sorted by time
    std::size_t NextShot = 0;
    bool PictureFailed = false;

    // Before a frame: the script's due actions.
    void BeforeStep() const {
        if (Script != nullptr) {
            Script->BeforeStep();
        }
    }
    // After a frame: the pictures whose time has come.
    void AfterStep(engine::World& world) {
        while (NextShot < ShotsAt.size() &&
               world.GetTime().ScheduleTime() + 1e-6 >= ShotsAt[NextShot].Seconds) {
            PictureFailed |= !WritePicture(world, ShotsAt[NextShot].File);
            ++NextShot;
        }
    }
    // The script asked to stop, failed, or has nothing left and nothing else bounds the run.
    [[nodiscard]] bool ScriptEnded(bool untilGiven) const {
        return Script != nullptr &&
               (Script->QuitRequested() || Script->Failed() || (!untilGiven && Script->Finished()));
    }
};

int RunHeadless(engine::World& world, const RunOptions& options, RunExtras& extras) {
    const bool bounded = options.Until || options.Script;
    const long frames = options.Frames.value_or(DEFAULT_HEADLESS_FRAMES);
    while (true) {
        if (options.Until && world.GetTime().ScheduleTime() + 1e-6 >= *options.Until) {
            break;
        }
        if (extras.ScriptEnded(options.Until.has_value())) {
            break;
        }
        // Counts frames already run (the first one of --level) towards the total.
        if (!bounded && static_cast<long>(world.GetTime().FrameCount) >= frames) {
            break;
        }
        extras.BeforeStep();
        world.Step(FIXED_FRAME_SECONDS);
        extras.AfterStep(world);
    }
    return extras.PictureFailed ? EXIT_FAILED : EXIT_OK;
}

// Frames at the root's rate while anything moves; a screen that nothing changes is not drawn
// again: the loop sleeps until an event or the world's next timer (the lives countdown's second).
void RunWindow(engine::World& world, engine::sdl::WindowDevice& window,
               std::optional<long> frameLimit, RunExtras& extras) {
    engine::sdl::FramePacer pacer;
    while (window.PollEvents(world.GetInput())) {
        extras.BeforeStep();
        world.Step(pacer.NextFrameSeconds());
        if ((frameLimit && world.GetTime().FrameCount >= *frameLimit) || extras.ScriptEnded(true) ||
            (extras.Script != nullptr && extras.Script->Failed())) {
            break;
        }
        // A script's next action is due at a game time the world does not know of.
        const bool busy = window.HadEvents() || window.PointerHeld() || extras.Script != nullptr;
        const uint32_t idle = pacer.IdleMilliseconds(busy, world.RealSecondsUntilDue());
        if (idle > 0) {
            (void)window.WaitForEvents(idle);
        } else {
            pacer.WaitForFrameEnd(world.GetTime().TargetFrameRate);
        }
    }
}

int RunScreenshot(engine::World& world, const RunOptions& options) {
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
    return WritePicture(world, options.ScreenshotFile) ? EXIT_OK : EXIT_FAILED;
}

// Plays `level` at once, without the first start's lesson: it becomes the profile's level and
// the gameplay screen replaces the home screen. Runs after the first frame, when the screens exist
// and the pools are filled.
void StartLevel(engine::World& world, const FirstWorld& built, int level) {
    if (built.Root != nullptr) {
        built.Root->SkipFirstRunLesson = true;
    }
    world.Step(FIXED_FRAME_SECONDS);
    if (built.Root != nullptr && built.Root->PlayerData != nullptr) {
        built.Root->PlayerData->SetCurrentLevel(level);
    }
    built.LevelManager->SetGAME_STATE(GAME_STATE::START);
    UIManager* screens = UIManager::Existing();
    if (screens == nullptr || screens->pfb_Home == nullptr || screens->pfb_GamePlay == nullptr) {
        engine::Log::Error("Level " + std::to_string(level) +
                           " started without its screens: the home or gameplay screen is missing");
        return;
    }
    screens->SwitchScreen(screens->pfb_Home, screens->pfb_GamePlay);
}

// The devices of the mode; false (with the reason on standard error) when one cannot be made.
// Sounds and vibrations go through the trace when there is one.
bool InstallDevices(engine::World& world, const RunOptions& options, TraceWriter* trace,
                    engine::sdl::WindowDevice*& window) {
    world.SetImageDecoder(std::make_unique<engine::sdl::ImageFileDecoder>());
    std::unique_ptr<engine::IAudio> audio;
    // Runs without a window keep the silent motor: their vibrations show in the trace only.
    std::unique_ptr<engine::IHaptics> haptics = std::make_unique<engine::RecordingHaptics>();
    switch (options.Mode) {
        case RunMode::WINDOW: {
            engine::sdl::WindowSettings settings{
                "Slimewell", options.Size,
                options.Renderer.value_or(engine::sdl::RendererChoice::AUTO), std::nullopt};
            if (const auto place = PlayerData::ReadWindowPlace(world.GetPreferences());
                place && !options.SizeGiven) {
                settings.Remembered = engine::sdl::Placement{
                    glm::ivec2(place->X, place->Y), glm::ivec2(place->Width, place->Height)};
            }
            auto device = engine::sdl::WindowDevice::Open(settings);
            if (!device) {
                std::fputs(
                    "slimewell: could not open the window; --headless or --screenshot FILE run "
                    "without a display\n",
                    stderr);
                return false;
            }
            window = device.get();
            world.SetRenderDevice(std::move(device));
            world.SetTextRasterizer(OpenText(options));
            audio = std::make_unique<engine::sdl::MixerAudio>();
            // The desktop has no vibration motor: requests are logged.
            haptics = std::make_unique<engine::LoggedHaptics>();
            break;
        }
        case RunMode::SCREENSHOT:
        case RunMode::HEADLESS:
            if (options.Mode == RunMode::SCREENSHOT || !options.ShotsAt.empty()) {
                auto device = engine::sdl::OffscreenDevice::Create(options.Size,
                                                                   engine::sdl::Framing::PORTRAIT);
                if (!device) {
                    std::fputs("slimewell: could not make the off-screen renderer\n", stderr);
                    return false;
                }
                world.SetRenderDevice(std::move(device));
                world.SetTextRasterizer(OpenText(options));
            } else {
                // The screen a window or screenshot of that size would draw the game in.
                world.SetHeadlessScreenSize(engine::sdl::PortraitArea(options.Size).Size);
            }
            audio = std::make_unique<engine::NullAudio>();
            break;
    }
    world.SetAudio(trace != nullptr ? trace->WrapAudio(std::move(audio)) : std::move(audio));
    world.SetHaptics(trace != nullptr ? trace->WrapHaptics(std::move(haptics))
                                      : std::move(haptics));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine commandLine = CommandLine::Parse(argc, argv);
    if (commandLine.Result == CommandLine::Outcome::HELP) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return EXIT_OK;
    }
    if (commandLine.Result == CommandLine::Outcome::VERSION) {
        std::fputs("slimewell " SLIMEWELL_VERSION "\n", stdout);
        return EXIT_OK;
    }
    if (commandLine.Result == CommandLine::Outcome::BAD) {
        std::fprintf(stderr, "slimewell: %s\n%s", commandLine.Error.c_str(),
                     CommandLine::Usage().c_str());
        return EXIT_BAD_INPUT;
    }
    const RunOptions& options = commandLine.Options;

    // A bad script is refused before anything runs.
    std::optional<ScriptFile> script;
    if (options.Script) {
        script = ScriptFile::Load(*options.Script);
        if (!script->Ok()) {
            for (const std::string& error : script->Errors()) {
                std::fprintf(stderr, "slimewell: %s\n", error.c_str());
            }
            return EXIT_BAD_INPUT;
        }
    }

    if (options.ProfileDir) {
        std::error_code error;
        std::filesystem::create_directories(*options.ProfileDir, error);
        if (error) {
            std::fprintf(stderr, "slimewell: could not create the profile folder %s: %s\n",
                         options.ProfileDir->string().c_str(), error.message().c_str());
            return EXIT_FAILED;
        }
        engine::SetPlayerDataFolderOverride(*options.ProfileDir);
    }

    // The local test ad service behaves as asked; analytics go to the player's folder.
    if (options.Ads) {
        if (const std::optional<TestAdMode> mode = ParseTestAdMode(*options.Ads)) {
            TestAdService::SetMode(*mode);
        }
    }
    JsonLinesAnalyticsClient::UsePlayerFolder(true);

    engine::WorldSettings settings;
    // Pictures and sounds are the game's own, whatever folder of levels it plays.
    const std::filesystem::path gameData =
        engine::GameDataFolder(engine::RunningExecutable(), SLIMEWELL_DATA_DIR);
    settings.DataRoot = options.DataDir.empty() ? gameData : options.DataDir;
    settings.AssetRoot = gameData;
    engine::Log::Info("Game data: " + gameData.string());
    settings.Seed = options.Seed.value_or(static_cast<uint64_t>(
        std::filesystem::file_time_type::clock::now().time_since_epoch().count()));
    engine::World world(settings);
    // The calendar of a replayable run: set before the profile loads its time stamp.
    std::optional<RunClock> clock;
    if (options.ClockTicks) {
        clock.emplace(world, *options.ClockTicks);
        SysTime::SetClock(&*clock);
    }

    std::unique_ptr<TraceWriter> trace;
    if (options.Trace) {
        trace = std::make_unique<TraceWriter>(world, *options.Trace);
        if (!trace->IsOpen()) {
            std::fprintf(stderr, "slimewell: could not write the trace %s\n",
                         options.Trace->string().c_str());
            return EXIT_FAILED;
        }
    }
    const auto profileFile = engine::PlayerDataFolder() / "preferences.db";
    world.SetPreferences(engine::SqlitePreferenceStore::Open(profileFile));
    if (trace) {
        trace->WriteHeader(settings.Seed, options.Level.value_or(static_cast<int>(
                                              world.GetPreferences().GetInt("CurrentLevel", 1))));
    }
    engine::Log::Info("Player data: " + profileFile.string());

    // The devices go in before the first world is built: its objects reach them as they wake.
    engine::sdl::WindowDevice* window = nullptr;
    if (!InstallDevices(world, options, trace.get(), window)) {
        return EXIT_FAILED;
    }

    const FirstWorld built = FirstWorld::Build(world);
    if (options.Edit) {
        if (built.Root != nullptr) {
            built.Root->SkipFirstRunLesson = true;
        }
        if (!EditorMode::Start(world, *options.Edit, options.Board, options.Summons,
                               FIXED_FRAME_SECONDS)) {
            std::fputs("slimewell: the map maker could not open (see the log)\n", stderr);
            return EXIT_FAILED;
        }
    } else if (options.Level && built.LevelManager != nullptr) {
        StartLevel(world, built, *options.Level);
    }

    std::optional<ScriptRunner> runner;
    RunExtras extras;
    if (script) {
        runner.emplace(world, std::move(*script), [&trace] {
            if (trace) {
                trace->WriteDump();
            }
        });
        extras.Script = &*runner;
    }
    extras.ShotsAt = options.ShotsAt;
    std::stable_sort(
        extras.ShotsAt.begin(), extras.ShotsAt.end(),
        [](const ScreenshotAt& a, const ScreenshotAt& b) { return a.Seconds < b.Seconds; });

    int status = EXIT_OK;
    switch (options.Mode) {
        case RunMode::WINDOW:
            RunWindow(world, *window, options.Frames, extras);
            // Where the window is goes into the profile for the next start (not a fullscreen or
            // maximised size, which it only has for now).
            if (const auto placement = window->CurrentPlacement();
                placement && built.Root != nullptr && built.Root->PlayerData != nullptr) {
                built.Root->PlayerData->SetWindowPlace({placement->Position->x,
                                                        placement->Position->y, placement->Size.x,
                                                        placement->Size.y});
            }
            break;
        case RunMode::HEADLESS:
            status = RunHeadless(world, options, extras);
            break;
        case RunMode::SCREENSHOT:
            status = RunScreenshot(world, options);
            break;
    }
    if (runner && runner->Failed()) {
        std::fprintf(stderr, "slimewell: %s\n", runner->Error().c_str());
        status = EXIT_BAD_INPUT;
    }
    // The profile's quit step runs while every object and device is still there.
    world.Quit();
    engine::Log::Info("Quit after " + std::to_string(world.GetTime().FrameCount) + " frames");
    return status;
}
