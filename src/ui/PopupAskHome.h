#pragma once

#include "engine/Component.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// "Go home? It costs a life." on the gameplay screen. Yes goes home as the home button does
// (one life, the level lost); no only closes the question. Shown by activating its object.
class PopupAskHome : public engine::Component {
public:
    static constexpr const char* Question = "Go home? It costs a life.";

    engine::ui::Button* btnYes = nullptr;
    engine::ui::Button* btnNo = nullptr;
    engine::ui::Text* txtQuestion = nullptr;

    // Closes the question, then the gameplay screen's OnClickHome.
    void OnYes();
    // Deactivates the popup's own object.
    void OnNo();

protected:
    void Awake() override;
};
