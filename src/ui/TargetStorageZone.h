#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/Component.h"
#include "flow/GameEnums.h"
#include "foundation/EventSubscriptions.h"

namespace engine {
class Camera;
class GameObject;
namespace ui {
class Image;
}  // namespace ui
}  // namespace engine
class BaseTargetController;
class UITargetWinZone;
class UIWinTargetItem;

// The layer of the gameplay screen that the icons of collected targets fly over: each
// collection of a target with a goal item sends its icon from the target's picture on the board,
// at that picture's size, to that item, where it lands at the size of the item's icon.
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
    // Where a target's picture is on the screen: its centre and size in screen pixels (a size of
    // 0 for a target without a picture, whose centre is then its place on the ground).
    struct BoardPicture {
        glm::vec2 Centre{0.0f};
        glm::vec2 Size{0.0f};
    };
    [[nodiscard]] BoardPicture PictureOnScreen(const engine::GameObject& target,
                                               const engine::Camera& camera) const;
    // The icon's own size in reference pixels.
    [[nodiscard]] static glm::vec2 IconSize(const engine::ui::Image& icon);

    // Its event subscriptions, all removed when it is destroyed.
    EventSubscriptions m_Events;
};
