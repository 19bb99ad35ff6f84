/*
 * Checks that tweens can be filed in groups under a string or a type, then killed or forgotten as
 * a group. The tests start real tweens in a World, register their handles through static
 * TweenHandler calls, advance time with Frames, and read both the tweened floats and the group's
 * list. Killing a group stops its tweens but keeps the list, while deleting it drops the list and
 * leaves the tweens running. The groups end with the World, so the fixture's fresh World gives
 * each test an empty start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeindex>
#include <vector>

#include "engine/Ease.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "foundation/TweenHandler.h"
#include "foundation/TweenID.h"

namespace {

using engine::TweenHandle;

// Empty types whose only use is as group keys, through a template argument or typeid.
class Joystick {};
class Badge {};

class TweenHandlerTest : public ::testing::Test {
protected:
    // Steps n frames of a sixtieth of a second, so Frames(30) plays half of a one-second tween.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->Step(1.0f / 60.0f);
        }
    }

    // A one-second linear tween of a value the test can read.
    TweenHandle Slide(float& value, float seconds = 1.0f) {
        // The value climbs to 60 over the given time, so with the default second it equals the
        // number of frames played. The setter keeps a reference, so value must outlive the last
        // step that plays the tween.
        return engine::Tweens::Value(0.0f, 60.0f, seconds, [&value](float v) { value = v; })
            .SetEase(engine::Ease::LINEAR);
    }

    // Held by pointer so that a test can end the World and start another half way through.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
};

TEST_F(TweenHandlerTest, TweenIdNamesTheJoystickGroup) {
    EXPECT_EQ(TweenID::tw_Joystick, "tw_Joystick");
}

TEST_F(TweenHandlerTest, KillAllTweenStopsTheGroupWhereItIsAndKeepsItRegistered) {
    float a = 0.0f;
    float b = 0.0f;
    float elsewhere = 0.0f;
    int completions = 0;
    const TweenHandle first = Slide(a).OnComplete([&] { ++completions; });
    const TweenHandle second = Slide(b).OnComplete([&] { ++completions; });
    const TweenHandle other = Slide(elsewhere);
    TweenHandler::AddTween(first, TweenID::tw_Joystick);
    TweenHandler::AddTweener(TweenID::tw_Joystick, second);
    TweenHandler::AddTween(other, "tw_Other");
    Frames(30);

    TweenHandler::KillAllTween(TweenID::tw_Joystick);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_TRUE(other.IsActive());
    // Another half second would carry a and b to 60 and run their callbacks if the kill had merely
    // paused them; the tween of the other group does reach its end.
    Frames(30);
    EXPECT_NEAR(a, 30.0f, 1e-3f);  // left where it was, not jumped to 60
    EXPECT_NEAR(b, 30.0f, 1e-3f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(elsewhere, 60.0f);

    const TweenMemory* memory = TweenHandler::Find(TweenID::tw_Joystick);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->ListTween, (std::vector<TweenHandle>{first, second}));
}

TEST_F(TweenHandlerTest, AGroupListsEachTweenOnceInTheOrderAdded) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    const TweenHandle first = Slide(a);
    const TweenHandle second = Slide(b);
    const TweenHandle third = Slide(c);
    // The adds run second, first, second, third, first. A repeated add neither duplicates a handle
    // nor moves it, which leaves second, first, third, whichever of the two add functions was
    // used.
    TweenHandler::AddTween(second, "group");
    TweenHandler::AddTweener("group", first);
    TweenHandler::AddTween(second, "group");
    TweenHandler::AddTweener("group", third);
    TweenHandler::AddTween(first, "group");
    const TweenMemory* memory = TweenHandler::Find("group");
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->ListTween, (std::vector<TweenHandle>{second, first, third}));
}

TEST_F(TweenHandlerTest, TypeKeysAreGroupsOfTheirOwn) {
    float joystick = 0.0f;
    float badge = 0.0f;
    float named = 0.0f;
    const TweenHandle joystickTween = Slide(joystick);
    const TweenHandle badgeTween = Slide(badge);
    const TweenHandle namedTween = Slide(named);
    TweenHandler::AddTweener<Joystick>(joystickTween);
    TweenHandler::AddTweener(std::type_index(typeid(Badge)), badgeTween);
    // The string spells the name of the class, yet it must open a third group, apart from the one
    // keyed by the type.
    TweenHandler::AddTween(namedTween, "Joystick");
    Frames(10);

    TweenHandler::KillAllTween<Joystick>();
    EXPECT_FALSE(joystickTween.IsActive());
    EXPECT_TRUE(badgeTween.IsActive());
    EXPECT_TRUE(namedTween.IsActive());
    TweenHandler::KillAllTween(std::type_index(typeid(Badge)));
    EXPECT_FALSE(badgeTween.IsActive());
    // A killed group is still found under its type key, just as under a string key.
    EXPECT_NE(TweenHandler::Find(std::type_index(typeid(Joystick))), nullptr);
}

TEST_F(TweenHandlerTest, KillAllTweenOnAKeyNeverAddedDoesNothing) {
    float value = 0.0f;
    const TweenHandle tween = Slide(value);
    TweenHandler::AddTween(tween, TweenID::tw_Joystick);
    TweenHandler::KillAllTween("never added");
    TweenHandler::KillAllTween<Badge>();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(TweenHandler::Find("never added"), nullptr);
    EXPECT_EQ(TweenHandler::Find(std::type_index(typeid(Badge))), nullptr);
}

TEST_F(TweenHandlerTest, DeleteTweenerForgetsTheGroupWithoutStoppingIt) {
    struct Case {
        const char* name;
        bool typeKey;
    } cases[] = {{"string key", false}, {"type key", true}};
    // Both passes run in one World. The first leaves its string group behind, and the second is
    // not disturbed by it because it uses a type key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float oldValue = 0.0f;
        float newValue = 0.0f;
        const TweenHandle old = Slide(oldValue);
        const TweenHandle fresh = Slide(newValue);
        auto add = [&](const TweenHandle& tween) {
            if (c.typeKey) {
                TweenHandler::AddTweener<Joystick>(tween);
            } else {
                TweenHandler::AddTweener(TweenID::tw_Joystick, tween);
            }
        };
        auto find = [&] {
            return c.typeKey ? TweenHandler::Find(std::type_index(typeid(Joystick)))
                             : TweenHandler::Find(TweenID::tw_Joystick);
        };
        add(old);
        if (c.typeKey) {
            TweenHandler::DeleteTweener(std::type_index(typeid(Joystick)));
        } else {
            TweenHandler::DeleteTweener(TweenID::tw_Joystick);
        }
        EXPECT_TRUE(old.IsActive());
        EXPECT_EQ(find(), nullptr);

        add(fresh);  // the key starts a new, empty group
        ASSERT_NE(find(), nullptr);
        EXPECT_EQ(find()->ListTween, (std::vector<TweenHandle>{fresh}));
        if (c.typeKey) {
            TweenHandler::KillAllTween<Joystick>();
        } else {
            TweenHandler::KillAllTween(TweenID::tw_Joystick);
        }
        // The kill reaches the tween added after the deletion but not the older one, which shows
        // that no trace of the old list came back with the key.
        EXPECT_FALSE(fresh.IsActive());
        EXPECT_TRUE(old.IsActive());
        // No group holds this tween any more, so it is stopped through its own handle before
        // oldValue, which its setter writes to, goes out of scope.
        old.Kill();
    }
}

TEST_F(TweenHandlerTest, EndedTweensLeaveTheGroupWhenItIsRefilled) {
    float shortValue = 0.0f;
    float longValue = 0.0f;
    const TweenHandle shortTween = Slide(shortValue, 0.1f);
    const TweenHandle longTween = Slide(longValue, 5.0f);
    TweenHandler::AddTween(shortTween, TweenID::tw_Joystick);
    TweenHandler::AddTween(longTween, TweenID::tw_Joystick);
    // Ten frames are about 0.17 seconds, enough to end the 0.1 second tween but not the 5 second
    // one.
    Frames(10);
    EXPECT_FALSE(shortTween.IsActive());

    float nextValue = 0.0f;
    const TweenHandle next = Slide(nextValue);
    // The list is read after this add, because adding is the moment at which ended tweens must be
    // gone from the group.
    TweenHandler::AddTween(next, TweenID::tw_Joystick);
    EXPECT_EQ(TweenHandler::Find(TweenID::tw_Joystick)->ListTween,
              (std::vector<TweenHandle>{longTween, next}));
}

TEST_F(TweenHandlerTest, GroupsAreForgottenWithTheWorld) {
    float value = 0.0f;
    TweenHandler::AddTween(Slide(value), TweenID::tw_Joystick);
    TweenHandler::AddTweener<Joystick>(Slide(value));
    // The old World is destroyed before the new one is built. Assigning directly would build the
    // second while the first still lived.
    world.reset();
    world = std::make_unique<engine::World>();
    EXPECT_EQ(TweenHandler::Find(TweenID::tw_Joystick), nullptr);
    EXPECT_EQ(TweenHandler::Find(std::type_index(typeid(Joystick))), nullptr);
}

}  // namespace
