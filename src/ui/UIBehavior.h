#pragma once

#include <functional>

#include "engine/Component.h"

namespace engine {
class Camera;
namespace ui {
class Button;
class CanvasGroup;
}  // namespace ui
}  // namespace engine

// Base of every screen. A screen is never destroyed or deactivated to hide it: it turns fully
// transparent and stops catching touches, and keeps its subscriptions and per-frame calls.
class UIBehavior : public engine::Component {
public:
    // The visibility group of the screen's root (opacity, blocks touches, interactable).
    engine::ui::CanvasGroup* CanvasComponent = nullptr;
    // The camera this screen is drawn for: the application root's interface camera.
    engine::Camera* RenderCamera = nullptr;

    virtual void OnReset() {}
    virtual void SetUpCamera();
    // Shows this screen as the only visible one (every caller passes true).
    virtual void ActivePopup(bool active);
    // Shows or hides this screen alone.
    virtual void ActiveNormalPopup(bool active);
    // Whether the screen's controls take input; opacity and touch blocking are unchanged.
    virtual void SetInteractable(bool b);
    // Refreshes the screen's texts.
    virtual void UpdateUI() {}

    // Opacity 1 and blocking touches.
    [[nodiscard]] bool IsShown() const;

    // Calls `action` on every tap of `button`; nothing when the screen has no such button.
    static void WireButton(engine::ui::Button* button, std::function<void()> action);

protected:
    // Runs while the screen is being created: finds the visibility group, sets the camera.
    void Awake() override;
};
