#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/TweenHandle.h"
#include "engine/World.h"
#include "flow/GameEnums.h"
#include "flow/level/CollectItem.h"
#include "foundation/EventSubscriptions.h"

class BaseMonsterController;
class GameManager;
class GridController;
class MapManager;
class PlayerData;
class UIBehavior;
class pfb_GamePlay;

// The hint after idling in a level: when the player has not touched the screen for IdleSeconds
// of game time while the level is played (no turn playing out, no lesson, no popup over the
// board, hints switched on), two equal slimes whose merge would take something off the goals
// still open pulse gently, over a still glow on their cells. With reduced motion the slimes stay
// still and only the glows show.
//
// The pair is chosen once the wait is over, never in the frames before: among every two equal
// slimes (same kind, same level) the pair whose merge takes most goal units, counted on the cells
// the merged slime's droplets would hit (the board's merge preview list of the slime that stays
// put, either way round): a lowering of a goal cell with hit points left, a hit on a target of an
// open goal (an enemy up to its level, an ally that can still grow on a plain cell). A pair of
// top-level slimes, whose merge blows the whole board up, is hinted only when no other pair hits
// a goal. No pair hitting a goal: no hint. Ties go to the pair first in column-then-row order.
// Choosing reads the board and rebuilds the slimes' own next-level lists (as the preview does);
// it draws no random number and changes no rule.
//
// Any pointer going down, wherever it lands, stops the hint at once and starts the wait again
// (seen before the touch is handed out, so the slime picked up is back at its size first). A
// change of the board without a touch (the well still filling it) chooses again once the board
// has been still for SettleSeconds; the end of a turn starts the wait again.
//
// Subscribes when it wakes (removed when destroyed): "start_turn", "next_turn", "start_game",
// "end_game" and "despawn". Watches the pointer queue for as long as it exists, as a system of
// the world that must run before the touch dispatcher: make it before the interface is installed.
class IdleHint final : public engine::Component {
public:
    // Game seconds without a touch before the hint shows.
    static constexpr float IdleSeconds = 5.0f;
    // Game seconds the board must go unchanged before a pair is chosen (longer than a summoned
    // slime's flight onto its cell).
    static constexpr float SettleSeconds = 0.8f;
    // A pulse grows a slime to this share of its own scale and back, in 2 x PulseSeconds.
    static constexpr float PulseScale = 1.12f;
    static constexpr float PulseSeconds = 0.6f;

    // Wired with the first world; the hint stays away while any of the first four is missing.
    ::GameManager* LevelManager = nullptr;
    ::MapManager* Board = nullptr;
    ::pfb_GamePlay* GamePlay = nullptr;
    ::PlayerData* Profile = nullptr;
    // The lesson's overlay: no hint while it is shown.
    const UIBehavior* LessonPanel = nullptr;
    // The still glows laid on the two hinted slimes' cells; inactive while no hint shows.
    std::array<engine::GameObject*, 2> Glows{};

    // The hinted pair, in board order; null while no hint shows.
    [[nodiscard]] BaseMonsterController* HintedFirst() const { return m_Pair[0].Monster.Get(); }
    [[nodiscard]] BaseMonsterController* HintedSecond() const { return m_Pair[1].Monster.Get(); }
    [[nodiscard]] bool IsShowing() const { return m_Showing; }

    // A pointer went down: the hint goes at once and the wait starts again.
    void OnTouch();
    // Goal units a merge onto `partner` (the slime that stays put) would take off the goals still
    // open: its next level's droplets, or one droplet on every cell for a top-level merge.
    [[nodiscard]] int GoalUnitsOfMergeOnto(BaseMonsterController& partner);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    // Sees the pointer events of a frame before the touch dispatcher hands them out.
    class TouchWatch final : public engine::IWorldSystem {
    public:
        explicit TouchWatch(IdleHint& hint) : m_Hint(hint) {}
        void OnInput(engine::World& world) override;
        // A pointer is down now (a finger resting or dragging).
        [[nodiscard]] bool AnyDown() const { return m_DownCount > 0; }

    private:
        static constexpr std::size_t kMostPointers = 10;
        IdleHint& m_Hint;
        std::array<int, kMostPointers> m_Down{};
        std::size_t m_DownCount = 0;
    };

    struct Candidate {
        BaseMonsterController* Monster = nullptr;
        GridController* Cell = nullptr;
        int Units = 0;
        bool Explodes = false;
    };
    struct Hinted {
        engine::Weak<BaseMonsterController> Monster;
        GridController* Cell = nullptr;
        glm::vec3 RestScale{1.0f};
        engine::TweenHandle Pulse;
    };

    // The level is played and nothing keeps the hint away now.
    [[nodiscard]] bool MayHint() const;
    // Both hinted slimes still stand, equal, on the cells they were hinted on.
    [[nodiscard]] bool PairStillStands() const;
    // Picks the pair and shows it (keeping a pulse already running on the same pair), or hides
    // the hint when no pair hits a goal.
    void Choose();
    void Show(const Candidate& first, const Candidate& second);
    // Stops the pulses, puts the slimes back to their scale and lays the glows away.
    void Hide();
    // The wait starts again and the next one ends in a choice.
    void RestartWait();
    [[nodiscard]] int UnitsOnCell(const GridController& cell, int hits) const;
    // A goal of that kind (a cell type or a target kind) is shown and not yet done.
    [[nodiscard]] bool GoalOpen(const ::CollectItem& kind) const;
    [[nodiscard]] int SummonsLeft() const;

    void OnStartTurn();
    void OnNextTurn();
    void OnStartGame();
    void OnEndGame(::END_STATE state);

    TouchWatch m_TouchWatch{*this};
    bool m_Watching = false;
    float m_Idle = 0.0f;
    float m_SinceChange = 0.0f;
    bool m_NeedChoice = true;
    bool m_InTurn = false;
    bool m_Showing = false;
    int m_LastSummons = -1;
    std::array<Hinted, 2> m_Pair;
    // The slimes weighed in the last choice; kept so a choice allocates nothing once warm.
    std::vector<Candidate> m_Candidates;
    EventSubscriptions m_Events;
};
