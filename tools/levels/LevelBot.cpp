#include "LevelBot.h"

#include <array>
#include <ctime>
#include <glm/vec3.hpp>
#include <memory>
#include <utility>

#include "MoveChooser.h"
#include "OpenGoals.h"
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

// The calendar every run plays on, so that nothing in a run depends on the day it is played.
constexpr const char* kRunDate = "2026-01-05T09:00:00Z";
// Goal rewards fly back into the well this long after the collection that earns them.
constexpr double kRewardSettleSeconds =
    static_cast<double>(CreatorWellController::RewardDelay) +
    static_cast<double>(CreatorWellController::RewardFlightSeconds) + 0.1;
// The well's count has not moved for this long: its fill is over (one summon per interval).
constexpr double kWellSteadySeconds =
    3.0 * static_cast<double>(CreatorWellController::CreateInterval);
// After an explosion's last droplet is fired: time enough for it to land.
constexpr double kLastDropletSeconds = 1.0;
// Moves in a row that changed nothing on the board before the bot gives up on the run.
constexpr int kMostIdleMoves = 5;
// A slime this close to its cell (ground distance, squared) stands on it.
constexpr float kOnCellDistanceSquared = 1e-4f;

[[nodiscard]] double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Adds the CPU time from its making to its end to `into`.
class CpuSpan {
public:
    explicit CpuSpan(double& into) : m_Into(into), m_Start(CpuSeconds()) {}
    ~CpuSpan() { m_Into += CpuSeconds() - m_Start; }
    CpuSpan(const CpuSpan&) = delete;
    CpuSpan& operator=(const CpuSpan&) = delete;

private:
    double& m_Into;
    double m_Start;
};

// What the bot hears on the event bus: when the board last did anything, the merges and deletions
// it counted, and the end of the level.
class BoardWatch {
public:
    explicit BoardWatch(const engine::World& world) : m_World(&world) {
        m_Events.Add<>(EventID::m_do_effect, Plain<&BoardWatch::OnActivity>());
        m_Events.Add<>(EventID::m_start_turn, Plain<&BoardWatch::OnStartTurn>());
        m_Events.Add<>(EventID::m_delete_monster, Plain<&BoardWatch::OnDelete>());
        const auto target =
            engine::Delegate<void(BaseTargetController*)>::Bind<&BoardWatch::OnTarget>(this);
        m_Events.Add<BaseTargetController*>(EventID::m_collect_target, target);
        m_Events.Add<BaseTargetController*>(EventID::m_collect_one_target, target);
        m_Events.Add<BaseTargetController*>(EventID::m_create_new_target, target);
        const auto cell = engine::Delegate<void(GridController*)>::Bind<&BoardWatch::OnCell>(this);
        m_Events.Add<GridController*>(EventID::m_collect_grid, cell);
        m_Events.Add<GridController*>(EventID::m_collect_one_target_grid, cell);
        m_Events.Add<GridController*>(EventID::m_create_new_grid, cell);
        m_Events.Add<::END_STATE>(
            EventID::m_end_game,
            engine::Delegate<void(::END_STATE)>::Bind<&BoardWatch::OnEndGame>(this));
    }

    [[nodiscard]] double LastActivity() const { return m_LastActivity; }
    [[nodiscard]] long Events() const { return m_Count; }
    [[nodiscard]] int StartTurns() const { return m_StartTurns; }
    [[nodiscard]] int Deletions() const { return m_Deletions; }
    [[nodiscard]] bool Ended() const { return m_End.has_value(); }
    [[nodiscard]] bool Won() const { return m_End == ::END_STATE::WIN; }

private:
    template <void (BoardWatch::*Method)()>
    engine::Delegate<void()> Plain() {
        return engine::Delegate<void()>::Bind<Method>(this);
    }
    void OnActivity() {
        m_LastActivity = m_World->GetTime().GameTime;
        ++m_Count;
    }
    void OnStartTurn() {
        ++m_StartTurns;
        OnActivity();
    }
    void OnDelete() {
        ++m_Deletions;
        OnActivity();
    }
    void OnTarget(BaseTargetController* /*target*/) { OnActivity(); }
    void OnCell(GridController* /*cell*/) { OnActivity(); }
    void OnEndGame(::END_STATE state) {
        if (!m_End) {
            m_End = state;
        }
        OnActivity();
    }

    const engine::World* m_World;
    double m_LastActivity = 0.0;
    long m_Count = 0;
    int m_StartTurns = 0;
    int m_Deletions = 0;
    std::optional<::END_STATE> m_End;
    EventSubscriptions m_Events;
};

// One run: a world of its own, its level started, and the bot playing it.
class BotGame {
public:
    BotGame(const BotRunOptions& options, BotRunTimings& timings)
        : m_Options(options),
          m_Timings(timings),
          m_Chooser(options.Policy, options.BotSeed),
          m_AdMode(TestAdService::Mode()),
          m_CallersClock(&SysTime::CurrentClock()) {}
    ~BotGame() {
        {
            CpuSpan span(m_Timings.Teardown);
            m_Runner.reset();
            m_Watch.reset();
            m_World.reset();
        }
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
        if (!result.Error.empty()) {
            result.Outcome = RunOutcome::STUCK;
            return result;
        }
        result.GoalsAtStart = Goals().Counts();
        {
            // The frames' time is what the play took besides the choosing: one clock reading per
            // frame would cost more than a frame's own work.
            double playing = 0.0;
            const double choosingBefore = m_Timings.Choosing;
            {
                CpuSpan span(playing);
                result.Outcome = PlayMoves(result);
            }
            m_Timings.Frames = playing - (m_Timings.Choosing - choosingBefore);
        }
        result.Turns = m_Watch->StartTurns();
        result.Bins = m_Watch->Deletions();
        result.SummonsLeft = m_Parts.Well->GetCurrentCreateNumber();
        result.GameSeconds = Now() - m_StartTime;
        result.GoalsLeft = Goals().Counts();
        if (m_Runner->Failed()) {
            result.Error = m_Runner->Error();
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
        if (!std::filesystem::is_regular_file(levelFile, error)) {
            // The game would play a random level in its place.
            return levelFile.string() + ": no such level file";
        }
        engine::WorldSettings settings;
        settings.Seed = m_Options.GameSeed;
        settings.DataRoot = m_Options.DataRoot;
        settings.AssetRoot = SLIMEWELL_DATA_DIR;
        m_World = std::make_unique<engine::World>(settings);
        m_Clock = std::make_unique<RunClock>(*m_World, *RunClock::ParseIso8601(kRunDate));
        SysTime::SetClock(m_Clock.get());
        m_World->SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
        m_World->SetImageDecoder(std::make_unique<engine::sdl::ImageFileDecoder>());
        m_World->SetAudio(std::make_unique<engine::NullAudio>());
        // No test ad ever covers the board.
        TestAdService::SetMode(TestAdMode::NOFILL);
        const FirstWorld built = FirstWorld::Build(*m_World);
        if (built.Root == nullptr || built.LevelManager == nullptr) {
            return "the first world has no root or level manager";
        }
        built.Root->SkipFirstRunLesson = true;
        // The pools fill and the screens come into being in the first frame.
        m_World->Step(HeadlessFrameSeconds);
        m_Watch = std::make_unique<BoardWatch>(*m_World);
        if (!LevelStart::Play(*built.LevelManager, m_Options.Level)) {
            return "level " + std::to_string(m_Options.Level) + " could not start: no screens";
        }
        m_World->Step(HeadlessFrameSeconds);
        m_Parts.Map = LevelParts::Board();
        m_Parts.Well = LevelParts::Well();
        m_Parts.Bin = LevelParts::Bin();
        m_Turns = built.LevelManager->TurnCounterController;
        const UIManager* screens = UIManager::Existing();
        m_Tracker = screens != nullptr && screens->pfb_GamePlay != nullptr
                        ? screens->pfb_GamePlay->UITargetWinZone
                        : nullptr;
        if (m_Parts.Map == nullptr || m_Parts.Well == nullptr || m_Parts.Bin == nullptr ||
            m_Turns == nullptr || m_Tracker == nullptr) {
            return "the level has no board, well, bin, turn counter or goals";
        }
        m_Runner.emplace(*m_World, ScriptFile::Parse("", "bot"));
        m_StartTime = Now();
        m_WellCount = m_Parts.Well->GetCurrentCreateNumber();
        m_WellChanged = m_StartTime;
        return "";
    }

    RunOutcome PlayMoves(BotRunResult& result) {
        int idleMoves = 0;
        while (true) {
            Settle();
            if (m_Watch->Ended()) {
                return m_Watch->Won() ? RunOutcome::WON : RunOutcome::LOST;
            }
            if (Capped()) {
                return RunOutcome::CAPPED;
            }
            const long before = Signature();
            BotMove move;
            {
                CpuSpan span(m_Timings.Choosing);
                m_Parts.Goals = Goals();
                move = m_Chooser.Choose(m_Parts);
            }
            if (move.What == BotMove::Kind::NONE) {
                return RunOutcome::LOST;
            }
            result.WellTaps += move.What == BotMove::Kind::TAP_WELL ? 1 : 0;
            Perform(move);
            if (m_Runner->Failed()) {
                return RunOutcome::STUCK;
            }
            Settle();
            idleMoves = Signature() == before && !m_Watch->Ended() ? idleMoves + 1 : 0;
            if (idleMoves >= kMostIdleMoves) {
                return RunOutcome::STUCK;
            }
        }
    }

    void Perform(const BotMove& move) {
        ScriptAction action;
        action.Time = Now();
        action.Cell = move.From;
        action.ToCell = move.Onto;
        switch (move.What) {
            case BotMove::Kind::MERGE:
                action.Verb = ScriptVerb::DRAG;
                break;
            case BotMove::Kind::BIN:
                action.Verb = ScriptVerb::DRAG_TO_BIN;
                break;
            case BotMove::Kind::TAP_WELL:
                action.Verb = ScriptVerb::TAP_WELL;
                break;
            case BotMove::Kind::NONE:
                return;
        }
        if (move.Explodes) {
            if (GridController* onto = m_Parts.Map->GetGridById(move.Onto.x, move.Onto.y)) {
                m_Giant = MonsterOn(*onto);
            }
        }
        m_Runner->Queue(std::move(action));
        while (!m_Runner->Finished() && !m_Runner->Failed() && !m_Watch->Ended()) {
            Frame();
        }
        if (move.Explodes) {
            m_ExplosionEnds = Now() +
                              static_cast<double>(m_Parts.Map->ListGridController.size()) *
                                  static_cast<double>(MapManager::ExplosionDropletInterval) +
                              kLastDropletSeconds;
        }
    }

    // Frames until the board has settled, the level has ended or the cap is reached.
    void Settle() {
        while (!m_Watch->Ended() && !Capped() && !Settled()) {
            Frame();
        }
    }

    [[nodiscard]] bool Settled() {
        const double now = Now();
        const int count = m_Parts.Well->GetCurrentCreateNumber();
        if (count != m_WellCount) {
            m_WellCount = count;
            m_WellChanged = now;
        }
        if (!m_Runner->Finished() || m_Turns->IsTurnOpen() ||
            now - m_Watch->LastActivity() < kRewardSettleSeconds ||
            now - m_WellChanged < kWellSteadySeconds || now < m_ExplosionEnds) {
            return false;
        }
        if (const BaseMonsterController* giant = m_Giant.Get();
            giant != nullptr && giant->GetGameObject().ActiveSelf()) {
            return false;
        }
        m_Giant.Reset();
        // Slimes flying in from the well or the combo meter have not reached their cells yet.
        for (const GridController* cell : m_Parts.Map->ListGridController) {
            if (const BaseMonsterController* monster = MonsterOn(*cell)) {
                const glm::vec3 at = monster->GetGameObject().transform.GetPosition();
                const glm::vec3 home = cell->GetGameObject().transform.GetPosition();
                const float dx = at.x - home.x;
                const float dz = at.z - home.z;
                if (dx * dx + dz * dz > kOnCellDistanceSquared) {
                    return false;
                }
            }
        }
        return true;
    }

    void Frame() {
        m_Runner->BeforeStep();
        m_World->Step(HeadlessFrameSeconds);
        ++m_Timings.FrameCount;
    }

    [[nodiscard]] static BaseMonsterController* MonsterOn(const GridController& cell) {
        if (cell.isEmpty || cell.BaseObj == nullptr ||
            cell.BaseObj->MAIN_TYPE() != ::MAIN_TYPE::MONSTER ||
            !cell.BaseObj->GetGameObject().ActiveSelf()) {
            return nullptr;
        }
        return static_cast<BaseMonsterController*>(cell.BaseObj);
    }

    // Changes whenever a move did anything: an event, a summon, a slime more or less.
    [[nodiscard]] long Signature() const {
        long monsters = 0;
        for (const GridController* cell : m_Parts.Map->ListGridController) {
            monsters += MonsterOn(*cell) != nullptr ? 1 : 0;
        }
        return m_Watch->Events() * 1000003L + m_Parts.Well->GetCurrentCreateNumber() * 1009L +
               monsters;
    }

    [[nodiscard]] OpenGoals Goals() const { return OpenGoals::Read(*m_Tracker); }
    [[nodiscard]] double Now() const { return m_World->GetTime().GameTime; }
    [[nodiscard]] bool Capped() const { return Now() - m_StartTime >= m_Options.CapSeconds; }

    const BotRunOptions& m_Options;
    BotRunTimings& m_Timings;
    MoveChooser m_Chooser;
    std::unique_ptr<engine::World> m_World;
    std::unique_ptr<RunClock> m_Clock;
    std::unique_ptr<BoardWatch> m_Watch;
    std::optional<ScriptRunner> m_Runner;
    BoardParts m_Parts;
    TurnCounterController* m_Turns = nullptr;
    const UITargetWinZone* m_Tracker = nullptr;
    double m_StartTime = 0.0;
    int m_WellCount = 0;
    double m_WellChanged = 0.0;
    double m_ExplosionEnds = 0.0;
    // The giant of the last explosion, until it has left the board.
    engine::Weak<BaseMonsterController> m_Giant;
    // What the run changes for the whole process, put back when it ends.
    TestAdMode m_AdMode;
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
    spent = {};
    // The game's log lines (a full board, a missing picture) are not the bot's to show.
    engine::Log::SetConsoleEnabled(false);
    BotRunResult result;
    {
        BotGame game(options, spent);
        result = game.Play();
    }
    engine::Log::SetConsoleEnabled(true);
    return result;
}
