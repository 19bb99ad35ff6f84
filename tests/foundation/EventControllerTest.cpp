/*
 * Calls the relay component by hand, without stepping the world. Touches that arrive before a
 * callback is set must pass without effect; later ones must reach the callback last set for down
 * or for up.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "foundation/EventController.h"

namespace {

TEST(EventControllerTest, RelaysTouchesToTheLatestCallbacks) {
    engine::World world;
    auto& relay = world.CreateObject("slime").AddComponent<EventController>();
    relay.OnTouchDown();  // no callback yet: ignored
    relay.OnTouchUp();

    int firstDowns = 0;
    int secondDowns = 0;
    int ups = 0;
    relay.AddMouseDownEvent([&] { ++firstDowns; });
    relay.AddMouseDownEvent([&] { ++secondDowns; });
    relay.AddMouseUpEvent([&] { ++ups; });
    relay.OnTouchDown();
    relay.OnTouchUp();
    EXPECT_EQ(firstDowns, 0) << "a second down callback replaces the first";
    EXPECT_EQ(secondDowns, 1);
    EXPECT_EQ(ups, 1);
}

}  // namespace
