#pragma once

#include <optional>

union SDL_Event;

namespace engine::sdl {

// What the window and the system say about the player being away, as the world hears it: the
// window's focus (World::ApplicationFocus) and the application going to the background and back
// (World::ApplicationPause). A window hidden or minimized counts as losing the focus even where
// the desktop sends no focus event for it; shown again, it reports the focus it has then.
class AwayEvents {
public:
    struct Call {
        enum class Kind { FOCUS, PAUSE };
        Kind What = Kind::FOCUS;
        bool Value = false;  // has the focus / is paused

        bool operator==(const Call&) const = default;
    };

    // Whether `event` is one of these events at all (such an event goes nowhere else).
    [[nodiscard]] static bool Concerns(const SDL_Event& event);
    // The call `event` makes, if any; `windowHasFocus` is the window's focus as the event comes.
    [[nodiscard]] std::optional<Call> Translate(const SDL_Event& event, bool windowHasFocus);

private:
    bool m_Hidden = false;  // a hide or a minimize was reported as a focus loss
};

}  // namespace engine::sdl
