#pragma once

#include <vector>

#include "engine/Component.h"
#include "flow/PhaseInterfaces.h"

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
    // After a collection: when no shown item has 1 or more left, declares the win (once per
    // level) and plays CLEAR_MAP.
    void OnCheckWin();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Shows the item, adds one and refreshes its number.
    static void CountOneMore(UIWinTargetItem& item);
    // A new item under ContentParent, appended to the list; null without a template.
    UIWinTargetItem* CreateItem();
};
