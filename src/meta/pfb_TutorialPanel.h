#pragma once

#include <glm/vec2.hpp>

#include "ui/UIBehavior.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

// The tutorial's overlay: a dark backdrop around a focus frame, a moving hand or a guide text,
// and a button whose press advances the lesson.
class pfb_TutorialPanel : public UIBehavior {
public:
    engine::ui::RectTransform* rectangleFocus = nullptr;
    engine::GameObject* panel = nullptr;
    engine::ui::Button* btnClick = nullptr;
    engine::GameObject* FX_Tutorial = nullptr;
    // The horizontal scale of FX_Tutorial as authored, read when the panel is created.
    float ScaleFXVal = 1.0f;
    // The size of rectangleFocus as authored, read when the panel is created.
    glm::vec2 InitSizeDelta{0.0f};
    engine::GameObject* LayoutForcus = nullptr;
    engine::GameObject* LayoutMoveHand = nullptr;
    engine::GameObject* GuideTxtZone = nullptr;
    engine::ui::Text* GuideTxt = nullptr;
    engine::ui::RectTransform* HandTut = nullptr;

    // Hiding the panel also stops its running routines and tweens.
    void ActiveNormalPopup(bool active) override;

protected:
    void Awake() override;
};
