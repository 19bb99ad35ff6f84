/*
 * Decides each frame whether a hint may show, advances two clocks and, when both have run long
 * enough, lets Choose score the pairs of equal slimes and pass the best one to Show. TouchWatch
 * and the subscribed events change the same state from outside: they hide the hint, restart the
 * wait or mark a turn as running. m_NeedChoice holds the costly choice back until something has
 * changed, and m_Showing tells whether m_Pair is in use. Hide undoes what Show did, so it has to
 * run before another pair is written into m_Pair.
 */
#include "ui/IdleHint.h"

#include <algorithm>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Delegate.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "flow/level/GridPosition.h"
#include "foundation/EventID.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/BaseTargetController.h"
#include "pieces/CreatorWellController.h"
#include "ui/UITargetWinZone.h"
#include "ui/UIWinTargetItem.h"
#include "ui/pfb_GamePlay.h"

namespace {

using PlainAction = engine::Delegate<void()>;
using EndAction = engine::Delegate<void(::END_STATE)>;

// Room for the largest board's slimes, so that choosing allocates nothing.
constexpr std::size_t kMostSlimes = 128;
// Height of a glow above its cell, over the cell's preview marks.
constexpr float kGlowHeight = 0.04f;

// Carrots, watermelons and wheat grow with every droplet; the other targets lose a level.
[[nodiscard]] bool IsAlly(::TARGET_TYPE type) {
    return type == ::TARGET_TYPE::CARROT || type == ::TARGET_TYPE::WATERMELON ||
           type == ::TARGET_TYPE::WHEAT;
}

// The piece standing on the cell when it is a slime taking part, or null.
[[nodiscard]] BaseMonsterController* SlimeOn(const GridController& cell) {
    // isEmpty is tested first, so a pointer still held by an emptied cell is ignored.
    BaseMainController* piece = cell.isEmpty ? nullptr : cell.BaseObj;
    if (piece == nullptr || piece->MAIN_TYPE() != ::MAIN_TYPE::MONSTER ||
        !piece->GetGameObject().ActiveInHierarchy()) {
        return nullptr;
    }
    // The kind says it: every piece of kind MONSTER is a slime.
    return static_cast<BaseMonsterController*>(piece);
}

// Column, then row: the order a player reads the board in, whatever the board's list holds.
[[nodiscard]] bool ComesFirst(const GridController* a, const GridController* b) {
    // Equal positions compare false both ways, which std::sort needs from its ordering.
    const GridPosition& p = a->GridData.GridPosition;
    const GridPosition& q = b->GridData.GridPosition;
    return p.PosX() != q.PosX() ? p.PosX() < q.PosX() : p.PosZ() < q.PosZ();
}

}  // namespace

void IdleHint::TouchWatch::OnInput(engine::World& world) {
    for (const engine::PointerEvent& event : world.GetInput().PendingPointers()) {
        // Only the first m_DownCount entries are live. The end is worked out afresh for each
        // event, because the one before may have changed the count.
        const auto end = m_Down.begin() + static_cast<std::ptrdiff_t>(m_DownCount);
        const auto found = std::find(m_Down.begin(), end, event.PointerId);
        if (event.Phase == engine::PointerPhase::DOWN) {
            // An id already down is not added twice, and an eleventh pointer is not tracked,
            // though it still stops the hint below.
            if (found == end && m_DownCount < m_Down.size()) {
                m_Down[m_DownCount++] = event.PointerId;
            }
            m_Hint.OnTouch();
        } else if (event.Phase == engine::PointerPhase::UP && found != end) {
            // Closes the gap: with 4, 7 and 9 down and 7 going up, 9 moves to the second place and
            // the count falls to 2.
            std::move(found + 1, end, found);
            --m_DownCount;
        }
    }
}

void IdleHint::Awake() {
    m_Candidates.reserve(kMostSlimes);
    GetWorld().AddSystem(&m_TouchWatch);
    m_Watching = true;
    m_Events.Add<>(EventID::m_start_turn, PlainAction::Bind<&IdleHint::OnStartTurn>(this));
    m_Events.Add<>(EventID::m_next_turn, PlainAction::Bind<&IdleHint::OnNextTurn>(this));
    m_Events.Add<>(EventID::m_start_game, PlainAction::Bind<&IdleHint::OnStartGame>(this));
    m_Events.Add<::END_STATE>(EventID::m_end_game, EndAction::Bind<&IdleHint::OnEndGame>(this));
    m_Events.Add<>(EventID::m_despawn, PlainAction::Bind<&IdleHint::Hide>(this));
}

// The world and the events refer to this object, so both registrations must end before it is gone.
// m_Watching skips the removal when Awake never added the watch.
void IdleHint::OnDestroy() {
    m_Events.RemoveAll();
    if (m_Watching) {
        GetWorld().RemoveSystem(&m_TouchWatch);
        m_Watching = false;
    }
}

void IdleHint::OnTouch() {
    Hide();
    RestartWait();
}

// Leaves m_SinceChange alone: that clock measures how long the board has been still, which a touch
// by itself does not alter.
void IdleHint::RestartWait() {
    m_Idle = 0.0f;
    m_NeedChoice = true;
}

void IdleHint::OnStartTurn() {
    // Makes MayHint refuse until the next turn or a new game, so Update keeps the wait at zero
    // meanwhile.
    m_InTurn = true;
    Hide();
}

void IdleHint::OnNextTurn() {
    // The board the turn leaves behind is a new one: the wait for it starts now.
    m_InTurn = false;
    RestartWait();
}

void IdleHint::OnStartGame() {
    m_InTurn = false;
    // Stands for no count seen yet, so even a count of 0 reads as a change and starts the settle
    // time afresh.
    m_LastSummons = -1;
    Hide();
    RestartWait();
}

void IdleHint::OnEndGame(::END_STATE /*state*/) {
    Hide();
}

bool IdleHint::MayHint() const {
    if (LevelManager == nullptr || Board == nullptr || GamePlay == nullptr || Profile == nullptr) {
        return false;
    }
    if (!Profile->HintsOn() || Profile->GetDoTut01() != 1) {
        return false;
    }
    if (LevelManager->GetGAME_STATE() != ::GAME_STATE::START || m_InTurn ||
        m_TouchWatch.AnyDown()) {
        return false;
    }
    // Optional, unlike the four pointers above: without a panel, no lesson holds the hint back.
    if (LessonPanel != nullptr && LessonPanel->IsShown()) {
        return false;
    }
    // A popup over the board (more summons, going home) has the player's attention.
    const auto open = [](const engine::Component* popup) {
        return popup != nullptr && popup->GetGameObject().ActiveInHierarchy();
    };
    return GamePlay->IsShown() && !open(GamePlay->PopupBuyMore) && !open(GamePlay->PopupAskHome);
}

// Gives 0 without a board or a well. Update just compares the value with the last one, so a steady
// 0 means no change.
int IdleHint::SummonsLeft() const {
    const CreatorWellController* well = Board != nullptr ? Board->CreatorWellController : nullptr;
    return well != nullptr ? well->GetCurrentCreateNumber() : 0;
}

void IdleHint::Update() {
    // One frame in which the hint is not allowed puts m_Idle back to 0, so IdleSeconds must pass
    // in an unbroken stretch.
    if (!MayHint()) {
        Hide();
        RestartWait();
        return;
    }
    const float delta = GetTime().DeltaTime;
    m_Idle += delta;
    m_SinceChange += delta;
    // Each summon of a fill takes one from the well: the board is still changing.
    if (const int summons = SummonsLeft(); summons != m_LastSummons) {
        // m_Idle runs on here: a player who has already been idle for 5 seconds waits just 0.8
        // seconds more after the last summon.
        m_LastSummons = summons;
        m_SinceChange = 0.0f;
        m_NeedChoice = true;
    }
    // The board can break the pair up without a touch. The idle time is kept, so a replacement may
    // be chosen in this same frame if the board has settled.
    if (m_Showing && !PairStillStands()) {
        Hide();
        m_NeedChoice = true;
    }
    if (m_NeedChoice && m_Idle >= IdleSeconds && m_SinceChange >= SettleSeconds) {
        // Without this, a board on which no pair hits a goal would be searched again every frame.
        m_NeedChoice = false;
        Choose();
    }
}

// Slime and cell must name each other, so a slime that moved or a cell that was refilled fails the
// test. The last comparison is reached only with both slimes present, and it catches one whose
// kind or level changed where it stood.
bool IdleHint::PairStillStands() const {
    const BaseMonsterController* first = m_Pair[0].Monster.Get();
    const BaseMonsterController* second = m_Pair[1].Monster.Get();
    const auto stands = [](const BaseMonsterController* slime, const GridController* cell) {
        return slime != nullptr && cell != nullptr && slime->GetGameObject().ActiveInHierarchy() &&
               slime->CurrentGridController == cell && !cell->isEmpty && cell->BaseObj == slime;
    };
    return stands(first, m_Pair[0].Cell) && stands(second, m_Pair[1].Cell) &&
           first->IsSameMonster(second->CurrentStat);
}

bool IdleHint::GoalOpen(const ::CollectItem& kind) const {
    const UITargetWinZone* goals = GamePlay != nullptr ? GamePlay->UITargetWinZone : nullptr;
    if (goals == nullptr) {
        return false;
    }
    return std::any_of(goals->ListUIWinTargetItem.begin(), goals->ListUIWinTargetItem.end(),
                       [&kind](const UIWinTargetItem* item) {
                           // Items of earlier levels stay, hidden: only the shown ones count.
                           return item != nullptr && item->GetGameObject().ActiveSelf() &&
                                  item->CollectItem.SameCollectItem(kind) &&
                                  item->CollectItem.Number > 0;
                       });
}

// Adds up two gains, the cell's own hit points and the target standing on it, each only while its
// goal is open. For example, 2 hits on a cell with Hp 1 under an enemy of level 3 give 1 + 2 = 3
// units when both goals are open.
int IdleHint::UnitsOnCell(const GridController& cell, int hits) const {
    int units = 0;
    const GridProperties* type = cell.GridData.GridProperties.get();
    if (type != nullptr && type->Hp > 0 && GoalOpen(::CollectItem(type->GRID_TYPE))) {
        units += std::min(hits, type->Hp);
    }
    const BaseMainController* piece = cell.isEmpty ? nullptr : cell.BaseObj;
    if (piece == nullptr || piece->MAIN_TYPE() != ::MAIN_TYPE::TARGET ||
        !piece->GetGameObject().ActiveInHierarchy()) {
        return units;
    }
    // The kind says it: every piece of kind TARGET is a target.
    const auto& target = static_cast<const BaseTargetController&>(*piece);
    if (!GoalOpen(::CollectItem(target.CurrentStat.TARGET_TYPE))) {
        return units;
    }
    if (IsAlly(target.CurrentStat.TARGET_TYPE)) {
        const bool grows = type != nullptr && type->GRID_TYPE == ::GRID_TYPE::NORMAL &&
                           !target.CurrentStat.isLevelMax;
        units += grows ? hits : 0;
    } else {
        // A level below 0 counts as 0, so a target never lowers the sum.
        units += std::min(hits, std::max(target.CurrentStat.Level, 0));
    }
    return units;
}

int IdleHint::GoalUnitsOfMergeOnto(BaseMonsterController& partner) {
    const GridController* own = partner.CurrentGridController;
    if (Board == nullptr || own == nullptr) {
        return 0;
    }
    int units = 0;
    // The drop itself lowers the partner's cell once more.
    bool ownCounted = false;
    if (partner.CurrentStat.isLevelMax) {
        // The explosion: one droplet on every cell of the board.
        for (const GridController* cell : Board->ListGridController) {
            const int hits = cell == own ? 2 : 1;
            ownCounted = ownCounted || cell == own;
            units += UnitsOnCell(*cell, hits);
        }
    } else {
        const std::vector<GridController*>& cells = partner.GetListToDoEffectForNextLevel();
        // Gathers the droplets of each cell before weighing them, so that the limits in
        // UnitsOnCell apply to their total. With the list A, B, A and the partner on B, A is
        // weighed once with 2 hits, B with 1 + 1 = 2, and the second A is skipped.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const GridController* cell = cells[i];
            if (cell == nullptr ||
                std::find(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(i), cell) !=
                    cells.begin() + static_cast<std::ptrdiff_t>(i)) {
                continue;  // counted with its first droplet
            }
            int hits = static_cast<int>(
                std::count(cells.begin() + static_cast<std::ptrdiff_t>(i), cells.end(), cell));
            if (cell == own) {
                ++hits;
                ownCounted = true;
            }
            units += UnitsOnCell(*cell, hits);
        }
    }
    // The droplets miss the partner's cell, but the drop still hits it once.
    if (!ownCounted) {
        units += UnitsOnCell(*own, 1);
    }
    return units;
}

// Gathers the slimes, sorts them, scores each one and only then compares pairs. The score depends
// on the slime that stays put alone, so 10 slimes need 10 scores although they form 45 pairs.
void IdleHint::Choose() {
    m_Candidates.clear();
    for (GridController* cell : Board->ListGridController) {
        if (BaseMonsterController* slime = SlimeOn(*cell)) {
            m_Candidates.push_back({slime, cell, 0, slime->CurrentStat.isLevelMax});
        }
    }
    std::sort(m_Candidates.begin(), m_Candidates.end(),
              [](const Candidate& a, const Candidate& b) { return ComesFirst(a.Cell, b.Cell); });
    for (Candidate& candidate : m_Candidates) {
        candidate.Units = GoalUnitsOfMergeOnto(*candidate.Monster);
    }

    // Best first by: not an explosion, the better way round, the other way round.
    const Candidate* bestFirst = nullptr;
    // Both pointers refer into m_Candidates, which must not grow or be reordered from here on.
    const Candidate* bestSecond = nullptr;
    // Arrays compare element by element, so {1, 2, 0} beats {0, 9, 9}: a small gain without an
    // explosion outranks a large one with it. Reading Explodes from one slime is enough, as the
    // slimes compared are equal.
    const auto rank = [](const Candidate& a, const Candidate& b) {
        return std::array<int, 3>{a.Explodes ? 0 : 1, std::max(a.Units, b.Units),
                                  std::min(a.Units, b.Units)};
    };
    for (std::size_t i = 0; i < m_Candidates.size(); ++i) {
        const Candidate& a = m_Candidates[i];
        for (std::size_t j = i + 1; j < m_Candidates.size(); ++j) {
            const Candidate& b = m_Candidates[j];
            if (std::max(a.Units, b.Units) <= 0 ||
                !a.Monster->IsSameMonster(b.Monster->CurrentStat)) {
                continue;
            }
            // The null test comes first because rank needs both pointers set. Only a strictly
            // higher rank replaces the best pair, so a tie stays with the pair met first in board
            // order.
            if (bestFirst == nullptr || rank(a, b) > rank(*bestFirst, *bestSecond)) {
                bestFirst = &a;
                bestSecond = &b;
            }
        }
    }
    if (bestFirst == nullptr) {
        Hide();
        return;
    }
    if (m_Showing && m_Pair[0].Monster.Get() == bestFirst->Monster &&
        m_Pair[1].Monster.Get() == bestSecond->Monster) {
        return;  // the same pair: its pulse goes on undisturbed
    }
    // Show overwrites m_Pair, so the old pair must be put back first, or its slimes would keep
    // pulsing with nothing left to stop them.
    Hide();
    Show(*bestFirst, *bestSecond);
}

void IdleHint::Show(const Candidate& first, const Candidate& second) {
    const bool still = Profile != nullptr && Profile->ReducedMotion();
    const std::array<const Candidate*, 2> chosen{&first, &second};
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        Hinted& hinted = m_Pair[i];
        engine::GameObject& slime = chosen[i]->Monster->GetGameObject();
        hinted.Monster = chosen[i]->Monster;
        hinted.Cell = chosen[i]->Cell;
        // Must be read before the pulse starts: Hide restores this value, and a scale caught in
        // mid-pulse would become the slime's new resting size.
        hinted.RestScale = slime.transform.LocalScale;
        if (!still) {
            hinted.Pulse = engine::Tweens::Scale(slime, hinted.RestScale * PulseScale, PulseSeconds)
                               .SetEase(engine::Ease::IN_OUT_SINE)
                               .SetLoops(-1, engine::LoopType::YOYO);
        }
        // A glow that is not wired is passed over, and the pulse alone marks that slime.
        if (engine::GameObject* glow = Glows[i]) {
            glm::vec3 at = hinted.Cell->GetGameObject().transform.GetPosition();
            at.y += kGlowHeight;
            glow->transform.SetPosition(at);
            glow->SetActive(true);
        }
    }
    m_Showing = true;
}

void IdleHint::Hide() {
    // Makes Hide cheap to call every frame and harmless to call twice.
    if (!m_Showing) {
        return;
    }
    m_Showing = false;
    for (std::size_t i = 0; i < m_Pair.size(); ++i) {
        Hinted& hinted = m_Pair[i];
        // Stopped before the scale is restored, since a pulse still running would write over it.
        hinted.Pulse.Kill();
        hinted.Pulse = {};
        // A slime gone back to its pool takes its scale afresh when it is next placed.
        if (BaseMonsterController* slime = hinted.Monster.Get();
            slime != nullptr && slime->GetGameObject().ActiveInHierarchy()) {
            slime->GetGameObject().transform.LocalScale = hinted.RestScale;
        }
        // Cleared so that HintedFirst and HintedSecond give null while no hint shows.
        hinted.Monster.Reset();
        hinted.Cell = nullptr;
        if (engine::GameObject* glow = Glows[i]) {
            glow->SetActive(false);
        }
    }
}
