/*
 * Tests how CanvasGroup::EffectiveOf combines the groups on an object and its ancestors into one
 * GroupState. A table of outer and inner settings is run over a three-level chain first, then
 * IgnoreParentGroups is followed through a deeper tree, and last a disabled group is checked.
 * Fields are set directly on the components and the state is read straight afterwards, with no
 * frame in between, so the result has to be worked out from the current values at the time of the
 * call.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using engine::ui::CanvasGroup;
using engine::ui::GroupState;

class CanvasGroupTest : public uitest::InterfaceTest {};

TEST_F(CanvasGroupTest, NestedGroupsMultiplyAlphaAndAndTheirFlags) {
    struct Case {
        const char* Name;
        // The values stand for alpha, blocks raycasts, interactable and, where a fourth is given,
        // ignore parent groups.
        GroupState Outer;
        GroupState Inner;
        GroupState Expected;
    };
    const Case cases[] = {
        {"defaults", {1.0f, true, true}, {1.0f, true, true}, {1.0f, true, true}},
        {"alphas multiply", {0.5f, true, true}, {0.5f, true, true}, {0.25f, true, true}},
        {"outer hidden", {0.0f, false, true}, {1.0f, true, true}, {0.0f, false, true}},
        {"inner stops blocking", {1.0f, true, true}, {1.0f, false, true}, {1.0f, false, true}},
        {"outer not interactable", {1.0f, true, false}, {1.0f, true, true}, {1.0f, true, false}},
        {"inner cannot undo outer", {0.8f, false, false}, {1.0f, true, true}, {0.8f, false, false}},
        {"alpha clamped", {2.0f, true, true}, {-1.0f, true, true}, {0.0f, true, true}},
        // An inner group that ignores its parents: only Interactable stands on its own.
        {"ignoring a resting outer",
         {1.0f, true, false},
         {1.0f, true, true, true},
         {1.0f, true, true}},
        {"ignoring keeps its own rest",
         {1.0f, true, true},
         {1.0f, true, false, true},
         {1.0f, true, false}},
        {"ignoring still hides with the outer",
         {0.0f, false, false},
         {1.0f, true, true, true},
         {0.0f, false, true}},
        {"ignoring still fades with the outer",
         {0.5f, true, true},
         {0.5f, true, true, true},
         {0.25f, true, true}},
    };
    // Alphas multiply, so 0.5 under 0.5 gives 0.25. The clamped row ends at 0 whether the factors
    // are clamped first (1 x 0) or the product is (-2 raised to 0).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::GameObject& outer = MakeScreen("outer");
        engine::GameObject& inner = world.CreateObject("inner", &outer);
        // The leaf has no group of its own, so whatever it reports comes from its ancestors.
        engine::GameObject& leaf = world.CreateObject("leaf", &inner);
        auto& outerGroup = outer.AddComponent<CanvasGroup>();
        outerGroup.Alpha = c.Outer.Alpha;
        outerGroup.BlocksRaycasts = c.Outer.BlocksRaycasts;
        outerGroup.Interactable = c.Outer.Interactable;
        auto& innerGroup = inner.AddComponent<CanvasGroup>();
        innerGroup.Alpha = c.Inner.Alpha;
        innerGroup.BlocksRaycasts = c.Inner.BlocksRaycasts;
        innerGroup.Interactable = c.Inner.Interactable;
        // The flag is copied for the inner group alone; a fourth value in a row's Outer state
        // would have no effect.
        innerGroup.IgnoreParentGroups = c.Inner.IgnoreParentGroups;

        const GroupState state = CanvasGroup::EffectiveOf(leaf);
        EXPECT_NEAR(state.Alpha, c.Expected.Alpha, 1e-6f);
        EXPECT_EQ(state.BlocksRaycasts, c.Expected.BlocksRaycasts);
        EXPECT_EQ(state.Interactable, c.Expected.Interactable);
        world.Destroy(outer);
    }
}

TEST_F(CanvasGroupTest, GroupIgnoringItsParentsHandsItsInteractableDownAndNotUp) {
    // screen (resting) > popup (ignores parents) > panel (its own group) > button
    engine::GameObject& screen = MakeScreen("screen");
    engine::GameObject& popup = world.CreateObject("popup", &screen);
    engine::GameObject& panel = world.CreateObject("panel", &popup);
    engine::GameObject& button = world.CreateObject("button", &panel);
    engine::GameObject& bar = world.CreateObject("bar", &screen);
    screen.AddComponent<CanvasGroup>().Interactable = false;
    popup.AddComponent<CanvasGroup>().IgnoreParentGroups = true;
    auto& panelGroup = panel.AddComponent<CanvasGroup>();

    // The walk up from the button takes in panel and popup, both interactable, and the popup's
    // flag keeps the screen's false out. The bar hangs directly from the screen and gets no such
    // shelter.
    EXPECT_TRUE(CanvasGroup::EffectiveOf(button).Interactable);
    EXPECT_FALSE(CanvasGroup::EffectiveOf(bar).Interactable) << "the screen's own part rests";
    panelGroup.Interactable = false;
    EXPECT_FALSE(CanvasGroup::EffectiveOf(button).Interactable) << "a group below still counts";

    // Side by side with a group that does not ignore, the object still ignores its parents.
    panelGroup.Interactable = true;
    // A second group on the same object, with its flag left at the default. One ignoring group is
    // enough to cut the object off from the screen.
    popup.AddComponent<CanvasGroup>();
    EXPECT_TRUE(CanvasGroup::EffectiveOf(button).Interactable);
}

TEST_F(CanvasGroupTest, DisabledGroupHasNoEffect) {
    engine::GameObject& screen = MakeScreen("screen");
    auto& group = screen.AddComponent<CanvasGroup>();
    group.Alpha = 0.0f;
    group.BlocksRaycasts = false;
    group.Interactable = false;
    // The three values set above are the opposite of those expected below, so if one leaked out of
    // the disabled group a check would fail.
    group.SetEnabled(false);
    const GroupState state = CanvasGroup::EffectiveOf(screen);
    EXPECT_FLOAT_EQ(state.Alpha, 1.0f);
    EXPECT_TRUE(state.BlocksRaycasts);
    EXPECT_TRUE(state.Interactable);
}

}  // namespace
