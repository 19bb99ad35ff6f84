/*
 * Checks how anchors, pivot, size and scale turn into rectangles, both in the reference pixels
 * used for layout and in real screen pixels. The fixture's screen is half the reference size, so a
 * result in the wrong unit is off by a factor of two and cannot pass unnoticed. Most tests place
 * objects in the same panel, 400 x 200 at (100, 300), and read the result directly; no frame has
 * to run first.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::ui::Rect;
using engine::ui::RectTransform;

// Compares the four edges one by one with a small tolerance, because anchors and scales are worked
// out in floats. A failure is reported inside this helper, so looping callers add a trace to tell
// their cases apart.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.Min.x, expected.Min.x, 1e-3f);
    EXPECT_NEAR(actual.Min.y, expected.Min.y, 1e-3f);
    EXPECT_NEAR(actual.Max.x, expected.Max.x, 1e-3f);
    EXPECT_NEAR(actual.Max.y, expected.Max.y, 1e-3f);
}

// A 540 x 960 screen laid out for 1080 x 1920: every reference pixel is half a screen pixel.
class RectTransformTest : public uitest::InterfaceTest {
protected:
    // 540 / 1080 and 960 / 1920 are both 0.5, so width and height agree on the scale.
    RectTransformTest() : InterfaceTest({540, 960}) {}

    // Members are initialised after the base constructor, so the world already has its device and
    // interface here.
    engine::GameObject& screen = MakeScreen("screen");
};

// The size is the anchor span plus SizeDelta, and the pivot lies at Position from the matching
// point of the anchor span. For "stretched with margins" the width is 400 - 40 = 360 around the
// centre x 300, which gives 120..480.
TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
    struct Case {
        const char* Name;
        glm::vec2 AnchorMin;
        glm::vec2 AnchorMax;
        glm::vec2 Pivot;
        glm::vec2 SizeDelta;
        glm::vec2 Position;
        Rect Expected;  // in the parent, a 400 x 200 panel at (100, 300) of the screen root
    };
    // In "moved centre" the anchor point is (300, 400) and the offset moves it to (250, 440); 20 x
    // 20 around that gives 240..260 and 430..450. Y grows downwards.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {{250, 375}, {350, 425}}},
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {{110, 320}, {210, 370}}},
        {"bottom-right pivot", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}, {{400, 450}, {500, 500}}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{100, 300}, {500, 500}}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -20},
         {0, 0},
         {{120, 310}, {480, 490}}},
        {"top band", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 5}, {{100, 305}, {500, 335}}},
        {"moved centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {20, 20},
         {-50, 40},
         {{240, 430}, {260, 450}}},
    };
    engine::GameObject& panel = MakeRect(screen, "panel", {100, 300}, {400, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a new child. The panel has no layout group, so the children of earlier
        // cases do not push it around.
        engine::GameObject& child = world.CreateObject(c.Name, &panel);
        auto& rect = child.AddComponent<RectTransform>();
        rect.SetAnchors(c.AnchorMin, c.AnchorMax);
        rect.Pivot = c.Pivot;
        rect.SizeDelta = c.SizeDelta;
        rect.SetAnchoredPosition(c.Position);
        ExpectRect(rect.GetRect(), c.Expected);
        // Reference pixels are half screen pixels here.
        ExpectRect(rect.GetScreenRect(), {c.Expected.Min * 0.5f, c.Expected.Max * 0.5f});
    }
}

TEST_F(RectTransformTest, ScreenRootCoversTheWholeScreenInReferencePixels) {
    auto& rect = screen.AddComponent<RectTransform>();
    rect.SizeDelta = {10, 10};  // ignored: the root covers the screen
    ExpectRect(rect.GetRect(), {{0, 0}, {1080, 1920}});
    ExpectRect(rect.GetScreenRect(), {{0, 0}, {540, 960}});
}

TEST_F(RectTransformTest, ObjectWithoutRectTransformFillsItsParent) {
    engine::GameObject& panel = MakeRect(screen, "panel", {100, 300}, {400, 200});
    engine::GameObject& plain = world.CreateObject("plain", &panel);
    // Asked through the object, since there is no RectTransform to ask.
    ExpectRect(RectTransform::PlacementOf(plain).Layout, {{100, 300}, {500, 500}});
}

TEST_F(RectTransformTest, ScaleShrinksObjectAndChildrenAroundThePivot) {
    engine::GameObject& panel = MakeRect(screen, "panel", {100, 300}, {400, 200});
    // Moving the pivot from the corner to the centre needs a new position as well, 100 + 200 and
    // 300 + 100, or the panel would shift by half its size.
    panel.GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
    panel.GetComponent<RectTransform>()->SetAnchoredPosition({300, 400});  // same place
    engine::GameObject& child = MakeRect(panel, "child", {0, 0}, {100, 100});
    panel.transform.LocalScale = {0.5f, 0.5f, 1.0f};

    // The panel's centre (300, 400) stays; its size halves, and so does its child's.
    ExpectRect(RectTransform::PlacementOf(panel).Screen, {{100, 175}, {200, 225}});
    // The child keeps to the panel's shrunken top-left corner. Its 100 reference pixels become 100
    // * 0.5 * 0.5 = 25 on the screen, once for the scale and once for the canvas.
    ExpectRect(RectTransform::PlacementOf(child).Screen, {{100, 175}, {125, 200}});
    // Layout still sees the unscaled rectangles.
    ExpectRect(child.GetComponent<RectTransform>()->GetRect(), {{100, 300}, {200, 400}});
}

TEST_F(RectTransformTest, FeedbackScaleShrinksDrawnRectangleButNotTheUnpressedOne) {
    engine::GameObject& button = MakeRect(screen, "button", {100, 100}, {200, 100});
    auto& rect = *button.GetComponent<RectTransform>();
    rect.Pivot = {0.5f, 0.5f};
    rect.SetAnchoredPosition({200, 150});
    rect.SetFeedbackScale(0.5f);
    ExpectRect(rect.GetScreenRect(), {{75, 62.5f}, {125, 87.5f}});
    ExpectRect(rect.GetScreenRectWithoutFeedback(), {{50, 50}, {150, 100}});
}

TEST_F(RectTransformTest, SetScreenPositionPutsThePivotUnderTheScreenPoint) {
    engine::GameObject& panel = MakeRect(screen, "panel", {100, 300}, {400, 200});
    // Together with the anchor in the bottom-right corner, this makes the setter undo a parent
    // scale, an anchor offset and the canvas scale to reach the given point.
    panel.transform.LocalScale = {2.0f, 2.0f, 1.0f};
    engine::GameObject& marker = world.CreateObject("marker", &panel);
    auto& rect = marker.AddComponent<RectTransform>();
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SizeDelta = {10, 10};
    rect.SetScreenPosition({123, 456});
    EXPECT_NEAR(rect.GetScreenPosition().x, 123.0f, 1e-3f);
    EXPECT_NEAR(rect.GetScreenPosition().y, 456.0f, 1e-3f);
    // The centre matches as well because the marker keeps its default pivot, the middle.
    EXPECT_NEAR(rect.GetScreenRect().Center().x, 123.0f, 1e-3f);
    EXPECT_NEAR(rect.GetScreenRect().Center().y, 456.0f, 1e-3f);
}

TEST_F(RectTransformTest, SetStretchKeepsTheMarginsWhateverThePivot) {
    engine::GameObject& panel = MakeRect(screen, "panel", {100, 300}, {400, 200});
    // The last pivot differs between x and y, so mixing up the two axes would show.
    for (glm::vec2 pivot : {glm::vec2(0.0f), glm::vec2(0.5f), glm::vec2(1.0f, 0.25f)}) {
        SCOPED_TRACE(testing::Message() << "pivot " << pivot.x << ", " << pivot.y);
        engine::GameObject& child = world.CreateObject("child", &panel);
        auto& rect = child.AddComponent<RectTransform>();
        rect.Pivot = pivot;
        // The margins are left, top, right and bottom: 100 + 10, 300 + 20, 500 - 30 and 500 - 40.
        rect.SetStretch(10, 20, 30, 40);
        ExpectRect(rect.GetRect(), {{110, 320}, {470, 460}});
    }
}

TEST_F(RectTransformTest, NestedCanvasLaysOutInsideItsParent) {
    engine::GameObject& panel = MakeRect(screen, "panel", {100, 300}, {400, 200});
    engine::GameObject& inner = world.CreateObject("inner", &panel);
    inner.AddComponent<engine::ui::Canvas>();
    EXPECT_FALSE(inner.GetComponent<engine::ui::Canvas>()->IsRootCanvas());
    // The inner canvas has no scaler of its own and takes the 0.5 of the root.
    EXPECT_FLOAT_EQ(inner.GetComponent<engine::ui::Canvas>()->ScaleFactor(), 0.5f);
    ExpectRect(RectTransform::PlacementOf(inner).Layout, {{100, 300}, {500, 500}});
}

}  // namespace
