#include <gtest/gtest.h>

#include <cmath>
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

    void SetUp() override { m_World.Frame(); }

    [[nodiscard]] static pfb_TutorialPanel& Panel() {
        return *UIManager::Existing()->pfb_TutorialPanel;
    }
    [[nodiscard]] glm::vec2 ScreenCentre() {
        return glm::vec2(m_World.World().ScreenSize()) * 0.5f;
    }
    [[nodiscard]] static float CanvasScale() {
        return engine::ui::Canvas::Of(Panel().GetGameObject())->ScaleFactor();
    }
    void Tap(glm::vec2 at) {
        m_World.World().GetInput().Push({engine::PointerPhase::DOWN, at, 0});
        m_World.Frame();
        m_World.World().GetInput().Push({engine::PointerPhase::UP, at, 0});
        m_World.Frame();
    }

    TestWorld m_World{Returning()};
};

TEST_F(TutorialPanelTest, CreationReadsTheAuthoredFrameAndEffect) {
    EXPECT_EQ(Panel().InitSizeDelta, Panel().rectangleFocus->SizeDelta);
    EXPECT_GT(Panel().InitSizeDelta.x, 0.0f);
    EXPECT_FLOAT_EQ(Panel().ScaleFXVal, Panel().FX_Tutorial->transform.LocalScale.x);
}

TEST_F(TutorialPanelTest, LayoutVersionShowsOneLayoutAtMost) {
    struct Case {
        int Version;
        bool Focus;
        bool Hand;
    };
    const Case cases[] = {{1, true, false}, {2, false, true}, {0, false, false}, {3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.Version));
        Panel().SetLayoutVersion(c.Version);
        EXPECT_EQ(Panel().LayoutForcus->ActiveSelf(), c.Focus);
        EXPECT_EQ(Panel().LayoutMoveHand->ActiveSelf(), c.Hand);
    }
}

TEST_F(TutorialPanelTest, FocusPlacesAndSizesTheFrameAndScalesTheEffectWithIt) {
    pfb_TutorialPanel& panel = Panel();
    panel.ActiveNormalPopup(true);
    panel.SetLayoutVersion(1);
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
        EXPECT_LT(glm::distance(panel.rectangleFocus->GetScreenPosition(), expectedAt), HalfPixel);
        const engine::ui::Rect drawn = panel.rectangleFocus->GetScreenRect();
        EXPECT_FLOAT_EQ(drawn.Min.x, std::round(drawn.Min.x)) << "edges between pixels";
        EXPECT_FLOAT_EQ(drawn.Min.y, std::round(drawn.Min.y));
        EXPECT_FLOAT_EQ(panel.rectangleFocus->GetGameObject().transform.LocalPosition.z,
                        c.Offset.z);
        const glm::vec3 scale = panel.FX_Tutorial->transform.LocalScale;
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

    panel.SetFocus(target, 2.0f, true, {5.0f, 6.0f, 0.0f});
    EXPECT_LT(glm::distance(panel.rectangleFocus->GetScreenPosition(),
                            target->GetScreenPosition() + glm::vec2(5.0f, 6.0f)),
              HalfPixel);
    EXPECT_NEAR(panel.rectangleFocus->SizeDelta.x, 600.0f, 0.01f);
    EXPECT_NEAR(panel.rectangleFocus->SizeDelta.y, 240.0f, 0.01f);
    EXPECT_NEAR(panel.FX_Tutorial->transform.LocalScale.x,
                panel.ScaleFXVal * 300.0f / panel.InitSizeDelta.x * 2.0f, 1e-4f);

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

    Tap(ScreenCentre() + glm::vec2(0.0f, 200.0f));
    EXPECT_EQ(ran, "") << "a tap on the backdrop is not a press";
    Tap(ScreenCentre());
    EXPECT_EQ(ran, "second;");

    panel.AddEventCallback({});
    Tap(ScreenCentre());
    EXPECT_EQ(ran, "second;") << "an empty callback leaves the button doing nothing";
}

TEST_F(TutorialPanelTest, GuideTextShowsItsBoxAndTheHandHidesIt) {
    pfb_TutorialPanel& panel = Panel();
    panel.ActiveNormalPopup(true);
    panel.SetLayoutVersion(2);
    panel.SetGuideText("DRAG TO MERGE!");
    EXPECT_TRUE(panel.GuideTxtZone->ActiveSelf());
    EXPECT_EQ(panel.GuideTxt->GetText(), "DRAG TO MERGE!");

    panel.SetFocusDrag({100.0f, 700.0f, 0.0f}, {400.0f, 300.0f, 0.0f});
    EXPECT_FALSE(panel.GuideTxtZone->ActiveSelf());
}

TEST_F(TutorialPanelTest, HandStartsOneWidthRightOfTheFirstPointAndStopsWhenHidden) {
    pfb_TutorialPanel& panel = Panel();
    panel.ActiveNormalPopup(true);
    panel.SetLayoutVersion(2);
    const glm::vec2 shift{panel.HandTut->SizeDelta.x * CanvasScale(), 0.0f};
    const glm::vec2 from{100.0f, 700.0f};
    const glm::vec2 to{400.0f, 300.0f};

    panel.SetFocusDrag({from, 9.0f}, {to, 9.0f});
    EXPECT_LT(glm::distance(panel.HandTut->GetScreenPosition(), from + shift), 0.01f);
    m_World.Advance(0.7f);
    const glm::vec2 moving = panel.HandTut->GetScreenPosition();
    EXPECT_GT(glm::distance(moving, from + shift), 50.0f) << "the hand is on its way";

    panel.ActiveNormalPopup(false);
    m_World.Advance(1.0f);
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
    panel.SetFocusDrag({still, 0.0f}, {still, 0.0f});
    m_World.Advance(pfb_TutorialPanel::HandMoveSeconds + 0.3f);
    EXPECT_LT(glm::distance(panel.HandTut->GetScreenPosition(), still + shift), 0.01f);
}

}  // namespace
