#pragma once

#include <vector>

#include "engine/Component.h"
#include "flow/GameEnums.h"
#include "foundation/EventSubscriptions.h"

class BaseTargetController;
class UITargetWinZone;
class UIWinTargetItem;

// The layer of the gameplay screen that the icons of collected targets fly over: each
// collection of a target with a goal item sends its icon from the target's place on the screen
// to that item.
//
// Subscribes when it wakes (removed when destroyed): "collect_target".
class TargetStorageZone : public engine::Component {
public:
    // The tracker whose items the icons fly to; authored with the screen.
    ::UITargetWinZone* UITargetWinZone = nullptr;
    // The tracker's own item list, taken over when the zone wakes.
    const std::vector<UIWinTargetItem*>* ListUITargetItem = nullptr;

    void OnCollectItem(BaseTargetController* BaseTarget);
    // Launches the flying icon "FX_" + the target's kind; nothing when no item has that kind.
    void ShowFXTarget(BaseTargetController* BaseTarget);
    [[nodiscard]] bool IsExistWinTarget(::TARGET_TYPE _type) const;
    // The first item of that kind, or null.
    [[nodiscard]] UIWinTargetItem* GetParentByType(::TARGET_TYPE Type) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Its event subscriptions, all removed when it is destroyed.
    EventSubscriptions m_Events;
};
