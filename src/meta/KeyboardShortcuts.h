#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// The desktop keys, read each frame: M mutes everything (or brings sound and music back when
// both are off); Escape closes the topmost open popup, or, during a level with nothing open, asks
// whether to go home. While the result screen is shown Escape does nothing: its win and lose
// popups are the only ways out of a finished level (the win popup pays the reward), and the
// screen covers every other. Keys typed into a focused text field are left to the field. One
// lives on the home screen, which exists for the whole run.
class KeyboardShortcuts : public engine::Component {
public:
    static constexpr const char* MuteKey = "M";
    static constexpr const char* BackKey = "Escape";

    // The open popup drawn on top: an active object named "Popup..." under a shown screen, from
    // the screen drawn last (highest sort order), the last such object in that screen's drawing
    // order. Null when none is open.
    [[nodiscard]] static engine::GameObject* TopmostOpenPopup();
    // What Escape does; true when it closed a popup or asked to go home. False, and nothing
    // changes, while the result screen is shown.
    static bool Back();

protected:
    void Update() override;
};
