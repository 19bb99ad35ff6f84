/*
 * Drives an on-screen button with simulated touches and checks its clicks, its pressed and
 * disabled looks, and how canvas groups and overlapping screens change who gets a touch. Push
 * queues a pointer phase, Frame then processes what is queued and draws, and the recorded device
 * calls show the resulting colour and size. A listener added in each fixture's constructor counts
 * clicks, so tests that loop over cases set the counters back to zero between rows. Two fixtures
 * share this pattern: one with a plain tinted image, one with sprites from a small atlas built on
 * the spot.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "engine/Atlas.h"
#include "engine/AtlasBuilder.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {

using engine::PointerPhase;
using engine::ui::Button;

class ButtonTest : public uitest::InterfaceTest {
protected:
    // The pivot sits in the centre and the anchored position is moved to match, so the rect still
    // covers x 100 to 300 and y 100 to 200 while the pressed look shrinks it evenly around (200,
    // 150).
    ButtonTest() {
        engine::GameObject& object = MakeRect(screen, "button", {100, 100}, {200, 100});
        object.GetComponent<engine::ui::RectTransform>()->Pivot = {0.5f, 0.5f};
        object.GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({200, 150});
        image = &object.AddComponent<engine::ui::Image>();
        image->Color = {0.5f, 1.0f, 1.0f, 1.0f};
        button = &object.AddComponent<Button>();
        button->OnClick.AddListener([this] { ++clicks; });
    }

    // The button's drawn colour and size, as the last frame showed it.
    [[nodiscard]] glm::vec4 DrawnColor() { return Device().Calls.at(0).Vertices.at(0).Color; }
    // Vertices 0 and 2 are opposite corners of the quad, so their difference is its width and
    // height. A frame must have been drawn first: at() throws when there is no draw call.
    [[nodiscard]] glm::vec2 DrawnSize() {
        const auto& v = Device().Calls.at(0).Vertices;
        return v.at(2).Position - v.at(0).Position;
    }

    // The centre of the button, which stays inside whatever the feedback scale is.
    static constexpr glm::vec2 kInside{200, 150};
    static constexpr glm::vec2 kOutside{600, 900};

    // Initialised before the constructor body runs, which already needs the screen as the button's
    // parent.
    engine::GameObject& screen = MakeScreen("screen");
    engine::ui::Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, TapInsideClicksOnce) {
    Tap(kInside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickFiresOnlyWhenPointerComesUpInside) {
    struct Case {
        const char* Name;
        glm::vec2 Down;
        glm::vec2 Up;
        int Clicks;
    };
    // The last row guards the hit area. Pressed, the button is drawn 190 by 95, so its corner
    // moves from (100, 100) to (105, 102.5) and the point (101, 101) is no longer on the drawn
    // quad. The click must still count, because the release is tested against the unshrunk rect.
    const Case cases[] = {
        {"down and up inside", kInside, {110, 110}, 1},
        {"down inside, up outside", kInside, kOutside, 0},
        {"down outside, up inside", kOutside, kInside, 0},
        {"up near the edge while shrunk", kInside, {101, 101}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        clicks = 0;
        Push(PointerPhase::DOWN, c.Down);
        Frame();
        EXPECT_EQ(clicks, 0);  // nothing on the way down
        // The move and the release arrive in the same frame, so the outcome must follow from where
        // the pointer comes up, without a frame drawn in between.
        Push(PointerPhase::MOVE, c.Up);
        Push(PointerPhase::UP, c.Up);
        Frame();
        EXPECT_EQ(clicks, c.Clicks);
    }
}

TEST_F(ButtonTest, HeldButtonDarkensAndShrinksUntilReleased) {
    Frame();
    const glm::vec4 normalColor = DrawnColor();
    EXPECT_EQ(DrawnSize(), glm::vec2(200, 100));

    Push(PointerPhase::DOWN, kInside);
    Frame();
    EXPECT_TRUE(button->IsPressed());
    // Red is darkened to 0.78 of its normal value while alpha stays, so a held button doesn't turn
    // translucent. The size goes to 95 percent: 200 becomes 190 and 100 becomes 95.
    EXPECT_NEAR(DrawnColor().r, normalColor.r * 0.78f, 1e-5f);
    EXPECT_NEAR(DrawnColor().a, normalColor.a, 1e-5f);
    EXPECT_NEAR(DrawnSize().x, 190.0f, 1e-3f);
    EXPECT_NEAR(DrawnSize().y, 95.0f, 1e-3f);

    // Dragged off, the button looks normal; back on, pressed again.
    Push(PointerPhase::MOVE, kOutside);
    Frame();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(DrawnColor(), normalColor);
    Push(PointerPhase::MOVE, kInside);
    Frame();
    EXPECT_TRUE(button->IsPressed());

    Push(PointerPhase::UP, kInside);
    Frame();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(DrawnColor(), normalColor);
    EXPECT_EQ(DrawnSize(), glm::vec2(200, 100));
    EXPECT_EQ(image->Color, glm::vec4(0.5f, 1.0f, 1.0f, 1.0f));  // the authored colour is kept
}

TEST_F(ButtonTest, NonInteractableButtonIgnoresTouchesButStillDraws) {
    struct Case {
        const char* Name;
        bool OwnFlag;
        bool GroupFlag;
    };
    const Case cases[] = {
        {"own flag off", false, true},
        {"screen not interactable", true, false},
    };
    // The group sits on the screen, the button's parent, so the second row shows that a button
    // whose own flag is on is still blocked from above.
    auto& group = screen.AddComponent<engine::ui::CanvasGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        button->Interactable = c.OwnFlag;
        group.Interactable = c.GroupFlag;
        EXPECT_FALSE(button->IsInteractable());
        Push(PointerPhase::DOWN, kInside);
        Frame();
        EXPECT_FALSE(button->IsPressed());
        EXPECT_EQ(DrawnSize(), glm::vec2(200, 100));
        // Releasing the pointer here also keeps the first row's touch from being still down when
        // the second row starts.
        Push(PointerPhase::UP, kInside);
        Frame();
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(Device().Calls.size(), 1u);  // still drawn
    }
}

TEST_F(ButtonTest, ButtonMadeNonInteractableWhileHeldDoesNotClick) {
    Push(PointerPhase::DOWN, kInside);
    Frame();
    // The flag is assigned directly while the press is under way, with no frame before the
    // release, so a press that began validly must still be refused at the moment of the release.
    button->Interactable = false;
    Push(PointerPhase::UP, kInside);
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonTest, DisablingAHeldButtonRestoresItsLook) {
    Push(PointerPhase::DOWN, kInside);
    Frame();
    ASSERT_TRUE(button->IsPressed());
    // No frame follows before the checks: deactivation itself has to end the press and put tint
    // and scale back to 1, since an inactive object can't count on a later frame to do it.
    button->GetGameObject().SetActive(false);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(image->GetStateTint(), glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(
        button->GetGameObject().GetComponent<engine::ui::RectTransform>()->GetFeedbackScale(),
        1.0f);
    button->GetGameObject().SetActive(true);
    Push(PointerPhase::UP, kInside);
    Frame();
    EXPECT_EQ(clicks, 0);  // the press ended with the deactivation
}

TEST_F(ButtonTest, TouchOnTheButtonLabelClicksTheButton) {
    // The label is centred in the button (50 + 100 + 50 = 200 wide, 25 + 50 + 25 = 100 high), so
    // the tap lands on the label's image. The label has no Button of its own, and the click has to
    // reach its parent.
    engine::GameObject& label = MakeRect(button->GetGameObject(), "label", {50, 25}, {100, 50});
    label.AddComponent<engine::ui::Image>();
    Tap({200, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ListenersRunInOrderAndCanBeRemoved) {
    std::vector<int> order;
    const auto first = button->OnClick.AddListener([&order] { order.push_back(1); });
    // Removes the first listener while the click is still being delivered. The first tap therefore
    // records 1 and 2, the second only 2, and the list must survive being changed during its own
    // call.
    button->OnClick.AddListener([&order, this, first] {
        order.push_back(2);
        button->OnClick.RemoveListener(first);
    });
    Tap(kInside);
    Tap(kInside);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(clicks, 2);
    // This also drops the counter added by the fixture, which is why the count stays at 2 after a
    // third tap.
    button->OnClick.RemoveAllListeners();
    Tap(kInside);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ClickThatHidesTheScreenLetsTheNextTouchThrough) {
    auto& group = screen.AddComponent<engine::ui::CanvasGroup>();
    button->OnClick.AddListener([&group] {
        group.Alpha = 0.0f;
        group.BlocksRaycasts = false;
    });
    // A lower screen with its own button under the same point.
    engine::GameObject& lower = MakeScreen("lower", -1);
    engine::GameObject& under = MakeRect(lower, "under", {0, 0}, {1080, 1920});
    under.AddComponent<engine::ui::Image>();
    int lowerClicks = 0;
    under.AddComponent<Button>().OnClick.AddListener([&lowerClicks] { ++lowerClicks; });

    // Both taps are queued before a single frame. The first hides the upper screen from its
    // listener, so the second must look for its target afresh instead of using what was hit at the
    // start of the frame.
    Push(PointerPhase::DOWN, kInside);
    Push(PointerPhase::UP, kInside);
    Push(PointerPhase::DOWN, kInside);
    Push(PointerPhase::UP, kInside);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lowerClicks, 1);
}

TEST_F(ButtonTest, PopupIgnoringParentGroupsWorksOverARestingScreenAndHidesWithAHiddenOne) {
    struct Case {
        const char* Name;
        engine::ui::GroupState Screen;
        bool PopupInteractable;
        int PopupClicks;
        int LowerClicks;
    };
    // Ignoring parent groups lifts the popup over a screen that is merely not interactable, but
    // not over a hidden one, where the touch falls through to the lower screen. In the last row
    // the popup's own group refuses the click yet still blocks the touch, so nobody gets it.
    const Case cases[] = {
        {"screen resting", {1.0f, true, false}, true, 1, 0},
        {"screen hidden", {0.0f, false, false}, true, 0, 1},
        {"popup resting on its own", {1.0f, true, true}, false, 0, 0},
    };
    auto& screenGroup = screen.AddComponent<engine::ui::CanvasGroup>();
    // Over the screen's button, a popup with its own button at the same point.
    engine::GameObject& popup = MakeRect(screen, "popup", {0, 0}, {1080, 1920});
    auto& popupGroup = popup.AddComponent<engine::ui::CanvasGroup>();
    popupGroup.IgnoreParentGroups = true;
    engine::GameObject& popupButton = MakeRect(popup, "popupButton", {100, 100}, {200, 100});
    popupButton.AddComponent<engine::ui::Image>();
    int popupClicks = 0;
    popupButton.AddComponent<Button>().OnClick.AddListener([&popupClicks] { ++popupClicks; });
    // A lower screen with a button under the same point.
    engine::GameObject& lower = MakeScreen("lower", -1);
    engine::GameObject& under = MakeRect(lower, "under", {0, 0}, {1080, 1920});
    under.AddComponent<engine::ui::Image>();
    int lowerClicks = 0;
    under.AddComponent<Button>().OnClick.AddListener([&lowerClicks] { ++lowerClicks; });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row sets the full state of both groups, so no row depends on what the previous one
        // left behind.
        screenGroup.Alpha = c.Screen.Alpha;
        screenGroup.BlocksRaycasts = c.Screen.BlocksRaycasts;
        screenGroup.Interactable = c.Screen.Interactable;
        popupGroup.Interactable = c.PopupInteractable;
        popupClicks = 0;
        lowerClicks = 0;
        clicks = 0;

        Tap(kInside);

        EXPECT_EQ(popupClicks, c.PopupClicks);
        EXPECT_EQ(lowerClicks, c.LowerClicks);
        EXPECT_EQ(clicks, 0) << "the screen's own button is covered by the popup";
    }
}

}  // namespace

namespace {

using engine::PointerPhase;
using engine::ui::Button;

// A button whose face is an image of the "Green" sprite, with "Grey" ready as its disabled face.
class ButtonDisabledLookTest : public uitest::InterfaceTest {
protected:
    // The face gets a colour other than white, so a test can tell a tint laid over the authored
    // colour from one that overwrites it.
    ButtonDisabledLookTest() {
        engine::AtlasBuilder builder;
        builder.Add("Green", engine::Image(8, 8, {0, 200, 0, 255}));
        builder.Add("Grey", engine::Image(8, 8, {128, 128, 128, 255}));
        atlas = builder.Build("Interface");
        engine::GameObject& object = MakeRect(screen, "button", {100, 100}, {200, 100});
        face = &object.AddComponent<engine::ui::Image>();
        face->SetSprite(atlas->Find("Green"));
        face->Color = {1.0f, 0.5f, 1.0f, 1.0f};
        button = &object.AddComponent<Button>();
        button->OnClick.AddListener([this] { ++clicks; });
    }

    [[nodiscard]] glm::vec4 DrawnColor() { return Device().Calls.at(0).Vertices.at(0).Color; }

    std::unique_ptr<engine::Atlas> atlas;
    engine::GameObject& screen = MakeScreen("screen");
    engine::ui::Image* face = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonDisabledLookTest, OwnFlagOffShowsTheDisabledLookAndOnTakesItOff) {
    struct Case {
        const char* Name;
        bool WithDisabledSprite;
        void (*SetFlag)(Button&, bool);
    };
    // Each look is reached both through the setter and by assigning the flag, and the two must end
    // the same. The lambdas capture nothing, which lets them convert to the plain function pointer
    // in Case.
    const Case cases[] = {
        {"SetInteractable, tint only", false, [](Button& b, bool on) { b.SetInteractable(on); }},
        {"assigned flag, tint only", false, [](Button& b, bool on) { b.Interactable = on; }},
        {"SetInteractable, grey face", true, [](Button& b, bool on) { b.SetInteractable(on); }},
        {"assigned flag, grey face", true, [](Button& b, bool on) { b.Interactable = on; }},
    };
    Frame();
    const glm::vec4 normal = DrawnColor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Passing null clears the disabled sprite, and the face then keeps "Green" and shows the
        // disabled state by tint alone.
        button->SetDisabledSprite(c.WithDisabledSprite ? atlas->Find("Grey") : nullptr);

        c.SetFlag(*button, false);
        Frame();
        EXPECT_FALSE(button->Interactable);
        EXPECT_TRUE(button->IsShowingDisabled());
        EXPECT_EQ(DrawnColor(), normal * button->DisabledTint);
        EXPECT_EQ(face->GetSprite()->GetName(), c.WithDisabledSprite ? "Grey" : "Green");
        Tap({200, 150});
        EXPECT_EQ(clicks, 0);

        c.SetFlag(*button, true);
        Frame();
        EXPECT_TRUE(button->Interactable);
        EXPECT_FALSE(button->IsShowingDisabled());
        EXPECT_EQ(DrawnColor(), normal);
        EXPECT_EQ(face->GetSprite()->GetName(), "Green");
        EXPECT_EQ(face->Color, glm::vec4(1.0f, 0.5f, 1.0f, 1.0f)) << "the authored colour stays";
        Tap({200, 150});
        EXPECT_EQ(clicks, 1);
        clicks = 0;
    }
}

TEST_F(ButtonDisabledLookTest, ARestingGroupChangesNoLook) {
    Frame();
    const glm::vec4 normal = DrawnColor();
    // A group makes the button refuse touches without making it look disabled: the look follows
    // the button's own flag, so a resting screen doesn't grey out its buttons.
    screen.AddComponent<engine::ui::CanvasGroup>().Interactable = false;
    Frame();
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_FALSE(button->IsShowingDisabled());
    EXPECT_EQ(DrawnColor(), normal);
}

TEST_F(ButtonDisabledLookTest, DisablingAHeldButtonShowsTheDisabledLookNotThePressedOne) {
    Frame();
    const glm::vec4 normal = DrawnColor();
    Push(PointerPhase::DOWN, {200, 150});
    Frame();
    ASSERT_TRUE(button->IsPressed());
    // The setter ends the press at once, before any frame. The next frame must show the normal
    // colour times the disabled tint, with no pressed darkening left in it.
    button->SetInteractable(false);
    EXPECT_FALSE(button->IsPressed());
    Frame();
    EXPECT_EQ(DrawnColor(), normal * button->DisabledTint);
    Push(PointerPhase::UP, {200, 150});
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonDisabledLookTest, ANewTargetGraphicTakesTheLookOverFromTheOldOne) {
    button->SetInteractable(false);
    engine::GameObject& label = MakeRect(button->GetGameObject(), "label", {0, 0}, {100, 50});
    auto& caption = label.AddComponent<engine::ui::Image>();
    // The handover happens inside the call, with no frame in between: the old face goes back to a
    // neutral tint of 1 and the new graphic takes the disabled tint. Otherwise the old face would
    // stay tinted with nothing left to reset it.
    button->SetTargetGraphic(&caption);
    EXPECT_EQ(face->GetStateTint(), glm::vec4(1.0f));
    EXPECT_EQ(caption.GetStateTint(), button->DisabledTint);
}

}  // namespace
