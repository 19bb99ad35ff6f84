/*
 * Feeds handmade SDL events to TranslatePointerEvent and checks the pointer events that come out.
 * Mouse and fingers join one stream with positions in output pixels, and a finger never shares the
 * mouse's id. Events that SDL made up from the other kind of device yield nothing, and neither do
 * keys, hovering or the right button. A FingerIds object goes into each call and remembers which
 * finger has which id, so events that belong together must share one.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Input.h"
#include "engine/sdl/PointerInput.h"

namespace {

using engine::PointerEvent;
using engine::PointerPhase;
using engine::sdl::TranslatePointerEvent;

// Has to differ from SDL_TOUCH_MOUSEID, by which SDL marks the mouse events it makes from touches.
constexpr Uint32 REAL_MOUSE = 0;
// Has to differ from SDL_MOUSE_TOUCHID, the mark of touches made up from the mouse.
constexpr SDL_TouchID SCREEN = 7;

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                      Uint32 which = REAL_MOUSE) {
    // Zeroed first, as the fields not set below would otherwise hold indeterminate values.
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 buttons, Uint32 which = REAL_MOUSE) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    // For motion this is a mask of the buttons held, not a single button: 0 means hovering.
    event.motion.state = buttons;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 0,
                 SDL_TouchID touch = SCREEN) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = finger;
    // Finger positions run from 0 to 1 across the window, while mouse positions are in window
    // units, so the two need different scaling: (0.5, 0.25) in 540 by 960 is (270, 240).
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event Key() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_SPACE;
    return event;
}

TEST(PointerInputTest, MapsMouseAndFingersToOnePointerStream) {
    const glm::ivec2 portrait{540, 960};
    // Twice the window's size in each direction, so a mouse at (10, 20) lands on (20, 40). A
    // window of size 0 gives no scale to work with, and there the mouse position is expected to
    // pass through unchanged.
    const glm::ivec2 highDpi{1080, 1920};
    struct Case {
        const char* Name;
        SDL_Event Event;
        glm::ivec2 Window;
        glm::ivec2 Output;
        std::optional<PointerEvent> Expected;
    } cases[] = {
        {"left press", MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), portrait, portrait,
         PointerEvent{PointerPhase::DOWN, {10, 20}, 0}},
        {"left release", MouseButton(SDL_MOUSEBUTTONUP, 30, 40), portrait, portrait,
         PointerEvent{PointerPhase::UP, {30, 40}, 0}},
        {"motion with the left button held", MouseMotion(50, 60, SDL_BUTTON_LMASK), portrait,
         portrait, PointerEvent{PointerPhase::MOVE, {50, 60}, 0}},
        {"hovering motion", MouseMotion(50, 60, 0), portrait, portrait, std::nullopt},
        {"motion with only the right button held", MouseMotion(50, 60, SDL_BUTTON_RMASK), portrait,
         portrait, std::nullopt},
        {"right press", MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT), portrait,
         portrait, std::nullopt},
        {"press made up from a touch",
         MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), portrait,
         portrait, std::nullopt},
        {"release made up from a touch",
         MouseButton(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), portrait,
         portrait, std::nullopt},
        {"motion made up from a touch", MouseMotion(50, 60, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID),
         portrait, portrait, std::nullopt},
        {"press on a high-DPI display", MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), portrait, highDpi,
         PointerEvent{PointerPhase::DOWN, {20, 40}, 0}},
        {"motion on a high-DPI display", MouseMotion(270, 480, SDL_BUTTON_LMASK), portrait, highDpi,
         PointerEvent{PointerPhase::MOVE, {540, 960}, 0}},
        {"press in a window that has no size yet",
         MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20),
         {0, 0},
         highDpi,
         PointerEvent{PointerPhase::DOWN, {10, 20}, 0}},
        {"finger down", Finger(SDL_FINGERDOWN, 0.5f, 0.25f), portrait, portrait,
         PointerEvent{PointerPhase::DOWN, {270, 240}, 1}},
        {"finger motion", Finger(SDL_FINGERMOTION, 0.25f, 0.5f), portrait, portrait,
         PointerEvent{PointerPhase::MOVE, {135, 480}, 1}},
        {"finger up", Finger(SDL_FINGERUP, 1.0f, 1.0f), portrait, portrait,
         PointerEvent{PointerPhase::UP, {540, 960}, 1}},
        {"finger on a high-DPI display", Finger(SDL_FINGERDOWN, 0.5f, 0.25f), portrait, highDpi,
         PointerEvent{PointerPhase::DOWN, {540, 480}, 1}},
        {"second finger", Finger(SDL_FINGERDOWN, 0.0f, 0.0f, 3), portrait, portrait,
         PointerEvent{PointerPhase::DOWN, {0, 0}, 4}},
        {"touch made up from the mouse", Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID),
         portrait, portrait, std::nullopt},
        {"key press", Key(), portrait, portrait, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // New for each case, so no finger is held from the case before. The first finger then gets
        // its own SDL id plus one, 0 giving 1 and 3 giving 4, which leaves 0 to the mouse.
        engine::sdl::FingerIds fingers;
        const std::optional<PointerEvent> got =
            TranslatePointerEvent(c.Event, c.Window, c.Output, fingers);
        // Fatal, so past the check below both sides hold a value and Expected can be read; when
        // both are empty, the case is done.
        ASSERT_EQ(got.has_value(), c.Expected.has_value());
        if (!got) {
            continue;
        }
        EXPECT_EQ(got->Phase, c.Expected->Phase);
        EXPECT_FLOAT_EQ(got->Position.x, c.Expected->Position.x);
        EXPECT_FLOAT_EQ(got->Position.y, c.Expected->Position.y);
        EXPECT_EQ(got->PointerId, c.Expected->PointerId);
    }
}

TEST(PointerInputTest, ATapIsOneDownAndOneUpThoughSdlReportsItTwice) {
    // What SDL sends for one tap on a touch screen: the finger, and a mouse made up from it.
    const SDL_Event tap[] = {
        Finger(SDL_FINGERDOWN, 0.5f, 0.5f),
        MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERUP, 0.5f, 0.5f),
        MouseButton(SDL_MOUSEBUTTONUP, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
    };
    engine::InputQueue input;
    engine::sdl::FingerIds fingers;
    for (const SDL_Event& event : tap) {
        // Of the four SDL events only the finger's two may get through. Letting the made-up ones
        // in would press twice, the second time under the mouse's id.
        if (const auto pointer = TranslatePointerEvent(event, {540, 960}, {540, 960}, fingers)) {
            input.Push(*pointer);
        }
    }
    const auto events = input.TakeAll();
    // Fatal, because the lines below index both events.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Phase, PointerPhase::DOWN);
    EXPECT_EQ(events[1].Phase, PointerPhase::UP);
    EXPECT_EQ(events[0].PointerId, events[1].PointerId);
}

TEST(PointerInputTest, FingersHeldAtOnceKeepIdsApartFromEachOtherAndTheMouse) {
    // The ids 5, 5 + 2^30 and 5 + 2^31 agree in their low 30 bits, and the last does not fit a
    // 32-bit int. An id made by cutting the finger's number short would let them clash.
    constexpr SDL_FingerID HIGH_BIT = SDL_FingerID{1} << 30;
    constexpr SDL_TouchID OTHER_SCREEN = 8;
    struct Case {
        const char* Name;
        std::vector<SDL_Event> Events;  // fingers only, each held from its DOWN to its UP
    };
    const Case cases[] = {
        {"two fingers",
         {Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 0), Finger(SDL_FINGERDOWN, 0.2f, 0.2f, 3),
          Finger(SDL_FINGERMOTION, 0.3f, 0.3f, 0), Finger(SDL_FINGERUP, 0.3f, 0.3f, 3),
          Finger(SDL_FINGERUP, 0.3f, 0.3f, 0)}},
        {"ids that differ only in their high bits",
         {Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 5), Finger(SDL_FINGERDOWN, 0.2f, 0.2f, 5 + HIGH_BIT),
          Finger(SDL_FINGERMOTION, 0.3f, 0.3f, 5 + HIGH_BIT),
          Finger(SDL_FINGERMOTION, 0.4f, 0.4f, 5), Finger(SDL_FINGERUP, 0.4f, 0.4f, 5),
          Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 5 + 2 * HIGH_BIT),
          Finger(SDL_FINGERUP, 0.3f, 0.3f, 5 + HIGH_BIT),
          Finger(SDL_FINGERUP, 0.5f, 0.5f, 5 + 2 * HIGH_BIT)}},
        {"the same finger id on two touch screens",
         {Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 2),
          Finger(SDL_FINGERDOWN, 0.2f, 0.2f, 2, OTHER_SCREEN),
          Finger(SDL_FINGERMOTION, 0.3f, 0.3f, 2, OTHER_SCREEN),
          Finger(SDL_FINGERUP, 0.3f, 0.3f, 2), Finger(SDL_FINGERUP, 0.3f, 0.3f, 2, OTHER_SCREEN)}},
        {"negative finger ids",
         {Finger(SDL_FINGERDOWN, 0.1f, 0.1f, -1), Finger(SDL_FINGERDOWN, 0.2f, 0.2f, -1 - HIGH_BIT),
          Finger(SDL_FINGERUP, 0.2f, 0.2f, -1), Finger(SDL_FINGERUP, 0.2f, 0.2f, -1 - HIGH_BIT)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Shared by all events of the case, as this is what ties a motion or a lift to its press.
        engine::sdl::FingerIds fingers;
        // The fingers held now: (screen, finger) and the pointer id each went down with.
        std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> held;
        for (const SDL_Event& event : c.Events) {
            const auto got = TranslatePointerEvent(event, {540, 960}, {540, 960}, fingers);
            ASSERT_TRUE(got.has_value());
            EXPECT_NE(got->PointerId, engine::sdl::MOUSE_POINTER_ID);
            // The screen is part of the key, because two touch screens can hold the same finger id
            // at once.
            const std::pair key{event.tfinger.touchId, event.tfinger.fingerId};
            if (got->Phase == PointerPhase::DOWN) {
                // Only fingers still down are compared: an id that was freed by a lift may be
                // given out again.
                for (const auto& [other, id] : held) {
                    EXPECT_NE(got->PointerId, id)
                        << "finger " << key.second << " takes the id of " << other.second;
                }
                held[key] = got->PointerId;
                continue;
            }
            // Fatal, because held[key] would otherwise insert a 0 for a finger that never went
            // down.
            ASSERT_EQ(held.count(key), 1u);
            EXPECT_EQ(got->PointerId, held[key]) << "a finger keeps its id until it lifts";
            if (got->Phase == PointerPhase::UP) {
                // Comes after the comparison, so the lift itself must still carry the id of its
                // press.
                held.erase(key);
            }
        }
    }
}

}  // namespace
