/*
 * Plays a scripted game level in fixed steps of 1/60 s and records the time and heap allocations
 * of the steps, along with sound and draw-list counts. PlayScene checks the script and the date,
 * sets up a world with in-memory preferences and a counting audio device, starts the level, then
 * alternates the script runner with world steps. Allocation totals cover only frames after the
 * warm-up, while frame times cover them all. A second entry point times how long a new world takes
 * to finish its first step.
 */
#include "SceneRun.h"

#include <chrono>
#include <memory>
#include <string_view>

#include "AllocationCounter.h"
#include "content/FirstWorld.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/RenderDevice.h"
#include "engine/World.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/OffscreenDevice.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "flow/Facade.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "foundation/SysTime.h"
#include "harness/RunClock.h"
#include "harness/ScriptFile.h"
#include "harness/ScriptRunner.h"
#include "meta/pfb_Home.h"
#include "services/ads/TestAdService.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

namespace {

using Clock = std::chrono::steady_clock;

// The game binary's fixed frame of headless runs.
constexpr float FRAME_SECONDS = 1.0f / 60.0f;
constexpr glm::ivec2 SCREEN_SIZE{540, 960};
// Progress is reported once per this many frames.
constexpr long PROGRESS_FRAMES = 300;

double MicrosecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Plays nothing, like the headless game's device, and counts the merges and droplet hits the
// scene asks to hear. Counting allocates nothing, so it does not disturb the allocation count.
class CountingAudio final : public engine::IAudio {
public:
    long Merges = 0;
    long DropletHits = 0;

    void PlayEffect(const engine::AudioClip& clip) override {
        const std::string_view name = clip.GetName();
        Merges += name == "MERGE" ? 1 : 0;
        DropletHits += name == "DROPLET_HIT" ? 1 : 0;
    }
    void StopEffects() override {}
    [[nodiscard]] bool IsEffectPlaying() const override { return false; }
    void SetEffectsMuted(bool muted) override { m_EffectsMuted = muted; }
    [[nodiscard]] bool EffectsMuted() const override { return m_EffectsMuted; }
    void PlayMusic(const engine::AudioClip& /*clip*/, bool /*loop*/) override {}
    void StopMusic() override {}
    [[nodiscard]] bool IsMusicPlaying() const override { return false; }
    void SetMusicMuted(bool muted) override { m_MusicMuted = muted; }
    [[nodiscard]] bool MusicMuted() const override { return m_MusicMuted; }

private:
    bool m_EffectsMuted = false;
    bool m_MusicMuted = false;
};

// What the game binary's --level does: the level becomes the profile's and its board is shown
// after the first frame.
bool StartLevel(engine::World& world, const FirstWorld& built, int level) {
    if (built.Root == nullptr || built.LevelManager == nullptr) {
        return false;
    }
    // Set before the step, because the root starts during it. The screens are looked up only after
    // it for the same reason: that start creates them.
    built.Root->SkipFirstRunLesson = true;
    world.Step(FRAME_SECONDS);
    if (built.Root->PlayerData != nullptr) {
        built.Root->PlayerData->SetCurrentLevel(level);
    }
    built.LevelManager->SetGAME_STATE(GAME_STATE::START);
    UIManager* screens = UIManager::Existing();
    if (screens == nullptr || screens->pfb_Home == nullptr || screens->pfb_GamePlay == nullptr) {
        return false;
    }
    screens->SwitchScreen(screens->pfb_Home, screens->pfb_GamePlay);
    return true;
}

// Keeps the run's calendar installed for as long as its world lives.
class ClockScope {
public:
    ClockScope(const engine::World& world, int64_t startTicks) : m_Clock(world, startTicks) {
        // SysTime is handed the address of a member, so this object must not be copied, and the
        // destructor withdraws the clock before the member dies.
        SysTime::SetClock(&m_Clock);
    }
    ~ClockScope() { SysTime::SetClock(nullptr); }
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;

private:
    RunClock m_Clock;
};

}  // namespace

SceneResult PlayScene(const SceneOptions& options) {
    SceneResult result;
    ScriptFile script = ScriptFile::Load(options.Script);
    if (!script.Ok()) {
        result.Error = script.FirstError();
        return result;
    }
    const std::optional<int64_t> startTicks = RunClock::ParseIso8601(options.Clock);
    if (!startTicks) {
        result.Error = "the clock " + options.Clock + " is not a date";
        return result;
    }
    // Both checks above return before this point; every return below must turn the console on
    // again.
    engine::Log::SetConsoleEnabled(false);
    TestAdService::SetMode(TestAdMode::NOFILL);

    engine::WorldSettings settings;
    settings.DataRoot = options.DataDir;
    settings.AssetRoot = SLIMEWELL_DATA_DIR;
    settings.Seed = options.Seed;
    engine::World world(settings);
    const ClockScope clock(world, *startTicks);
    world.SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    world.SetImageDecoder(std::make_unique<engine::sdl::ImageFileDecoder>());
    if (options.Offscreen) {
        auto device = engine::sdl::OffscreenDevice::Create(SCREEN_SIZE);
        if (!device) {
            result.Error = "the off-screen renderer could not be made";
            engine::Log::SetConsoleEnabled(true);
            return result;
        }
        world.SetRenderDevice(std::move(device));
        world.SetTextRasterizer(
            std::make_unique<engine::sdl::TtfTextRasterizer>(engine::sdl::DefaultFontFile()));
    } else {
        world.SetHeadlessScreenSize(SCREEN_SIZE);
    }
    auto audio = std::make_unique<CountingAudio>();
    // Taken before the move: ownership passes to the world but the object stays where it is, so
    // the counts can be read while the world holds it.
    const CountingAudio& sounds = *audio;
    world.SetAudio(std::move(audio));

    const FirstWorld built = FirstWorld::Build(world);
    if (!StartLevel(world, built, options.Level)) {
        result.Error = "the level could not start: no root, level manager or screens";
        engine::Log::SetConsoleEnabled(true);
        return result;
    }
    ScriptRunner runner(world, std::move(script));

    const auto until = options.UntilSeconds;
    // The estimate only sizes the vector, to keep its growth out of the timed loop. A limit of 10
    // s gives 599, as the float 1/60 is slightly above the true value and the cast truncates; the
    // 16 spare slots absorb such differences, and a longer run still grows the vector.
    const long expectedFrames = static_cast<long>(
        (until
             ? *until
             : (runner.Script().Actions().empty() ? 0.0 : runner.Script().Actions().back().Time)) /
        static_cast<double>(FRAME_SECONDS));
    result.FrameMicroseconds.reserve(static_cast<std::size_t>(expectedFrames) + 16);

    if (options.RecordAllocationSites) {
        ClearAllocationSites();
    }
    // StartLevel has already stepped the world once, so that frame is left out of GameSeconds.
    const double startGameTime = world.GetTime().GameTime;
    const Clock::time_point loopStart = Clock::now();
    // With a time limit the run goes on to it even when the script has finished; without one the
    // script's end stops it. The 1e-6 keeps rounding in the summed time from adding a frame:
    // 9.9999995 counts as 10.
    while (!runner.QuitRequested() && !runner.Failed() &&
           !(until && world.GetTime().GameTime + 1e-6 >= *until) &&
           !(!until && runner.Finished())) {
        // Script work is done before the measuring starts, so neither its time nor its allocations
        // are charged to the frame.
        runner.BeforeStep();
        // Foresees whether this step will end past the warm-up, the test made on the real time
        // below, so the recorded call stacks match the frames that are counted.
        const bool counted = world.GetTime().GameTime + FRAME_SECONDS > options.WarmUpSeconds;
        RecordAllocationSites(options.RecordAllocationSites && counted);
        // The counters are read outside the two clock readings. They are global to the program, so
        // allocations by other threads during the step are included, though call stacks are kept
        // for one thread only.
        const AllocationCount before = CurrentAllocations();
        const Clock::time_point stepStart = Clock::now();
        world.Step(FRAME_SECONDS);
        const Clock::time_point stepEnd = Clock::now();
        const AllocationCount after = CurrentAllocations();
        RecordAllocationSites(false);
        result.FrameMicroseconds.push_back(MicrosecondsBetween(stepStart, stepEnd));
        ++result.Frames;
        if (options.Offscreen) {
            const engine::DrawList& drawn = world.LastDrawList();
            result.FramesFromKeptLayer += drawn.KeptItems() > 0 ? 1 : 0;
            result.DrawnItems += drawn.Items().size();
            result.KeptItems += drawn.KeptItems();
        }
        if (world.GetTime().GameTime > options.WarmUpSeconds) {
            const std::size_t count = after.Allocations - before.Allocations;
            ++result.MeasuredFrames;
            result.Allocations += count;
            result.AllocatedBytes += after.Bytes - before.Bytes;
            result.MostAllocationsInAFrame = std::max(result.MostAllocationsInAFrame, count);
            result.FramesWithoutAllocation += count == 0 ? 1 : 0;
        }
        if (options.Progress && result.Frames % PROGRESS_FRAMES == 0) {
            options.Progress(world.GetTime().GameTime);
        }
    }
    // Covers the whole loop, script work and progress calls included, so it exceeds the sum of the
    // frame times.
    result.WallSeconds = MicrosecondsBetween(loopStart, Clock::now()) / 1e6;
    result.GameSeconds = world.GetTime().GameTime - startGameTime;
    result.Merges = sounds.Merges;
    result.DropletHits = sounds.DropletHits;
    // A script that asks to quit still ends in Ok; only a failed one gives an Error here.
    if (runner.Failed()) {
        result.Error = runner.Error();
    } else {
        result.Ok = true;
    }
    world.Quit();
    engine::Log::SetConsoleEnabled(true);
    return result;
}

// Starts the clock before the world exists, so its making, the build of the first scene and one
// step are all counted. No render device is set, so this is a headless frame.
double FirstFrameMilliseconds() {
    engine::Log::SetConsoleEnabled(false);
    const Clock::time_point start = Clock::now();
    engine::WorldSettings settings;
    settings.DataRoot = SLIMEWELL_DATA_DIR;
    settings.AssetRoot = SLIMEWELL_DATA_DIR;
    engine::World world(settings);
    world.SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    world.SetImageDecoder(std::make_unique<engine::sdl::ImageFileDecoder>());
    world.SetHeadlessScreenSize(SCREEN_SIZE);
    (void)FirstWorld::Build(world);
    world.Step(FRAME_SECONDS);
    // The world's teardown comes after the first frame and is not counted.
    const double milliseconds = MicrosecondsBetween(start, Clock::now()) / 1e3;
    engine::Log::SetConsoleEnabled(true);
    return milliseconds;
}
