/*
 * Plays one level in a fresh world to an outcome and reports what happened and where the processor
 * time went. PlayLevel mutes the log's console and makes a BotGame, whose Play builds the world,
 * starts the level, leaves the moves to a LevelPlayer and copies its counts into the result.
 * Destroying the BotGame puts back the clock and the ad mode noted when it was made. These and the
 * console are shared by the process, so runs in one process have to follow one another.
 */
#include "LevelBot.h"

#include <array>
#include <ctime>
#include <glm/vec3.hpp>
#include <memory>
#include <utility>

#include "CpuSpan.h"
#include "BotWorld.h"
#include "LevelPlayer.h"
#include "board/GridController.h"
#include "board/MapManager.h"
#include "content/FirstWorld.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/NullAudio.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/sdl/Png.h"
#include "flow/Facade.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "flow/TurnCounterController.h"
#include "foundation/EventID.h"
#include "foundation/EventSubscriptions.h"
#include "foundation/SysTime.h"
#include "harness/HeadlessFrame.h"
#include "harness/LevelStart.h"
#include "harness/RunClock.h"
#include "harness/ScriptFile.h"
#include "harness/ScriptRunner.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/BinController.h"
#include "pieces/CreatorWellController.h"
#include "pieces/LevelParts.h"
#include "services/ads/TestAdService.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

namespace {

// One run: a world of its own, its level started, and the bot playing it.
class BotGame {
public:
    // Notes the caller's ad mode and clock before Build replaces them. Options and timings are
    // held by reference, and the destructor still writes to the timings, so both must outlive the
    // game.
    BotGame(const BotRunOptions& options, BotRunTimings& timings)
        : m_Options(options),
          m_Timings(timings),
          m_AdMode(TestAdService::Mode()),
          m_CallersClock(&SysTime::CurrentClock()) {}
    ~BotGame() {
        {
            CpuSpan span(m_Timings.Teardown);
            // The player was made on this world, so it goes first.
            m_Player.reset();
            m_World.reset();
        }
        // The process has to leave the run's clock before m_Clock is destroyed, which happens
        // after this body. The system clock is handed back as null, any other clock by its own
        // pointer.
        SysTime::SetClock(m_CallersClock == &SysTime::SystemClock() ? nullptr : m_CallersClock);
        TestAdService::SetMode(m_AdMode);
    }
    BotGame(const BotGame&) = delete;
    BotGame& operator=(const BotGame&) = delete;

    BotRunResult Play() {
        BotRunResult result;
        {
            CpuSpan span(m_Timings.Build);
            result.Error = Build();
        }
        // A run that could not start counts as STUCK, with its counts at zero and its goal lists
        // empty.
        if (!result.Error.empty()) {
            result.Outcome = RunOutcome::STUCK;
            return result;
        }
        result.GoalsAtStart = m_Player->Goals().Counts();
        {
            // The frames' time is what the play took besides the choosing: one clock reading per
            // frame would cost more than a frame's own work.
            double playing = 0.0;
            const double choosingBefore = m_Timings.Choosing;
            {
                CpuSpan span(playing);
                result.Outcome = m_Player->Play(m_Options.CapSeconds, result);
            }
            // CpuSpan adds its time when its block closes, so playing is complete here. If it
            // holds 5.0 and Choosing grew from 0.5 to 2.0 meanwhile, Frames becomes 3.5.
            m_Timings.Frames = playing - (m_Timings.Choosing - choosingBefore);
        }
        result.Turns = m_Player->StartTurns();
        result.Bins = m_Player->Deletions();
        result.SummonsLeft = m_Player->Parts().Well->GetCurrentCreateNumber();
        result.GameSeconds = m_Player->Now() - m_Player->StartTime();
        result.GoalsLeft = m_Player->Goals().Counts();
        // A failed runner fills Error but leaves the Outcome as Play gave it, so a reader of the
        // result has to look at both.
        if (m_Player->Runner().Failed()) {
            result.Error = m_Player->Runner().Error();
        }
        return result;
    }

private:
    // The world as the game builds it for a headless run, the level started on it; the reason
    // when that failed.
    std::string Build() {
        const std::filesystem::path levelFile =
            m_Options.DataRoot / "Levels" / (std::to_string(m_Options.Level) + ".json");
        std::error_code error;
        // The error code form reports a file system fault as false instead of throwing, and a
        // folder of that name does not pass either.
        if (!std::filesystem::is_regular_file(levelFile, error)) {
            // The game would play a random level in its place.
            return levelFile.string() + ": no such level file";
        }
        BotWorld bot = BotWorld::Build(m_Options.GameSeed, m_Options.DataRoot);
        // Both are taken over before the error check: the process already points to this clock,
        // and left in bot it would be destroyed by the early return while still set.
        m_World = std::move(bot.World);
        m_Clock = std::move(bot.Clock);
        if (!bot.Error.empty()) {
            return bot.Error;
        }
        const FirstWorld& built = bot.Built;
        m_Player =
            std::make_unique<LevelPlayer>(*m_World, m_Options.Policy, m_Options.BotSeed, m_Timings);
        if (!LevelStart::Play(*built.LevelManager, m_Options.Level)) {
            return "level " + std::to_string(m_Options.Level) + " could not start: no screens";
        }
        m_World->Step(HeadlessFrameSeconds);
        // An empty text means the level is ready to play; anything else becomes the run's Error.
        return m_Player->Begin();
    }

    const BotRunOptions& m_Options;
    BotRunTimings& m_Timings;
    std::unique_ptr<engine::World> m_World;
    std::unique_ptr<RunClock> m_Clock;
    std::unique_ptr<LevelPlayer> m_Player;
    // What the run changes for the whole process, put back when it ends.
    TestAdMode m_AdMode;
    // Not owned: the caller's clock has to outlive the run.
    const SysTime::Clock* m_CallersClock;
};

// Names as the results print them, in the order of the enumerations.
constexpr std::array<std::pair<BotPolicy, std::string_view>, 2> kPolicyNames{{
    {BotPolicy::RANDOM, "random"},
    {BotPolicy::AIM, "aim"},
}};
constexpr std::array<std::pair<RunOutcome, std::string_view>, 4> kOutcomeNames{{
    {RunOutcome::WON, "won"},
    {RunOutcome::LOST, "lost"},
    {RunOutcome::CAPPED, "capped"},
    {RunOutcome::STUCK, "stuck"},
}};

template <class E, std::size_t N>
std::optional<E> FindByName(const std::array<std::pair<E, std::string_view>, N>& table,
                            std::string_view name) {
    for (const auto& [value, text] : table) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (const auto& [entry, text] : table) {
        if (entry == value) {
            return text;
        }
    }
    // A value without a row in its table prints as this, and FindByName finds no entry for it on
    // the way back.
    return "?";
}

}  // namespace

std::optional<BotPolicy> ParseBotPolicy(std::string_view name) {
    return FindByName(kPolicyNames, name);
}

std::string_view BotPolicyName(BotPolicy policy) {
    return NameOf(kPolicyNames, policy);
}

std::string_view RunOutcomeName(RunOutcome outcome) {
    return NameOf(kOutcomeNames, outcome);
}

std::optional<RunOutcome> ParseRunOutcome(std::string_view name) {
    return FindByName(kOutcomeNames, name);
}

BotRunResult PlayLevel(const BotRunOptions& options, BotRunTimings* timings) {
    BotRunTimings local;
    BotRunTimings& spent = timings != nullptr ? *timings : local;
    // Clears what an earlier run left, so a caller who wants sums over several runs adds them up
    // itself.
    spent = {};
    // The game's log lines (a full board, a missing picture) are not the bot's to show.
    engine::Log::SetConsoleEnabled(false);
    BotRunResult result;
    {
        // The inner block destroys the game before the console comes back on, so its teardown
        // stays quiet and the teardown time is in spent before the return.
        BotGame game(options, spent);
        result = game.Play();
    }
    engine::Log::SetConsoleEnabled(true);
    return result;
}
