/*
 * Checks how a MoveController moves and turns the object it sits on. The fixture gives each test a
 * fresh world with one such object; tests set its transform, call the controller and compare the
 * resulting world or local values. Move depends on the frame last stepped, so the world is stepped
 * before it is called, while Rotate and LookAt act on the transform without a step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "foundation/MoveController.h"

namespace {

// At this step a speed of 60 covers one unit per frame, which the parent test uses.
constexpr float kFrame = 1.0f / 60.0f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The order of the members matters: the world is built first, then the object made in it, then the
// component on that object.
class MoveControllerTest : public ::testing::Test {
protected:
    engine::World world;
    engine::GameObject& mover = world.CreateObject("Mover");
    MoveController& controller = mover.AddComponent<MoveController>();
};

// The direction's length counts, since it is not normalised: at half time scale, 0.5 * 2 * 3 gives
// the same 3 units per second as the full-speed row.
TEST_F(MoveControllerTest, MoveScalesByTheLastFrameAndSpeed) {
    struct Case {
        const char* Name;
        float TimeScale;
        float Speed;
        glm::vec3 Direction;
        glm::vec3 Expected;  // displacement after one frame
    };
    const Case cases[] = {
        {"full speed", 1.0f, 3.0f, {1.0f, 0.0f, 0.0f}, {3.0f * kFrame, 0.0f, 0.0f}},
        {"half time scale", 0.5f, 3.0f, {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 3.0f * kFrame}},
        {"paused", 0.0f, 3.0f, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}},
        {"no speed", 1.0f, 0.0f, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        world.GetTime().TimeScale = c.TimeScale;
        // The scale is set before this step so that the frame is measured with it; Move then uses
        // that frame.
        world.Step(kFrame);
        controller.LoadSpeed(c.Speed);
        const glm::vec3 start(1.0f, 0.0f, -2.0f);
        // Back to the start for each row, so one row's displacement does not add to the next.
        mover.transform.SetPosition(start);
        controller.Move(c.Direction);
        ExpectNear(mover.transform.GetPosition(), start + c.Expected, 1e-6f);
    }
}

// The parent doubles lengths and turns x onto -z, so a step applied in local space would come out
// as (0, 0, -2). The expected step is 60 / 60 = 1 unit along world x.
TEST_F(MoveControllerTest, MoveIsInWorldSpaceUnderAScaledAndTurnedParent) {
    engine::GameObject& parent = world.CreateObject("Parent");
    parent.transform.LocalScale = glm::vec3(2.0f);
    parent.transform.SetLocalEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
    parent.transform.LocalPosition = glm::vec3(5.0f, 0.0f, 5.0f);
    ASSERT_TRUE(mover.SetParent(&parent, true));
    controller.speed = 60.0f;
    world.Step(kFrame);

    const glm::vec3 before = mover.transform.GetPosition();
    controller.Move(glm::vec3(1.0f, 0.0f, 0.0f));
    ExpectNear(mover.transform.GetPosition(), before + glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(MoveControllerTest, RotateSetsLocalEulerAngles) {
    controller.Rotate(glm::vec3(30.0f, 45.0f, 60.0f));
    ExpectNear(mover.transform.GetLocalEulerAngles(), glm::vec3(30.0f, 45.0f, 60.0f), 1e-3f);

    // Turning 90 degrees about y brings the forward axis (z) onto x.
    controller.Rotate(glm::vec3(0.0f, 90.0f, 0.0f));
    ExpectNear(mover.transform.Forward(), glm::vec3(1.0f, 0.0f, 0.0f));
}

// It is the up axis, not the forward one, that must face the target. From (1, 0, 1) to (4, 0, 1)
// the difference is (3, 0, 0), so up becomes (1, 0, 0). Straight above and straight below lie
// along the y axis, where a cross product with y vanishes and gives no turning axis.
TEST_F(MoveControllerTest, LookAtPointsTheUpAxisAtTheTarget) {
    struct Case {
        const char* Name;
        glm::vec3 Self;
        glm::vec3 Target;
    };
    const Case cases[] = {
        {"straight above", {0.0f, 0.0f, 0.0f}, {0.0f, 5.0f, 0.0f}},
        {"to the side", {1.0f, 0.0f, 1.0f}, {4.0f, 0.0f, 1.0f}},
        {"straight below", {0.0f, 3.0f, 0.0f}, {0.0f, -2.0f, 0.0f}},
        {"along the ground diagonal", {0.0f, 0.0f, 0.0f}, {-2.0f, 0.0f, 2.0f}},
        {"up and away", {1.0f, 2.0f, 3.0f}, {-1.0f, 5.0f, 9.0f}},
    };
    engine::GameObject& target = world.CreateObject("Target");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A crooked start shows that the result does not depend on the rotation held before.
        mover.transform.SetLocalEulerAngles(glm::vec3(10.0f, 20.0f, 30.0f));
        mover.transform.SetPosition(c.Self);
        target.transform.SetPosition(c.Target);
        controller.LookAt(&target);
        ExpectNear(mover.transform.Up(), glm::normalize(c.Target - c.Self));
        ExpectNear(mover.transform.GetPosition(), c.Self);
    }
}

// The parent's 45 degree turn separates local from world rotation: a world rotation stored as the
// local one would leave the up axis 45 degrees off.
TEST_F(MoveControllerTest, LookAtWorksInWorldSpaceUnderATurnedParent) {
    engine::GameObject& parent = world.CreateObject("Parent");
    parent.transform.SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 45.0f));
    parent.transform.LocalPosition = glm::vec3(2.0f, 1.0f, 0.0f);
    ASSERT_TRUE(mover.SetParent(&parent, false));
    mover.transform.LocalPosition = glm::vec3(1.0f, 0.0f, 0.0f);
    engine::GameObject& target = world.CreateObject("Target");
    target.transform.SetPosition(glm::vec3(-3.0f, 4.0f, 2.0f));

    controller.LookAt(&target);
    ExpectNear(mover.transform.Up(),
               glm::normalize(target.transform.GetPosition() - mover.transform.GetPosition()));
}

// A target at the same place gives a zero-length direction, which would turn into NaN when
// normalised, and a null target gives none. Both calls must leave the rotation untouched, hence
// the exact comparison.
TEST_F(MoveControllerTest, LookAtWithoutADirectionLeavesTheRotation) {
    mover.transform.SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 30.0f));
    const glm::quat before = mover.transform.LocalRotation;
    engine::GameObject& onTop = world.CreateObject("OnTop");
    onTop.transform.SetPosition(mover.transform.GetPosition());

    controller.LookAt(&onTop);
    controller.LookAt(nullptr);
    EXPECT_EQ(mover.transform.LocalRotation, before);
    EXPECT_FALSE(std::isnan(mover.transform.Up().x));
}

}  // namespace
