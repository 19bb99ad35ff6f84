#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The full-screen picture of a local test ad: a title, a countdown in whole seconds of real time
// (it runs while the game clock is stopped too) and a close button. It calls OnWatched once when
// the countdown reaches 0 and OnClosed once when the player closes it, then destroys its object.
class TestAdOverlay : public engine::Component {
public:
    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Text* txtCountdown = nullptr;
    engine::ui::Button* btnCloseAd = nullptr;

    // Starts the countdown. `title` names the ad kind ("TEST INTERSTITIAL", "TEST REWARDED AD").
    void Begin(const std::string& title, float seconds, bool rewarded,
               std::function<void()> onWatched, std::function<void()> onClosed);
    // What a tap on the close button does.
    void Close();

    [[nodiscard]] float SecondsLeft() const { return m_SecondsLeft; }
    [[nodiscard]] bool Watched() const { return m_Watched; }

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowCountdown();

    float m_SecondsLeft = 0.0f;
    bool m_Running = false;
    bool m_Rewarded = false;
    bool m_Watched = false;
    bool m_Closed = false;
    std::function<void()> m_OnWatched;
    std::function<void()> m_OnClosed;
};
