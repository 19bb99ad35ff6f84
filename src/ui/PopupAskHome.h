#pragma once

#include <array>

#include "engine/Component.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The question asked on the gameplay screen before leaving a level, which costs a life: "Go
// home? It costs a life." for the home button and Escape, "Give up this level? / It costs a life."
// for the flag. Yes does what the button did (OnClickHome or OnSurrender of the gameplay
// screen); no only closes the question. Shown by activating its object; while it is open its
// veil takes every touch, so neither the board nor the bar under it reacts.
class PopupAskHome : public engine::Component {
public:
    // What the player is asked about.
    enum class Leave { HOME, SURRENDER };

    // The title and the line of one question.
    struct Wording {
        Leave What;
        const char* Title;
        const char* Question;
    };
    static constexpr std::array<Wording, 2> Wordings{{
        {Leave::HOME, "GO HOME", "Go home? It costs a life."},
        {Leave::SURRENDER, "GIVE UP", "Give up this level?\nIt costs a life."},
    }};
    [[nodiscard]] static constexpr const Wording& WordingOf(Leave what) {
        return what == Leave::HOME ? Wordings[0] : Wordings[1];
    }
    // The home question, the one the layout is authored with.
    static constexpr const char* Question = Wordings[0].Question;

    engine::ui::Button* btnYes = nullptr;
    engine::ui::Button* btnNo = nullptr;
    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Text* txtQuestion = nullptr;

    // Puts the wording of `what` up and opens the question (reopening it asks the new one).
    void Ask(Leave what);
    // What the open (or last) question is about.
    [[nodiscard]] Leave Asked() const { return m_Asked; }
    // Closes the question, then the gameplay screen leaves the level the asked way.
    void OnYes();
    // Deactivates the popup's own object; nothing else changes.
    void OnNo();

protected:
    void Awake() override;

private:
    Leave m_Asked = Leave::HOME;
};
