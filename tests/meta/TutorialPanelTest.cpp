/*
 * Drives the tutorial overlay directly, with no lesson running, and checks what ends up on the
 * screen. A test world is built per test with preferences that mark the first lesson as done, one
 * frame runs, and the panel is then reached through the UI manager. Most tests show the overlay,
 * choose a layout and then place a frame, hand, guide line or callout, because what is visible
 * depends on those first two calls. Results are read back in screen pixels, so sizes given in
 * canvas units are multiplied by the canvas scale before they are compared. Presses go through the
 * pointer queue and take effect as frames run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/pfb_TutorialPanel.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace {

// How far the frame may move to put its edges between pixels: half a pixel on each axis.
constexpr float HalfPixel = 0.71f;

// The overlay as the first world builds it, driven directly.
class TutorialPanelTest : public ::testing::Test {
protected:
    static TestWorld::Options Returning() {
        TestWorld::Options options;
        // A player past the first lesson: nothing else drives the panel.
        options.SeedPreferences = [](engine::MemoryPreferenceStore& store) {
            store.SetInt("DoTut01", 1);
        };
        return options;
    }

    // The world is already built as a member when this runs; the one frame puts its first update
    // behind it before a test body touches the panel.
    void SetUp() override { m_World.Frame(); }

    // Looks the panel up afresh on each call and checks no pointer on the way, so it may only be
    // used while the world and its UI manager exist.
    [[nodiscard]] static pfb_TutorialPanel& Panel() {
        return *UIManager::Existing()->pfb_TutorialPanel;
    }
    [[nodiscard]] glm::vec2 ScreenCentre() {
        return glm::vec2(m_World.World().ScreenSize()) * 0.5f;
    }
    [[nodiscard]] static float CanvasScale() {
        // Pixels per canvas unit. SizeDelta and the panel's constants are in canvas units while
        // screen positions and rectangles are in pixels, so a test multiplies by this before
        // mixing them.
        return engine::ui::Canvas::Of(Panel().GetGameObject())->ScaleFactor();
    }
    // Press and release go into separate frames, so the interface sees the pointer held for one
    // update. The second frame has run on return, so the effects of a click can be checked at
    // once.
    void Tap(glm::vec2 at) {
        m_World.World().GetInput().Push({engine::PointerPhase::DOWN, at, 0});
        m_World.Frame();
        m_World.World().GetInput().Push({engine::PointerPhase::UP, at, 0});
        m_World.Frame();
    }

    TestWorld m_World{Returning()};
};

TEST_F(TutorialPanelTest, CreationReadsTheAuthoredFrameAndEffect) {
    // These two stored values are the base that SetFocus scales the effect from. If they differed
    // from the authored frame and effect, the ratios checked in the focus test would be off.
    EXPECT_EQ(Panel().InitSizeDelta, Panel().rectangleFocus->SizeDelta);
    EXPECT_GT(Panel().InitSizeDelta.x, 0.0f);
    EXPECT_FLOAT_EQ(Panel().ScaleFXVal, Panel().FX_Tutorial->transform.LocalScale.x);
}

TEST_F(TutorialPanelTest, LayoutVersionShowsOneLayoutAtMost) {
    struct Case {
        int Version;
        bool Focus;
        bool Hand;
        bool Info;
    };
    // Versions 0 and 4 lie just outside the valid range and must switch all three layouts off.
    // They come last, so a layout left on by version 3 would be caught.
    const Case cases[] = {{1, true, false, false},
                          {2, false, true, false},
                          {3, false, false, true},
                          {0, false, false, false},
                          {4, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.Version));
        Panel().SetLayoutVersion(c.Version);
        EXPECT_EQ(Panel().LayoutForcus->ActiveSelf(), c.Focus);
        EXPECT_EQ(Panel().LayoutMoveHand->ActiveSelf(), c.Hand);
        EXPECT_EQ(Panel().LayoutInfo->ActiveSelf(), c.Info);
    }
}

TEST_F(TutorialPanelTest, FocusPlacesAndSizesTheFrameAndScalesTheEffectWithIt) {
    pfb_TutorialPanel& panel = Panel();
    panel.ActiveNormalPopup(true);
    panel.SetLayoutVersion(1);
    // Read before the first SetFocus, which overwrites the frame's size and the effect's scale.
    // The expected values below must come from the authored ones.
    const glm::vec2 authored = panel.InitSizeDelta;
    const float fx = panel.ScaleFXVal;

    struct Case {
        const char* Name;
        glm::vec2 Position;
        glm::vec2 Size;
        float Scale;
        bool WithPanel;
        glm::vec3 Offset;
    };
    // In the last case the frame becomes 250 * 1.5 = 375 units a side, and its centre lands at the
    // screen centre plus (60 + 10, -80 - 20) = (70, -100). The scale applies to the size alone,
    // not to the position or the offset.
    const Case cases[] = {
        {"centred, authored size", {0.0f, 0.0f}, authored, 1.0f, true, {0.0f, 0.0f, 0.0f}},
        {"off centre, wide", {-120.0f, 200.0f}, {400.0f, 100.0f}, 1.0f, true, {0.0f, 0.0f, 0.0f}},
        {"scaled, shifted, no backdrop",
         {60.0f, -80.0f},
         {250.0f, 250.0f},
         1.5f,
         false,
         {10.0f, -20.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        panel.SetFocus(c.Position, c.Size, c.Scale, c.WithPanel, c.Offset);
        EXPECT_EQ(panel.panel->ActiveSelf(), c.WithPanel);
        EXPECT_TRUE(panel.rectangleFocus->GetGameObject().ActiveSelf());
        const glm::vec2 expectedSize = c.Size * c.Scale;
        EXPECT_FLOAT_EQ(panel.rectangleFocus->SizeDelta.x, expectedSize.x);
        EXPECT_FLOAT_EQ(panel.rectangleFocus->SizeDelta.y, expectedSize.y);
        const glm::vec2 expectedAt =
            ScreenCentre() + c.Position + glm::vec2(c.Offset.x, c.Offset.y);
        // The panel may shift the frame to line its edges up with pixels. Half a pixel on both
        // axes is a distance of about 0.707, just inside the 0.71 allowed.
        EXPECT_LT(glm::distance(panel.rectangleFocus->GetScreenPosition(), expectedAt), HalfPixel);
        const engine::ui::Rect drawn = panel.rectangleFocus->GetScreenRect();
        EXPECT_FLOAT_EQ(drawn.Min.x, std::round(drawn.Min.x)) << "edges between pixels";
        EXPECT_FLOAT_EQ(drawn.Min.y, std::round(drawn.Min.y));
        // Only x and y of the offset move the frame on the screen; z goes straight into the local
        // position, 3 in the last case.
        EXPECT_FLOAT_EQ(panel.rectangleFocus->GetGameObject().transform.LocalPosition.z,
                        c.Offset.z);
        const glm::vec3 scale = panel.FX_Tutorial->transform.LocalScale;
        // The effect follows the frame on each axis separately, so a wide frame stretches it. With
        // 400 by 100 the factors are 400 / authored.x and 100 / authored.y, each times the
        // authored scale.
        EXPECT_FLOAT_EQ(scale.x, fx * c.Size.x / authored.x * c.Scale);
        EXPECT_FLOAT_EQ(scale.y, fx * c.Size.y / authored.y * c.Scale);
        const auto* effect = panel.FX_Tutorial->GetComponent<engine::ui::RectTransform>();
        EXPECT_LT(
            glm::distance(effect->GetScreenPosition(), panel.rectangleFocus->GetScreenPosition()),
            0.01f);
    }
}

TEST_F(TutorialPanelTest, FocusAroundARectangleTakesItsPlaceAndSize) {
    pfb_TutorialPanel& panel = Panel();
    panel.ActiveNormalPopup(true);
    panel.SetLayoutVersion(1);
    // Any rectangle of the interface will do: the guide box, somewhere of its own.
    engine::ui::RectTransform* target =
        panel.GuideTxtZone->GetComponent<engine::ui::RectTransform>();
    target->SizeDelta = {300.0f, 120.0f};
    target->SetScreenPosition(ScreenCentre() + glm::vec2(40.0f, -90.0f));

    // This overload takes place and size from the rectangle. The scale of 2 doubles the size, 300
    // by 120 to 600 by 240, while the offset of (5, 6) is added as it is.
    panel.SetFocus(target, 2.0f, true, {5.0f, 6.0f, 0.0f});
    EXPECT_LT(glm::distance(panel.rectangleFocus->GetScreenPosition(),
                            target->GetScreenPosition() + glm::vec2(5.0f, 6.0f)),
              HalfPixel);
    EXPECT_NEAR(panel.rectangleFocus->SizeDelta.x, 600.0f, 0.01f);
    EXPECT_NEAR(panel.rectangleFocus->SizeDelta.y, 240.0f, 0.01f);
    EXPECT_NEAR(panel.FX_Tutorial->transform.LocalScale.x,
                panel.ScaleFXVal * 300.0f / panel.InitSizeDelta.x * 2.0f, 1e-4f);

    // With no target the call must leave the frame as it was; the 600 from the call before is
    // still there, although a scale of 1 was passed.
    panel.SetFocus(nullptr, 1.0f, false, {0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(panel.rectangleFocus->SizeDelta.x, 600.0f, 0.01f) << "nothing to frame";
}

TEST_F(TutorialPanelTest, OnlyTheLatestCallbackRunsOnAPressOfTheFrame) {
    pfb_TutorialPanel& panel = Panel();
    panel.ActiveNormalPopup(true);
    panel.SetLayoutVersion(1);
    panel.SetFocus({0.0f, 0.0f}, {250.0f, 250.0f}, 1.0f, true, {0.0f, 0.0f, 0.0f});
    std::string ran;
    panel.AddEventCallback([&ran] { ran += "first;"; });
    panel.AddEventCallback([&ran] { ran += "second;"; });

    // The frame is 250 units high, so its edge is 125 units from the centre. A tap 200 pixels
    // below the centre falls on the backdrop.
    Tap(ScreenCentre() + glm::vec2(0.0f, 200.0f));
    EXPECT_EQ(ran, "") << "a tap on the backdrop is not a press";
    Tap(ScreenCentre());
    EXPECT_EQ(ran, "second;");

    // An empty function replaces the last callback like any other, so the press must cope with
    // having nothing to call.
    panel.AddEventCallback({});
    Tap(ScreenCentre());
    EXPECT_EQ(ran, "second;") << "an empty callback leaves the button doing nothing";
}

TEST_F(TutorialPanelTest, GuideTextShowsItsBoxAndTheHandHidesIt) {
    pfb_TutorialPanel& panel = Panel();
    panel.ActiveNormalPopup(true);
    // The guide box is shared by the frame layout and the hand layout, so the same sequence has to
    // hold in both.
    for (const int layout : {1, 2}) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        panel.SetLayoutVersion(layout);
        panel.SetGuideText("DRAG TO MERGE!");
        EXPECT_TRUE(panel.GuideTxtZone->ActiveInHierarchy());
        EXPECT_EQ(panel.GuideTxt->GetText(), "DRAG TO MERGE!");

        panel.SetFocusDrag({100.0f, 700.0f, 0.0f}, {400.0f, 300.0f, 0.0f});
        EXPECT_FALSE(panel.GuideTxtZone->ActiveSelf());
        // Shows the box again first. The drag above has already hidden it, so without this line
        // the check of the empty text would pass even if the text were ignored.
        panel.SetGuideText("Back again");
        panel.SetGuideText("");
        EXPECT_FALSE(panel.GuideTxtZone->ActiveSelf()) << "an empty line hides the box";
    }
}

TEST_F(TutorialPanelTest, AGuideLineTooLongForItsBoxIsShrunkUntilItFits) {
    pfb_TutorialPanel& panel = Panel();
    panel.ActiveNormalPopup(true);
    // The width the line has to fit in, in canvas units like PreferredSize, so no canvas scale is
    // needed.
    const float room =
        panel.GuideTxt->GetGameObject().GetComponent<engine::ui::RectTransform>()->SizeDelta.x;
    // The authored size, read before any line is set.
    panel.SetGuideText("Tap");
    const int authored = panel.GuideTxt->FontSize;

    struct Case {
        const char* Name;
        std::string Line;
        bool Shrinks;
    };
    // The order matters: the last line follows the one of sixty letters, so it only gets its size
    // back if fitting starts from the authored size and not from the shrunken one.
    const Case cases[] = {
        {"a short line keeps the authored size", "Tap", false},
        {"a long line is shrunk", std::string(60, 'W'), true},
        {"a short line after it grows back", "Tap the well", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        panel.SetGuideText(c.Line);
        EXPECT_EQ(panel.GuideTxt->GetText(), c.Line);
        EXPECT_EQ(panel.GuideTxt->FontSize < authored, c.Shrinks);
        // Shrinking has a floor. The long line must meet both limits at once: no smaller than
        // MinFontSize, and still no wider than the box.
        EXPECT_GE(panel.GuideTxt->FontSize, pfb_TutorialPanel::MinFontSize);
        EXPECT_LE(panel.GuideTxt->PreferredSize().x, room);
    }
}

TEST_F(TutorialPanelTest, TheGuideBoxSitsJustUnderWhatItIsPlacedBelow) {
    pfb_TutorialPanel& panel = Panel();
    panel.ActiveNormalPopup(true);
    panel.SetGuideText("Tap the well to summon slimes");
    const auto* zone = panel.GuideTxtZone->GetComponent<engine::ui::RectTransform>();
    const float gap = pfb_TutorialPanel::GuideGap * CanvasScale();
    // Taken after the text is set and before the box is moved, so the checks in the loop can tell
    // a move from a resize.
    const glm::vec2 size = zone->GetScreenRect().Size();

    // Includes the top edge of the screen and a fractional edge. With 182.5 the box must start at
    // 182.5 + gap to within 0.01, so it is not rounded to a whole pixel as the focus frame is.
    for (const float bottom : {0.0f, 182.5f, 400.0f}) {
        SCOPED_TRACE("under a rectangle ending at " + std::to_string(bottom));
        panel.PlaceGuideTextBelow({{30.0f, bottom - 80.0f}, {510.0f, bottom}});
        const engine::ui::Rect placed = zone->GetScreenRect();
        EXPECT_NEAR(placed.Min.y, bottom + gap, 0.01f);
        EXPECT_NEAR(placed.Center().x, ScreenCentre().x, 0.01f);
        EXPECT_NEAR(placed.Size().x, size.x, 0.01f) << "moved, not resized";
        EXPECT_NEAR(placed.Size().y, size.y, 0.01f);
    }
}

TEST_F(TutorialPanelTest, ACalloutRingsItsTargetAndShowsItsLineAboveTheRing) {
    pfb_TutorialPanel& panel = Panel();
    panel.ActiveNormalPopup(true);
    panel.SetLayoutVersion(3);
    // The ring is larger than its target by this many pixels on each side, so a target starting at
    // (170, 640) gets a ring starting at (170 - margin, 640 - margin).
    const float margin = pfb_TutorialPanel::CalloutRingMargin * CanvasScale();

    struct Case {
        const char* Name;
        std::size_t Index;
        engine::ui::Rect Target;
        std::string Line;
    };
    const Case cases[] = {
        {"a small square", 0, {{170.0f, 640.0f}, {240.0f, 700.0f}}, "The bin"},
        {"a wide bar", 1, {{95.0f, 825.0f}, {445.0f, 900.0f}}, "The meter\nsecond row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        panel.SetCallout(c.Index, c.Target, c.Line);
        const pfb_TutorialPanel::Callout& callout = panel.InfoCallouts[c.Index];
        const engine::ui::Rect ring = callout.Ring->GetScreenRect();
        EXPECT_LT(glm::distance(ring.Min, c.Target.Min - glm::vec2(margin)), 0.01f);
        EXPECT_LT(glm::distance(ring.Max, c.Target.Max + glm::vec2(margin)), 0.01f);
        const engine::ui::Rect box = callout.Zone->GetScreenRect();
        // Screen y grows downwards, so the box is above the ring when its largest y is less than
        // the ring's smallest.
        EXPECT_LT(box.Max.y, ring.Min.y) << "above the ring";
        EXPECT_NEAR(box.Center().x, ScreenCentre().x, 0.01f);
        EXPECT_EQ(callout.Txt->GetText(), c.Line);
    }
    EXPECT_EQ(panel.InfoCallouts[0].Txt->GetText(), "The bin") << "each callout keeps its own";

    const engine::ui::Rect before = panel.InfoCallouts[1].Ring->GetScreenRect();
    // Index 2 is one past the last callout. The call has to be ignored without writing beyond the
    // list or changing a neighbour.
    panel.SetCallout(2, {{0.0f, 0.0f}, {10.0f, 10.0f}}, "none");
    EXPECT_EQ(panel.InfoCallouts[1].Ring->GetScreenRect(), before) << "no third callout";
}

TEST_F(TutorialPanelTest, ATapAnywhereOnTheInfoLayoutRunsTheLatestCallback) {
    pfb_TutorialPanel& panel = Panel();
    panel.ActiveNormalPopup(true);
    panel.SetLayoutVersion(3);
    std::string ran;
    panel.AddEventCallback([&ran] { ran += "first;"; });
    // This callback replaces itself while it is being run, so the button must keep the running
    // function alive until it returns. The replacement counts from the next press: the first tap
    // gives "second;" alone.
    panel.AddEventCallback([&ran, &panel] {
        ran += "second;";
        // A step that hands the button the next step's action while it runs.
        panel.AddEventCallback([&ran] { ran += "third;"; });
    });

    const glm::vec2 screen(m_World.World().ScreenSize());
    // The two taps are near opposite sides of the screen, which shows that the whole layout takes
    // the press and not just a button in the middle.
    Tap({screen.x * 0.1f, screen.y * 0.3f});
    EXPECT_EQ(ran, "second;");
    Tap({screen.x * 0.9f, screen.y * 0.95f});
    EXPECT_EQ(ran, "second;third;");

    // No callback is added after the switch, so the third run shows that both layouts share one
    // stored action.
    panel.SetLayoutVersion(1);
    panel.SetFocus({0.0f, 0.0f}, {250.0f, 250.0f}, 1.0f, true, {0.0f, 0.0f, 0.0f});
    Tap(ScreenCentre());
    EXPECT_EQ(ran, "second;third;third;") << "the frame's button runs the same action";
}

TEST_F(TutorialPanelTest, HandStartsOneWidthRightOfTheFirstPointAndStopsWhenHidden) {
    pfb_TutorialPanel& panel = Panel();
    panel.ActiveNormalPopup(true);
    panel.SetLayoutVersion(2);
    // The hand is drawn one of its own widths to the right of the point it shows. SizeDelta is in
    // canvas units, hence the scale.
    const glm::vec2 shift{panel.HandTut->SizeDelta.x * CanvasScale(), 0.0f};
    const glm::vec2 from{100.0f, 700.0f};
    const glm::vec2 to{400.0f, 300.0f};

    panel.SetFocusDrag({from, 9.0f}, {to, 9.0f});
    EXPECT_LT(glm::distance(panel.HandTut->GetScreenPosition(), from + shift), 0.01f);
    m_World.Advance(0.7f);
    const glm::vec2 moving = panel.HandTut->GetScreenPosition();
    // The points are 300 and 400 pixels apart on the two axes, 500 in a straight line, so 50 asks
    // for a tenth of the way.
    EXPECT_GT(glm::distance(moving, from + shift), 50.0f) << "the hand is on its way";

    panel.ActiveNormalPopup(false);
    m_World.Advance(1.0f);
    // An exact comparison is right here: once the movement has stopped, nothing may write the
    // position again during the second that passes.
    EXPECT_EQ(panel.HandTut->GetScreenPosition(), moving) << "hiding stopped the hand";
}

TEST_F(TutorialPanelTest, ANewDragReplacesTheRunningHandLoop) {
    pfb_TutorialPanel& panel = Panel();
    panel.ActiveNormalPopup(true);
    panel.SetLayoutVersion(2);
    const glm::vec2 shift{panel.HandTut->SizeDelta.x * CanvasScale(), 0.0f};
    panel.SetFocusDrag({100.0f, 700.0f, 0.0f}, {400.0f, 300.0f, 0.0f});
    m_World.Advance(0.5f);

    // A loop left running would move the hand along the old path while the new loop pauses.
    const glm::vec2 still{250.0f, 500.0f};
    // Start and end are the same point, so the new loop keeps the hand still and any movement has
    // to come from the old one.
    panel.SetFocusDrag({still, 0.0f}, {still, 0.0f});
    // With the 1.4 second move and 0.5 second pause timed in TutorialTest.cpp, the new loop is
    // then 1.7 seconds in and pausing. The old one would be 2.2 seconds in, 0.3 into its second
    // run and moving the hand.
    m_World.Advance(pfb_TutorialPanel::HandMoveSeconds + 0.3f);
    EXPECT_LT(glm::distance(panel.HandTut->GetScreenPosition(), still + shift), 0.01f);
}

}  // namespace
