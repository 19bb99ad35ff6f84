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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::GameObject& outer = MakeScreen("outer");
        engine::GameObject& inner = world.CreateObject("inner", &outer);
        engine::GameObject& leaf = world.CreateObject("leaf", &inner);
        auto& outerGroup = outer.AddComponent<CanvasGroup>();
        outerGroup.Alpha = c.Outer.Alpha;
        outerGroup.BlocksRaycasts = c.Outer.BlocksRaycasts;
        outerGroup.Interactable = c.Outer.Interactable;
        auto& innerGroup = inner.AddComponent<CanvasGroup>();
        innerGroup.Alpha = c.Inner.Alpha;
        innerGroup.BlocksRaycasts = c.Inner.BlocksRaycasts;
        innerGroup.Interactable = c.Inner.Interactable;

        const GroupState state = CanvasGroup::EffectiveOf(leaf);
        EXPECT_NEAR(state.Alpha, c.Expected.Alpha, 1e-6f);
        EXPECT_EQ(state.BlocksRaycasts, c.Expected.BlocksRaycasts);
        EXPECT_EQ(state.Interactable, c.Expected.Interactable);
        world.Destroy(outer);
    }
}

TEST_F(CanvasGroupTest, DisabledGroupHasNoEffect) {
    engine::GameObject& screen = MakeScreen("screen");
    auto& group = screen.AddComponent<CanvasGroup>();
    group.Alpha = 0.0f;
    group.BlocksRaycasts = false;
    group.Interactable = false;
    group.SetEnabled(false);
    const GroupState state = CanvasGroup::EffectiveOf(screen);
    EXPECT_FLOAT_EQ(state.Alpha, 1.0f);
    EXPECT_TRUE(state.BlocksRaycasts);
    EXPECT_TRUE(state.Interactable);
}

}  // namespace
