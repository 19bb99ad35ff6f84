#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

// Holds the game while the window is away: when it loses the focus (or the application goes to
// the background) game time stops (World::PauseUntilTouch), and the veil ("PAUSED - tap to
// continue") shows over every screen until the first touch after the return, which only lifts
// it, or until a full-screen ad takes the screen. The home screen's life countdown ticks in game time, so it stands still too; `Resumed`
// lets it catch up on the calendar time spent away, as it does at a start.
class PauseVeil : public engine::Component {
public:
    // The veil's panel, shown while the game is held.
    engine::GameObject* Panel = nullptr;
    // Raised on the frame the pause ends.
    std::function<void()> Resumed;
    // Whether a full-screen ad covers the game (unset: never). The app-open ad that greets a
    // return takes the place of the veil: the pause ends when it opens, so the player's first
    // touch closes the ad instead of lifting a veil hidden under it.
    std::function<bool()> IsCoveredByAd;

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;

private:
    void Hold();
    void ShowPanel(bool shown);

    bool m_Shown = false;
};
