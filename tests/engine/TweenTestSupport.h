/*
 * Gives a tween test its own world, one object to move and a way to step time by whole frames,
 * plus a comparison of vectors within a tolerance. The console switch is static and outlives a
 * test, so the destructor turns it back on.
 */
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace tweentest {

inline constexpr float kFrame = 1.0f / 60.0f;

// A world with one object to tween, stepped in 1/60 s frames; log lines are captured, not printed.
class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() : object(world.CreateObject("slime")) { engine::Log::SetConsoleEnabled(false); }
    ~TweenFixture() override { engine::Log::SetConsoleEnabled(true); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(kFrame);
        }
    }
    [[nodiscard]] double Now() const { return world.GetTime().GameTime; }

    engine::LogCapture log;
    engine::World world;
    // Must stay below the world, since members are initialised in declaration order and this one
    // is created by it.
    engine::GameObject& object;
    std::vector<std::string> events;
};

inline void ExpectVec3Near(const glm::vec3& actual, const glm::vec3& expected,
                           float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace tweentest
