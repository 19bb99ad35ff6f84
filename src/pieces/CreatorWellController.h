#pragma once

#include <functional>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "flow/PhaseInterfaces.h"
#include "foundation/EventSubscriptions.h"

namespace engine {
class WorldText;
}
class BaseTargetController;
class GridController;

// The summoning well beside the board, with the number of summons the player has left in this
// level. A touch fills the board with level-1 monsters, one every 0.1 s, until the board is full
// or the count runs out; with no summons left a touch opens the buy-more popup. A goal target or
// goal cell collected on a cell that is then clear sends a slime back into the well (+1).
class CreatorWellController : public engine::Component,
                              public IStartTurn,
                              public INextTurn,
                              public IStartGame,
                              public IEndState {
public:
    // Seconds between two summons of one fill.
    static constexpr float CreateInterval = 0.1f;
    // Real seconds between a collection and the check whether its cell is clear.
    static constexpr float RewardDelay = 0.3f;
    // Seconds the rewarded slime flies from the cell into the well.
    static constexpr float RewardFlightSeconds = 0.4f;

    // The count shown on the well. Wired when the well is built.
    engine::WorldText* txtCreateNumber = nullptr;
    // Touches are ignored while false.
    bool isInteractable = true;
    // A touch with no summons left asks for more: the gameplay screen opens its buy-more popup
    // (wired with the first world).
    std::function<void()> AskForMoreSummons;

    [[nodiscard]] int GetCurrentCreateNumber() const { return m_CurrentCreateNumber; }
    // Stores the count and refreshes the text.
    void SetCurrentCreateNumber(int value);

    // "start_game": the count becomes the level's CreateNumber.
    void OnStartGame() override;
    // The count is not refilled by turns or by the end of a level.
    void StartTurn() override {}
    void NextTurn() override {}
    // "end_game": a fill still running stops; the count stays as it is.
    void EndState(::END_STATE state) override;

    // A touch on the well's collider: only while interactable and GAME_STATE is START. With
    // summons left, OnCreateAll; with none, AskForMoreSummons.
    void OnTouchDown() override;
    // Stops a fill still running and starts a new one, as work of the level (it never outlives
    // the level's board).
    void OnCreateAll();
    // One summon now, then one every 0.1 s, until the board is full or the count is 0.
    engine::Routine CreateFullMapRoutine();
    // One random level-1 monster; the count drops only when the game manager reports success,
    // which is returned.
    bool OnClickCreate();
    // "complete_one_target" / "complete_one_target_grid": only while START, plays
    // ONE_TARGET_COMPLETE and checks the target's cell (or the cell) for a reward.
    void OnComplelteOneTarget(BaseTargetController* baseTargetController);
    void OnComplelteOneTarget(GridController* gridController);
    // After 0.3 s of real time, if the level is still played and the cell is clear, a "VFXSlime"
    // flies from the cell into the well over 0.4 s and the count rises by one when it lands. Both
    // belong to the level: a level left meanwhile gives nothing to the next one.
    void CheckClearGrid(GridController* Grid);
    // Sets the text to the count in decimal.
    void OnUpdateCreateNumber();
    void SetInteractable(bool b) { isInteractable = b; }

protected:
    // Subscribes to "start_turn", "next_turn", "start_game", "end_game", "complete_one_target"
    // and "complete_one_target_grid"; OnDestroy removes the same six.
    void Awake() override;
    void OnDestroy() override;

private:
    // The rewarded slime's flight from `from` (world position) into the well; +1 on landing.
    void SendRewardSlime(const glm::vec3& from);

    int m_CurrentCreateNumber = 0;

    // Its event subscriptions, all removed when it is destroyed.
    EventSubscriptions m_Events;
};
