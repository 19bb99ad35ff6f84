#pragma once

#include "engine/Component.h"
#include "flow/level/CollectItem.h"
#include "foundation/EventSubscriptions.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class BaseTargetController;
class GridController;

// One goal of the level on the gameplay screen: its icon and how many are still to collect, or a
// tick over the icon from the moment nothing is left (the count comes back if the board gives the
// goal a unit again). It counts the collections itself, shown or hidden, and after each asks the
// gameplay screen's tracker for a win check, which the tracker runs once the change of the board
// has settled.
//
// Subscribes as soon as it is made (removed when destroyed): "collect_target" and
// "collect_grid". Not a frame later: a cell hit twice in one frame can pass through a new goal's
// type (WET to DRY to NORMAL) in the very frame that goal's item is made, and that second
// collection must count, or the level could never be won.
class UIWinTargetItem : public engine::Component {
public:
    // The goal; Number may go below 0.
    ::CollectItem CollectItem;
    engine::ui::Text* txtNum = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    // Shown in place of the count once the goal is done; optional.
    engine::ui::Image* imgTick = nullptr;
    // What shows the count (the number on its plate), hidden while the tick shows; without one
    // the number's own object is hidden.
    engine::GameObject* NumberBadge = nullptr;

    // Takes the goal and shows its icon and number.
    void Init(const ::CollectItem& Data);
    void UpdateUI();
    // The target's interface icon and/or the cell's gameplay picture, by the goal's type names.
    void UpdateIcon();
    // Writes Number when it is 0 or more (a negative number keeps the last one shown), then
    // shows the tick instead of the count when the goal is done, the count otherwise.
    void UpdateNumber();
    [[nodiscard]] bool IsComplete() const { return CollectItem.Number <= 0; }

    // A target of this goal's kind was collected (or an enemy lost a level): one less, publishes
    // "complete_one_target", then asks for the win check. Other kinds change nothing.
    void OnCollectItem(BaseTargetController* BaseTarget);
    // A cell of this goal's type was cleaned or transformed: one less, publishes
    // "complete_one_target_grid", then asks for the win check.
    void OnCollectItem(GridController* gridController);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // After one unit was counted: the goal's chime when it just got done, the count or tick, and
    // the win check.
    void OnCounted();
    static void RequestCheckWinOnScreen();

    // Its event subscriptions, all removed when it is destroyed.
    EventSubscriptions m_Events;
};
