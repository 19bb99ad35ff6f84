/*
 * Checks how SDL window and app events turn into the focus and pause calls that the world hears.
 * Each case feeds its steps in order to one translator, together with whether the window has the
 * focus at that moment, and compares the answer to every step. The translator remembers earlier
 * events, so the same event can give a call in one sequence and nothing in another.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/sdl/AwayEvents.h"

namespace {

using engine::sdl::AwayEvents;
using Call = AwayEvents::Call;
using Kind = AwayEvents::Call::Kind;

SDL_Event Window(Uint8 windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    return event;
}

// Sets nothing but the type, so it also serves for other events told apart by type alone, such as
// SDL_KEYDOWN below.
SDL_Event App(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// WindowHasFocus is passed apart from the event and may seem to disagree with it: a window can be
// minimised while still reporting the focus. An empty Expected means the world is told nothing.
struct Step {
    SDL_Event Event;
    bool WindowHasFocus;
    std::optional<Call> Expected;
};

// Sequences of events as desktops and phones send them, and what the world hears of each.
TEST(AwayEventsTest, HidingCountsAsLosingTheFocusOnceAndShowingReportsTheFocusThen) {
    // The flag reads differently for each kind: going away is false for FOCUS but true for PAUSE.
    const Call lost{Kind::FOCUS, false};
    const Call gained{Kind::FOCUS, true};
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
    };
    const Case cases[] = {
        {"focus away and back",
         {{Window(SDL_WINDOWEVENT_FOCUS_LOST), false, lost},
          {Window(SDL_WINDOWEVENT_FOCUS_GAINED), true, gained}}},
        {"minimised without a focus event, restored focused",
         {{Window(SDL_WINDOWEVENT_MINIMIZED), true, lost},
          {Window(SDL_WINDOWEVENT_RESTORED), true, gained}}},
        {"minimised after the focus went: one loss",
         {{Window(SDL_WINDOWEVENT_FOCUS_LOST), false, lost},
          {Window(SDL_WINDOWEVENT_MINIMIZED), false, lost},
          {Window(SDL_WINDOWEVENT_HIDDEN), false, std::nullopt},
          {Window(SDL_WINDOWEVENT_RESTORED), false, std::nullopt},
          {Window(SDL_WINDOWEVENT_FOCUS_GAINED), true, gained}}},
        {"the first showing of the window says nothing",
         {{Window(SDL_WINDOWEVENT_SHOWN), true, std::nullopt}}},
        {"hidden, then focus back before it is shown",
         {{Window(SDL_WINDOWEVENT_HIDDEN), false, lost},
          {Window(SDL_WINDOWEVENT_FOCUS_GAINED), true, gained},
          {Window(SDL_WINDOWEVENT_SHOWN), true, std::nullopt}}},
        {"the app goes to the background and back",
         {{App(SDL_APP_WILLENTERBACKGROUND), false, Call{Kind::PAUSE, true}},
          {App(SDL_APP_DIDENTERFOREGROUND), true, Call{Kind::PAUSE, false}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case needs a new translator, because what it remembers would carry over: a SHOWN is
        // silent only if no hiding is still pending.
        AwayEvents away;
        for (std::size_t i = 0; i < c.Steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& step = c.Steps[i];
            // Holds even for steps that expect no call: an event can concern the translator and
            // still leave the world with nothing to hear.
            EXPECT_TRUE(AwayEvents::Concerns(step.Event));
            EXPECT_EQ(away.Translate(step.Event, step.WindowHasFocus), step.Expected);
        }
    }
}

TEST(AwayEventsTest, OtherEventsAreNotItsConcern) {
    AwayEvents away;
    // Two of these are window events as well, so the event type alone does not settle the matter.
    for (const SDL_Event& event :
         {Window(SDL_WINDOWEVENT_SIZE_CHANGED), Window(SDL_WINDOWEVENT_MOVED), App(SDL_KEYDOWN)}) {
        EXPECT_FALSE(AwayEvents::Concerns(event));
        EXPECT_EQ(away.Translate(event, true), std::nullopt);
    }
}

}  // namespace
