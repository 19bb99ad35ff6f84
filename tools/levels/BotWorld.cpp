/*
 * Sets up a complete headless game in one call: the settings and the process-wide clock come
 * first, then the preferences, picture decoder and sound, then the first world built on them, and
 * last a single frame. A world without its root or level manager comes back early with Error
 * filled, so callers check that before they use Built.
 */
#include "BotWorld.h"

#include "engine/MemoryPreferenceStore.h"
#include "engine/NullAudio.h"
#include "engine/sdl/Png.h"
#include "flow/Facade.h"
#include "foundation/SysTime.h"
#include "harness/HeadlessFrame.h"
#include "services/ads/TestAdService.h"

namespace {
// Every bot run starts on the same calendar day, so the lives and ads read the same dates.
constexpr const char* kRunDate = "2026-01-05T09:00:00Z";
}  // namespace

BotWorld BotWorld::Build(uint64_t seed, const std::filesystem::path& dataRoot) {
    BotWorld bot;
    engine::WorldSettings settings;
    settings.Seed = seed;
    settings.DataRoot = dataRoot;
    settings.AssetRoot = SLIMEWELL_DATA_DIR;
    bot.World = std::make_unique<engine::World>(settings);
    bot.Clock = std::make_unique<RunClock>(*bot.World, *RunClock::ParseIso8601(kRunDate));
    // The process is given a bare pointer to this clock. Moving the BotWorld out leaves the clock
    // object where it is, so the pointer holds as long as the clock's owner does.
    SysTime::SetClock(bot.Clock.get());
    bot.World->SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    bot.World->SetImageDecoder(std::make_unique<engine::sdl::ImageFileDecoder>());
    bot.World->SetAudio(std::make_unique<engine::NullAudio>());
    TestAdService::SetMode(TestAdMode::NOFILL);
    bot.Built = FirstWorld::Build(*bot.World);
    if (bot.Built.Root == nullptr || bot.Built.LevelManager == nullptr) {
        bot.Error = "the first world has no root or level manager";
        return bot;
    }
    bot.Built.Root->SkipFirstRunLesson = true;
    bot.World->Step(HeadlessFrameSeconds);
    return bot;
}
