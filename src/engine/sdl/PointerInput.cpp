/*
 * Turns SDL mouse and finger events into the game's pointer steps. TranslatePointerEvent gives a
 * step its phase, its id and a position in output pixels; AreaPointers::Map then moves it into the
 * drawing area or drops it. FingerIds and AreaPointers each remember pointers in a small fixed
 * array, where removal moves the last entry into the gap, so the order of entries means nothing.
 * Both need to see a pointer's steps in order, since DOWN adds an entry and UP removes it.
 */
#include "engine/sdl/PointerInput.h"

#include <SDL.h>

namespace engine::sdl {

namespace {

// With a window 400 points wide and an output of 800 pixels, x = 100 becomes 100 * 800 / 400 =
// 200.
glm::vec2 WindowToOutput(float x, float y, glm::ivec2 windowSize, glm::ivec2 outputSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0) {
        return {x, y};  // a window with no size yet: take points as pixels
    }
    return {x * static_cast<float>(outputSize.x) / static_cast<float>(windowSize.x),
            y * static_cast<float>(outputSize.y) / static_cast<float>(windowSize.y)};
}

// Finger ids run from 1 to this.
constexpr int kHighestFingerId = 0x40000000;

// The limit is a power of two, so limit - 1 masks the low 30 bits. Finger 0 gets 1, and 0x3FFFFFFF
// gets the highest id, 0x40000000.
int FingerPointerId(int64_t finger) {
    return 1 + static_cast<int>(finger & (kHighestFingerId - 1));
}

}  // namespace

// A finger already held gets its stored id in any phase, so a repeated DOWN adds no second entry.
int FingerIds::Take(int64_t touchId, int64_t fingerId, PointerPhase phase) {
    for (std::size_t i = 0; i < m_HeldCount; ++i) {
        if (m_Held[i].Touch == touchId && m_Held[i].Finger == fingerId) {
            // Read before the entry can be overwritten below.
            const int id = m_Held[i].Id;
            if (phase == PointerPhase::UP) {
                m_Held[i] = m_Held[--m_HeldCount];
            }
            return id;
        }
    }
    int id = FingerPointerId(fingerId);
    // A finger whose DOWN came before the window took input, or one beyond what is kept, keeps
    // the plain mapping.
    if (phase != PointerPhase::DOWN || m_HeldCount == m_Held.size()) {
        return id;
    }
    // Fingers 5 and 0x40000005 both map to 6; if the first is still held, the second gets 7. Past
    // the highest id the search wraps to 1, not 0, which is the mouse's. It ends because at most
    // 15 ids are held at this point, far fewer than the range has.
    while (Taken(id)) {
        id = id == kHighestFingerId ? 1 : id + 1;
    }
    m_Held[m_HeldCount++] = Held{touchId, fingerId, id};
    return id;
}

bool FingerIds::Taken(int id) const {
    for (std::size_t i = 0; i < m_HeldCount; ++i) {
        if (m_Held[i].Id == id) {
            return true;
        }
    }
    return false;
}

std::optional<PointerEvent> TranslatePointerEvent(const SDL_Event& event, glm::ivec2 windowSize,
                                                  glm::ivec2 outputSize, FingerIds& fingers) {
    PointerEvent out;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& button = event.button;
            if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) {
                return std::nullopt;
            }
            out.Phase = event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::DOWN : PointerPhase::UP;
            out.Position = WindowToOutput(static_cast<float>(button.x),
                                          static_cast<float>(button.y), windowSize, outputSize);
            out.PointerId = MOUSE_POINTER_ID;
            return out;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& motion = event.motion;
            // A hovering mouse is not a pointer: a finger only moves while it touches.
            if (motion.which == SDL_TOUCH_MOUSEID || (motion.state & SDL_BUTTON_LMASK) == 0) {
                return std::nullopt;
            }
            out.Phase = PointerPhase::MOVE;
            out.Position = WindowToOutput(static_cast<float>(motion.x),
                                          static_cast<float>(motion.y), windowSize, outputSize);
            out.PointerId = MOUSE_POINTER_ID;
            return out;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& finger = event.tfinger;
            // Returns before Take, so a touch made up from the mouse uses up no entry.
            if (finger.touchId == SDL_MOUSE_TOUCHID) {
                return std::nullopt;
            }
            out.Phase = event.type == SDL_FINGERDOWN ? PointerPhase::DOWN
                        : event.type == SDL_FINGERUP ? PointerPhase::UP
                                                     : PointerPhase::MOVE;
            out.Position = {finger.x * static_cast<float>(outputSize.x),
                            finger.y * static_cast<float>(outputSize.y)};
            // Needs the phase set above: Take adds an entry on DOWN and frees it on UP.
            out.PointerId = fingers.Take(finger.touchId, finger.fingerId, out.Phase);
            return out;
        }
        default:
            return std::nullopt;
    }
}

// A DOWN decides the pointer's fate by where it lands; later steps follow that decision and not
// their own position.
std::optional<PointerEvent> AreaPointers::Map(const PointerEvent& event, const PixelRect& area) {
    PointerEvent out = event;
    if (event.Phase == PointerPhase::DOWN) {
        // If the UP of an earlier press on a bar never arrived, its leftover entry would swallow
        // the steps of this new press.
        Forget(event.PointerId);  // a press starts the pointer over
        const std::optional<glm::vec2> inside = OutputToArea(area, event.Position);
        if (!inside) {
            if (m_OnBarsCount < m_OnBars.size()) {
                m_OnBars[m_OnBarsCount++] = event.PointerId;
            }
            return std::nullopt;
        }
        out.Position = *inside;
        return out;
    }
    if (PressedOnBar(event.PointerId)) {
        // The UP is dropped too, as the game never saw this pointer's DOWN, but it ends the entry
        // so that the id can be used again.
        if (event.Phase == PointerPhase::UP) {
            Forget(event.PointerId);
        }
        return std::nullopt;
    }
    out.Position = OutputToAreaClamped(area, event.Position);
    return out;
}

bool AreaPointers::PressedOnBar(int pointerId) const {
    for (std::size_t i = 0; i < m_OnBarsCount; ++i) {
        if (m_OnBars[i] == pointerId) {
            return true;
        }
    }
    return false;
}

// Removing one entry is enough: Map calls this before it adds an id, so none is stored twice. An
// id that is not stored changes nothing.
void AreaPointers::Forget(int pointerId) {
    for (std::size_t i = 0; i < m_OnBarsCount; ++i) {
        if (m_OnBars[i] == pointerId) {
            m_OnBars[i] = m_OnBars[--m_OnBarsCount];
            return;
        }
    }
}

}  // namespace engine::sdl
