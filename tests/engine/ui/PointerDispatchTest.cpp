/*
 * Feeds pointer events into a world and checks which interface object hears them, and with what
 * positions. Each test builds screens with the shared fixture, queues events through Push or Tap
 * and lets a frame run. Handlers then add one line per event to a shared log, which the test
 * compares with the expected lines. Delivery happens during the frame, not at the push, so the log
 * is read after Frame or Tap. Where the whole log is compared, an extra or missing call fails the
 * test too; where only its front is read, just the receiver of the down is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/TouchDispatcher.h"

namespace {

using engine::PointerPhase;
using engine::ui::PointerData;

// Writes what it hears as "<name> down|drag|up x,y (delta dx,dy)".
class PointerLog : public engine::Component, public engine::ui::IPointerHandler {
public:
    PointerLog(std::vector<std::string>& log, std::string name)
        : m_Log(&log), m_Name(std::move(name)) {}
    void OnPointerDown(const PointerData& p) override { Note("down", p); }
    void OnDrag(const PointerData& p) override { Note("drag", p); }
    void OnPointerUp(const PointerData& p) override { Note("up", p); }

private:
    // A line such as "pad drag 80,60 delta 30,10 from 50,50" holds the current position, the
    // movement since this pointer's previous event and the place of the press. The casts cut
    // fractions off, so the tests use whole coordinates.
    void Note(const char* what, const PointerData& p) {
        m_Log->push_back(m_Name + " " + what + " " +
                         std::to_string(static_cast<int>(p.Position.x)) + "," +
                         std::to_string(static_cast<int>(p.Position.y)) + " delta " +
                         std::to_string(static_cast<int>(p.Delta.x)) + "," +
                         std::to_string(static_cast<int>(p.Delta.y)) + " from " +
                         std::to_string(static_cast<int>(p.PressPosition.x)) + "," +
                         std::to_string(static_cast<int>(p.PressPosition.y)));
    }
    // Points at the test's own vector, so several handlers write into one log and the order
    // between them can be compared.
    std::vector<std::string>* m_Log;
    std::string m_Name;
};

class PointerDispatchTest : public uitest::InterfaceTest {
protected:
    // A full-screen touch area on its own screen, listening.
    engine::GameObject& MakeSurface(const std::string& name, int sortOrder) {
        // The screen is returned rather than the area, so that a test can hide or deactivate the
        // whole screen at once.
        engine::GameObject& screen = MakeScreen(name, sortOrder);
        engine::GameObject& area = MakeRect(screen, name + " area", {0, 0}, {1080, 1920});
        // The graphic is what a touch can hit; the log beside it is then the nearest handler.
        area.AddComponent<engine::ui::EmptyGraphic>();
        area.AddComponent<PointerLog>(log, name);
        return screen;
    }

    std::vector<std::string> log;  // outlives the world's teardown
};

// The target is chosen at the down and kept until the up, even outside the 100 x 100 pad. Deltas
// run from event to event: 500 - 80 = 420 and 700 - 60 = 640, while the press position stays
// 50,50.
TEST_F(PointerDispatchTest, DragAndUpGoToWhateverGotTheDownWhereverThePointerIs) {
    engine::GameObject& screen = MakeScreen("screen");
    engine::GameObject& pad = MakeRect(screen, "pad", {0, 0}, {100, 100});
    pad.AddComponent<engine::ui::EmptyGraphic>();
    pad.AddComponent<PointerLog>(log, "pad");

    Push(PointerPhase::MOVE, {10, 10});  // hovering: nobody hears it
    Push(PointerPhase::DOWN, {50, 50});
    Push(PointerPhase::MOVE, {80, 60});
    // Ends a frame in mid-press, so the target has to be remembered from one step to the next.
    Frame();
    Push(PointerPhase::MOVE, {500, 700});  // far off the pad
    Push(PointerPhase::UP, {510, 705});
    Push(PointerPhase::MOVE, {20, 20});  // up again: nobody
    Frame();

    EXPECT_EQ(log, (std::vector<std::string>{
                       "pad down 50,50 delta 0,0 from 50,50",
                       "pad drag 80,60 delta 30,10 from 50,50",
                       "pad drag 500,700 delta 420,640 from 50,50",
                       "pad up 510,705 delta 10,5 from 50,50",
                   }));
}

// The highest sort order is created second of three, so picking the first or the last created
// screen would give a wrong answer.
TEST_F(PointerDispatchTest, TopmostCanvasTakesTheTouch) {
    MakeSurface("low", 0);
    MakeSurface("high", 3);
    MakeSurface("middle", 1);
    Tap({10, 10});
    // Stops the test here if nothing was heard, since front() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "high down 10,10 delta 0,0 from 10,10");
}

// The back covers 0..100 and the front 50..150 on both axes, so 75,75 lies in both. The later
// sibling is drawn over the earlier one and wins.
TEST_F(PointerDispatchTest, LastDrawnElementOfACanvasTakesTheTouch) {
    engine::GameObject& screen = MakeScreen("screen");
    engine::GameObject& back = MakeRect(screen, "back", {0, 0}, {100, 100});
    back.AddComponent<engine::ui::Image>();
    back.AddComponent<PointerLog>(log, "back");
    engine::GameObject& front = MakeRect(screen, "front", {50, 50}, {100, 100});
    front.AddComponent<engine::ui::Image>();
    front.AddComponent<PointerLog>(log, "front");
    Push(PointerPhase::DOWN, {75, 75});
    // Pointer 1 gets its own target while pointer 0 still holds the front.
    Push(PointerPhase::DOWN, {25, 25}, 1);  // a second finger, where only the back is
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"front down 75,75 delta 0,0 from 75,75",
                                             "back down 25,25 delta 0,0 from 25,25"}));
}

TEST_F(PointerDispatchTest, HiddenScreenLetsTouchesThroughToTheScreenBelow) {
    MakeSurface("below", 0);
    engine::GameObject& above = MakeSurface("above", 1);
    auto& group = above.AddComponent<engine::ui::CanvasGroup>();
    group.Alpha = 0.0f;
    // Alpha stays at 0 for both halves of the test, so the different outcome comes from this flag
    // and not from transparency.
    group.BlocksRaycasts = false;
    Tap({10, 10});
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "below down 10,10 delta 0,0 from 10,10");

    // Transparent but blocking: still catches them.
    log.clear();
    group.BlocksRaycasts = true;
    Tap({10, 10});
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "above down 10,10 delta 0,0 from 10,10");
}

TEST_F(PointerDispatchTest, GraphicWithoutRaycastTargetLetsTouchesThrough) {
    MakeSurface("below", 0);
    engine::GameObject& above = MakeScreen("above", 1);
    engine::GameObject& label = MakeRect(above, "label", {0, 0}, {1080, 1920});
    // The label also carries a log, so a touch wrongly caught by it would show up in the result.
    label.AddComponent<engine::ui::Image>().RaycastTarget = false;
    label.AddComponent<PointerLog>(log, "label");
    Tap({10, 10});
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "below down 10,10 delta 0,0 from 10,10");
}

TEST_F(PointerDispatchTest, TouchOnAGraphicWithoutHandlersIsUsedUpThere) {
    MakeSurface("below", 0);
    engine::GameObject& above = MakeScreen("above", 1);
    MakeRect(above, "panel", {0, 0}, {1080, 1920}).AddComponent<engine::ui::Image>();
    Tap({10, 10});
    // The panel has nobody to tell, yet the touch does not fall through to the listening screen
    // below.
    EXPECT_TRUE(log.empty());
    // Proves that the tap did meet a graphic, so the empty log is not the result of a miss.
    EXPECT_NE(engine::ui::TouchDispatcher::RaycastInterface(world, {10, 10}), nullptr);
}

// The card listens but has no graphic, and the icon has a graphic but does not listen. The touch
// hits the icon, which spans 10..60, and climbs to its parent.
TEST_F(PointerDispatchTest, PressGoesToTheNearestListeningObjectAbove) {
    engine::GameObject& screen = MakeScreen("screen");
    engine::GameObject& card = MakeRect(screen, "card", {0, 0}, {200, 200});
    card.AddComponent<PointerLog>(log, "card");
    engine::GameObject& icon = MakeRect(card, "icon", {10, 10}, {50, 50});
    icon.AddComponent<engine::ui::Image>();
    Tap({20, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"card down 20,20 delta 0,0 from 20,20",
                                             "card up 20,20 delta 0,0 from 20,20"}));
}

// No up is queued between the two downs. The first press is closed at the new position, 30,30,
// with delta 20,20 from 10,10; then a new press starts with delta 0,0.
TEST_F(PointerDispatchTest, SecondDownOfAPointerEndsItsEarlierPress) {
    MakeSurface("screen", 0);
    Push(PointerPhase::DOWN, {10, 10});
    Push(PointerPhase::DOWN, {30, 30});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"screen down 10,10 delta 0,0 from 10,10",
                                             "screen up 30,30 delta 20,20 from 10,10",
                                             "screen down 30,30 delta 0,0 from 30,30"}));
}

TEST_F(PointerDispatchTest, HandlerDeactivatedWhileHeldHearsNoMore) {
    engine::GameObject& screen = MakeSurface("screen", 0);
    Push(PointerPhase::DOWN, {10, 10});
    Frame();
    // The handler sits on a child of this object, so deactivating the parent is enough. Not even a
    // closing up is delivered.
    screen.SetActive(false);
    Push(PointerPhase::MOVE, {20, 20});
    Push(PointerPhase::UP, {20, 20});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"screen down 10,10 delta 0,0 from 10,10"}));
}

TEST_F(PointerDispatchTest, TouchesSeeTheLayoutOfTheFrameTheyArriveIn) {
    engine::GameObject& screen = MakeScreen("screen");
    engine::GameObject& row = MakeRect(screen, "row", {0, 0}, {1000, 100});
    row.AddComponent<engine::ui::HorizontalLayoutGroup>();
    MakeRect(row, "first", {0, 0}, {100, 100});
    // Both children are created at 0,0 and are 100 wide, so without a layout pass the tap at x 150
    // would miss them both.
    engine::GameObject& second = MakeRect(row, "second", {0, 0}, {100, 100});
    second.AddComponent<engine::ui::Image>();
    second.AddComponent<PointerLog>(log, "second");
    // Not drawn yet, so never laid out: the row places it at x 100..200 before the touch.
    Tap({150, 50});
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "second down 150,50 delta 0,0 from 150,50");
}

}  // namespace
