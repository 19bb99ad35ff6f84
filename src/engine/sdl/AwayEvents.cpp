/*
 * Turns SDL window and application events into focus or pause calls, at most one per event.
 * Concerns only classifies and keeps no state, while Translate also updates m_Hidden, so it has to
 * see events in the order they arrive. An event can pass Concerns and still yield no call.
 */
#include "engine/sdl/AwayEvents.h"

#include <SDL.h>

namespace engine::sdl {

namespace {

bool HidesWindow(Uint8 windowEvent) {
    return windowEvent == SDL_WINDOWEVENT_HIDDEN || windowEvent == SDL_WINDOWEVENT_MINIMIZED;
}

bool ShowsWindow(Uint8 windowEvent) {
    return windowEvent == SDL_WINDOWEVENT_SHOWN || windowEvent == SDL_WINDOWEVENT_RESTORED;
}

}  // namespace

bool AwayEvents::Concerns(const SDL_Event& event) {
    if (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_DIDENTERFOREGROUND) {
        return true;
    }
    if (event.type != SDL_WINDOWEVENT) {
        return false;
    }
    const Uint8 windowEvent = event.window.event;
    return windowEvent == SDL_WINDOWEVENT_FOCUS_LOST ||
           windowEvent == SDL_WINDOWEVENT_FOCUS_GAINED || HidesWindow(windowEvent) ||
           ShowsWindow(windowEvent);
}

std::optional<AwayEvents::Call> AwayEvents::Translate(const SDL_Event& event,
                                                      bool windowHasFocus) {
    if (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_DIDENTERFOREGROUND) {
        return Call{Call::Kind::PAUSE, event.type == SDL_APP_WILLENTERBACKGROUND};
    }
    if (event.type != SDL_WINDOWEVENT) {
        return std::nullopt;
    }
    const Uint8 windowEvent = event.window.event;
    if (windowEvent == SDL_WINDOWEVENT_FOCUS_LOST || windowEvent == SDL_WINDOWEVENT_FOCUS_GAINED) {
        // A real focus event settles the state: a RESTORED that follows FOCUS_GAINED finds
        // m_Hidden false and does not report the gain twice.
        m_Hidden = false;
        return Call{Call::Kind::FOCUS, windowEvent == SDL_WINDOWEVENT_FOCUS_GAINED};
    }
    if (HidesWindow(windowEvent)) {
        // MINIMIZED followed by HIDDEN gives one loss, as the second finds the flag set.
        if (m_Hidden) {
            return std::nullopt;
        }
        m_Hidden = true;
        return Call{Call::Kind::FOCUS, false};
    }
    // Shown again: only after a hide this tracker reported, and only as the focus it has now
    // (an unfocused window gets its focus event later).
    if (ShowsWindow(windowEvent) && m_Hidden) {
        // Cleared even without focus, so a further SHOWN or RESTORED stays silent until the next
        // hide.
        m_Hidden = false;
        if (windowHasFocus) {
            return Call{Call::Kind::FOCUS, true};
        }
    }
    return std::nullopt;
}

}  // namespace engine::sdl
