#pragma once

#include <vector>

#include "engine/Component.h"
#include "flow/PhaseInterfaces.h"
#include "foundation/EventSubscriptions.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine
class BaseTargetController;
class GridController;
class UIWinTargetItem;

// The row of goals on the gameplay screen. The goals are counted while the board is built and
// while it changes, never read from the level: each cell of a type other than NORMAL adds one to
// its type's goal as it comes into being, each target placed at level 1 adds one to its kind's
// goal. Items appear in the order their kinds first occur and are reused, hidden, in later
// levels. When every shown goal is done the level is won, once.
//
// The win is read off the board once a change of it is over, never in the middle of one. One
// change can take a unit from one goal and give one to another in two publications
// ("collect_grid" of a WET cell, then "create_new_grid" of the DRY cell it became; "collect_target"
// of a level-2 rock, then "create_new_target" of its level-1 copy; a dying flame's
// "collect_target", then its scorched cell's "collect_grid" and "create_new_grid"), and a win
// declared between the two would end the level with a goal still on the board. So a collection
// only asks for a check (RequestCheckWin) and the tracker decides in its next Update. A change of
// the board publishes all it publishes within one call, wherever in the frame it runs (a merge in
// the input pass, a droplet landing in the routine pass), so by then every change is whole. A win
// is decided only while the level is being played (GAME_STATE START); a check still asked for
// when the next level is prepared is dropped with the old counts.
//
// Subscribes when it wakes (removed when destroyed): "start_game", "pre_start_game",
// "create_new_grid" and "create_new_target".
class UITargetWinZone : public engine::Component, public IStartGame {
public:
    // Template of a new goal item, and the row it goes into; authored with the screen.
    const engine::Prefab* UIWinTargetItemPref = nullptr;
    engine::GameObject* ContentParent = nullptr;
    // Every item made so far, in order of creation; never shrinks.
    std::vector<UIWinTargetItem*> ListUIWinTargetItem;
    // The win has been declared in this level.
    bool isWin = false;

    // Before a level's board is built: every item back to 0 and hidden.
    void OnPreStartGame();
    void OnStartGame() override;
    // A cell took a type other than NORMAL: one more for its type's goal. A NONE cell is a hole in
    // the board, not a goal.
    void OnCreateNewGrid(GridController* gridController);
    // A target was placed at level 1: one more for its kind's goal.
    void OnCreateNewTarget(BaseTargetController* baseTargetController);
    // A goal lost a unit: the win is decided in the next Update. Cheap and safe to call any
    // number of times in a frame; allocates nothing.
    void RequestCheckWin() { m_CheckWinRequested = true; }
    // Decides now: while the level is being played and not yet won, when no shown item has 1 or
    // more left, declares the win (ResultManager.SetWin) and plays CLEAR_MAP. Collections call
    // RequestCheckWin instead, so that the board has settled first.
    void OnCheckWin();

protected:
    void Awake() override;
    void OnDestroy() override;
    // Runs the check asked for since the last Update, if any.
    void Update() override;

private:
    // Shows the item, adds one and refreshes its number.
    static void CountOneMore(UIWinTargetItem& item);
    // A new item under ContentParent, appended to the list; null without a template.
    UIWinTargetItem* CreateItem();

    // A collection since the last Update asked for the win check.
    bool m_CheckWinRequested = false;

    // Its event subscriptions, all removed when it is destroyed.
    EventSubscriptions m_Events;
};
