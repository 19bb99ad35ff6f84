/*
 * Plays a running level with the bot, frame by frame, and reports how it ended. Begin finds the
 * level's parts and must succeed before any move is made; Play then repeats settle, choose,
 * perform and settle until the level ends, time runs out or the bot is stuck. Moves are carried
 * out as script actions queued on a runner, and the world advances only through Frame. BoardWatch
 * gathers events meanwhile: the time of the last one tells Settled whether the board is at rest,
 * and their count tells Signature whether a move had any effect. All waits are measured in game
 * time.
 */
#include "LevelPlayer.h"

#include <glm/vec3.hpp>

#include "CpuSpan.h"
#include "OpenGoals.h"
#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "flow/TurnCounterController.h"
#include "foundation/EventID.h"
#include "foundation/EventSubscriptions.h"
#include "harness/HeadlessFrame.h"
#include "harness/ScriptFile.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/BinController.h"
#include "pieces/CreatorWellController.h"
#include "pieces/LevelParts.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

namespace {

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

}  // namespace

// What the bot hears on the event bus: when the board last did anything, the merges and deletions
// it counted, and the end of the level.
class LevelPlayer::BoardWatch {
public:
    // The delegates are bound to this object's address, so it must stay where it was built;
    // LevelPlayer holds it by pointer.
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
    // False while the level is still running, as an empty optional equals no state.
    [[nodiscard]] bool Won() const { return m_End == ::END_STATE::WIN; }

private:
    template <void (BoardWatch::*Method)()>
    engine::Delegate<void()> Plain() {
        return engine::Delegate<void()>::Bind<Method>(this);
    }
    // The other handlers all end here, so every event heard both restarts the quiet period and
    // changes the count that Signature uses.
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
        // The first end state stands; a later one counts only as activity.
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
    // Declared last and so destroyed first, before the fields its handlers write to.
    EventSubscriptions m_Events;
};

// Listening starts here, so events raised before Begin are already counted.
LevelPlayer::LevelPlayer(engine::World& world, BotPolicy policy, uint64_t botSeed,
                         BotRunTimings& timings)
    : m_World(&world),
      m_Timings(timings),
      m_Chooser(policy, botSeed),
      m_Watch(std::make_unique<BoardWatch>(world)) {}

// Defined here because destroying the watch needs the complete BoardWatch, which only this file
// has.
LevelPlayer::~LevelPlayer() = default;

// Returns an empty string on success and otherwise the reason. The runner is created only once all
// five parts are found, and the methods that make moves or wait use it unchecked.
std::string LevelPlayer::Begin() {
    m_Parts.Map = LevelParts::Board();
    m_Parts.Well = LevelParts::Well();
    m_Parts.Bin = LevelParts::Bin();
    const GameManager* manager = GameManager::Existing();
    m_Turns = manager != nullptr ? manager->TurnCounterController : nullptr;
    const UIManager* screens = UIManager::Existing();
    m_Tracker = screens != nullptr && screens->pfb_GamePlay != nullptr
                    ? screens->pfb_GamePlay->UITargetWinZone
                    : nullptr;
    if (m_Parts.Map == nullptr || m_Parts.Well == nullptr || m_Parts.Bin == nullptr ||
        m_Turns == nullptr || m_Tracker == nullptr) {
        return "the level has no board, well, bin, turn counter or goals";
    }
    // The script starts empty; Perform queues each move as it is chosen.
    m_Runner.emplace(*m_World, ScriptFile::Parse("", "bot"));
    m_StartTime = Now();
    m_WellCount = m_Parts.Well->GetCurrentCreateNumber();
    // Counts as a change now, so the well must first hold still for the full steady time before
    // the board can pass as settled.
    m_WellChanged = m_StartTime;
    return "";
}

RunOutcome LevelPlayer::Play(double capSeconds, BotRunResult& result) {
    // Set before the first Settle, which reads it through Capped.
    m_CapSeconds = capSeconds;
    int idleMoves = 0;
    while (true) {
        Settle();
        // Tested before the cap, so a level that ends just as time runs out still counts as won or
        // lost.
        if (m_Watch->Ended()) {
            return m_Watch->Won() ? RunOutcome::WON : RunOutcome::LOST;
        }
        if (Capped()) {
            return RunOutcome::CAPPED;
        }
        // Taken on a settled board, so late effects of the previous move are not credited to this
        // one.
        const long before = Signature();
        const BotMove move = Choose();
        // On a settled board with no move left the run is lost, even though the game has not
        // announced an end.
        if (move.What == BotMove::Kind::NONE) {
            return RunOutcome::LOST;
        }
        result.WellTaps += move.What == BotMove::Kind::TAP_WELL ? 1 : 0;
        Perform(move);
        if (m_Runner->Failed()) {
            return RunOutcome::STUCK;
        }
        Settle();
        // One move with any effect sets the count back to zero; only kMostIdleMoves in a row
        // without one end the run as stuck.
        idleMoves = Signature() == before && !m_Watch->Ended() ? idleMoves + 1 : 0;
        if (idleMoves >= kMostIdleMoves) {
            return RunOutcome::STUCK;
        }
    }
}

// Neither waits for the board to settle nor checks for the level's end; both are up to the caller.
// False means there was no move to make or the runner failed.
bool LevelPlayer::MoveOnce() {
    const BotMove move = Choose();
    if (move.What == BotMove::Kind::NONE) {
        return false;
    }
    Perform(move);
    return !m_Runner->Failed();
}

BotMove LevelPlayer::Choose() {
    CpuSpan span(m_Timings.Choosing);
    // Read afresh for each choice, since earlier moves may have met some of the goals.
    m_Parts.Goals = Goals();
    return m_Chooser.Choose(m_Parts);
}

void LevelPlayer::Perform(const BotMove& move) {
    ScriptAction action;
    // The current time, so the action is due at once.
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
    // Noted before the drag is queued, while the slime still stands on the target cell. Settled
    // then waits for it to go inactive.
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
        // An upper limit that allows one droplet interval for every cell of the board, plus the
        // last droplet's fall.
        m_ExplosionEnds = Now() +
                          static_cast<double>(m_Parts.Map->ListGridController.size()) *
                              static_cast<double>(MapManager::ExplosionDropletInterval) +
                          kLastDropletSeconds;
    }
}

// Also returns when the level has ended or the cap is reached, so a return alone does not mean the
// board is at rest.
void LevelPlayer::Settle() {
    while (!m_Watch->Ended() && !Capped() && !Settled()) {
        Frame();
    }
}

bool LevelPlayer::Settled() {
    const double now = Now();
    const int count = m_Parts.Well->GetCurrentCreateNumber();
    // Recorded ahead of the tests below, so a change in the well is noticed even on frames where
    // another test already fails.
    if (count != m_WellCount) {
        m_WellCount = count;
        m_WellChanged = now;
    }
    // Each test covers a wait the others can miss: an action still running, an open turn, rewards
    // in flight after the last event, a well still filling, and explosion droplets still to land.
    if (!m_Runner->Finished() || m_Turns->IsTurnOpen() ||
        now - m_Watch->LastActivity() < kRewardSettleSeconds ||
        now - m_WellChanged < kWellSteadySeconds || now < m_ExplosionEnds) {
        return false;
    }
    if (const BaseMonsterController* giant = m_Giant.Get();
        giant != nullptr && giant->GetGameObject().ActiveSelf()) {
        return false;
    }
    // Forgotten once gone, so the same object becoming active again later cannot hold the board
    // up.
    m_Giant.Reset();
    // Slimes flying in from the well or the combo meter have not reached their cells yet.
    for (const GridController* cell : m_Parts.Map->ListGridController) {
        if (const BaseMonsterController* monster = MonsterOn(*cell)) {
            const glm::vec3 at = monster->GetGameObject().transform.GetPosition();
            const glm::vec3 home = cell->GetGameObject().transform.GetPosition();
            const float dx = at.x - home.x;
            const float dz = at.z - home.z;
            // Height is ignored. The limit is a distance of 0.01: a slime 0.02 off along x gives
            // 0.0004 and is still on its way, one 0.005 off gives 0.000025 and has arrived.
            if (dx * dx + dz * dz > kOnCellDistanceSquared) {
                return false;
            }
        }
    }
    return true;
}

void LevelPlayer::Frame() {
    // The runner goes first, so the input it gives is there for the step that follows.
    m_Runner->BeforeStep();
    m_World->Step(HeadlessFrameSeconds);
    ++m_Timings.FrameCount;
}

BaseMonsterController* LevelPlayer::MonsterOn(const GridController& cell) {
    // Empty cells, other kinds of piece and inactive objects all give null. The type test is also
    // what makes the cast below valid.
    if (cell.isEmpty || cell.BaseObj == nullptr ||
        cell.BaseObj->MAIN_TYPE() != ::MAIN_TYPE::MONSTER ||
        !cell.BaseObj->GetGameObject().ActiveSelf()) {
        return nullptr;
    }
    return static_cast<BaseMonsterController*>(cell.BaseObj);
}

// Changes whenever a move did anything: an event, a summon, a slime more or less.
long LevelPlayer::Signature() const {
    long monsters = 0;
    for (const GridController* cell : m_Parts.Map->ListGridController) {
        monsters += MonsterOn(*cell) != nullptr ? 1 : 0;
    }
    // The weights keep small opposite changes from cancelling out: one summon less and one slime
    // more shifts the sum by -1009 + 1 = -1008, not by 0.
    return m_Watch->Events() * 1000003L + m_Parts.Well->GetCurrentCreateNumber() * 1009L + monsters;
}

OpenGoals LevelPlayer::Goals() const {
    return OpenGoals::Read(*m_Tracker);
}

double LevelPlayer::Now() const {
    return m_World->GetTime().GameTime;
}

bool LevelPlayer::Capped() const {
    // Counted in game seconds since Begin, so the machine's speed does not matter.
    return Now() - m_StartTime >= m_CapSeconds;
}

bool LevelPlayer::Ended() const {
    return m_Watch->Ended();
}

bool LevelPlayer::Won() const {
    return m_Watch->Won();
}

bool LevelPlayer::TurnOpen() const {
    // A player for which Begin found no turn counter reports no open turn.
    return m_Turns != nullptr && m_Turns->IsTurnOpen();
}

int LevelPlayer::StartTurns() const {
    return m_Watch->StartTurns();
}

int LevelPlayer::Deletions() const {
    return m_Watch->Deletions();
}
