/*
 * Tests the camera's conversions between the screen and the world, and the rays used to pick a
 * point on the ground. Most tests start from one board camera and a portrait viewport, then
 * compare a projected point or a ray's ground hit with a value worked out by hand or with the way
 * back. Screen points are in pixels with y growing downwards, and the third component is the depth
 * along the view direction. The remaining tests cover the cases with no ordinary answer, such as
 * level rays, an empty viewport or a target at the camera itself, and how the main camera is
 * chosen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <optional>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace {

// The middle of this viewport is (540, 960), the value many checks below compare with.
constexpr glm::ivec2 kViewport{1080, 1920};

// The board camera: up and behind the board, looking down at it at an angle.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        // The position is set before LookAt, which turns the camera from where it stands at that
        // moment.
        cameraObject.transform.SetPosition({0.0f, 30.0f, -25.0f});
        cameraObject.SetTag("MainCamera");
        camera.LookAt({0.0f, 0.0f, -1.0f});
    }

    // The order of these three members matters: each is initialised from the one before it, and
    // all exist before the constructor body runs.
    engine::World world;
    engine::GameObject& cameraObject = world.CreateObject("CAM_Main");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
};

TEST_F(CameraTest, LookAtPutsTheTargetInTheMiddleOfTheScreen) {
    const glm::vec3 screen = camera.WorldToScreenPoint({0.0f, 0.0f, -1.0f}, kViewport);
    EXPECT_NEAR(screen.x, 540.0f, 0.01f);
    EXPECT_NEAR(screen.y, 960.0f, 0.01f);
    // The target lies on the view axis, so its depth equals its distance: 30 down and 24 forward,
    // about 38.42.
    EXPECT_NEAR(screen.z, std::sqrt(30.0f * 30.0f + 24.0f * 24.0f), 1e-3f);
    // World x is screen right and the far side of the board is screen up.
    EXPECT_GT(camera.WorldToScreenPoint({1.0f, 0.0f, -1.0f}, kViewport).x, 540.0f);
    EXPECT_LT(camera.WorldToScreenPoint({0.0f, 0.0f, 3.0f}, kViewport).y, 960.0f);
}

TEST_F(CameraTest, ScreenPointToGroundAndBackLandsWithinAPixel) {
    // The corners and edges are included because an error in aspect ratio or field of view is
    // largest there and vanishes in the middle.
    const glm::vec2 points[] = {{540.0f, 960.0f}, {0.0f, 0.0f},      {1080.0f, 1920.0f},
                                {0.0f, 1920.0f},  {1080.0f, 0.0f},   {123.5f, 1700.25f},
                                {900.0f, 300.0f}, {540.0f, 1919.0f}, {17.0f, 960.0f}};
    for (const glm::vec2& point : points) {
        SCOPED_TRACE(testing::Message() << "screen point " << point.x << ", " << point.y);
        const engine::Ray ray = camera.ScreenPointToRay(point, kViewport);
        EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-5f);
        const std::optional<glm::vec3> ground = ray.HitGround();
        ASSERT_TRUE(ground.has_value());
        // Compared exactly: a ground hit has a height of zero without any rounding left over.
        EXPECT_EQ(ground->y, 0.0f);
        const glm::vec3 back = camera.WorldToScreenPoint(*ground, kViewport);
        EXPECT_NEAR(back.x, point.x, 1.0f);
        EXPECT_NEAR(back.y, point.y, 1.0f);
        EXPECT_GT(back.z, 0.0f);
    }
}

TEST_F(CameraTest, GroundPointToScreenAndBackFindsTheSamePoint) {
    const glm::vec3 cells[] = {{0.0f, 0.0f, 0.0f}, {-3.5f, 0.0f, 2.0f}, {4.0f, 0.0f, -6.0f}};
    for (const glm::vec3& cell : cells) {
        SCOPED_TRACE(testing::Message() << "cell " << cell.x << ", " << cell.z);
        const glm::vec3 screen = camera.WorldToScreenPoint(cell, kViewport);
        // The depth is dropped here, as the pixel alone fixes the ray and the ground fixes the
        // distance along it.
        const std::optional<glm::vec3> ground =
            camera.ScreenPointToRay(glm::vec2(screen), kViewport).HitGround();
        ASSERT_TRUE(ground.has_value());
        EXPECT_LT(glm::length(*ground - cell), 1e-3f);
    }
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAndPointsAway) {
    const engine::Ray ray = camera.ScreenPointToRay({540.0f, 960.0f}, kViewport);
    const glm::vec3 eye = cameraObject.transform.GetPosition();
    const glm::vec3 forward = cameraObject.transform.Forward();
    // Measured along the view direction and not as a distance from the eye, because that is how a
    // near plane is defined.
    EXPECT_NEAR(glm::dot(ray.Origin - eye, forward), camera.NearClip, 1e-4f);
    EXPECT_GT(glm::dot(ray.Direction, forward), 0.999f);
}

TEST_F(CameraTest, PointBehindTheCameraHasNegativeDepth) {
    const glm::vec3 eye = cameraObject.transform.GetPosition();
    const glm::vec3 behind = eye - cameraObject.transform.Forward() * 5.0f;
    // The depth keeps its sign, so a caller can tell a point behind the camera from one in front,
    // which x and y alone do not reveal.
    EXPECT_NEAR(camera.WorldToScreenPoint(behind, kViewport).z, -5.0f, 1e-3f);
    // Above the camera and a little behind it, as a piece lifted high over the board might be.
    EXPECT_LT(camera.WorldToScreenPoint({0.0f, 60.0f, -40.0f}, kViewport).z, 0.0f);
}

TEST(RayTest, RaysThatNeverReachTheGroundMissIt) {
    struct Case {
        const char* Name;
        engine::Ray Ray;
    };
    // A ray lying within the ground counts as a miss, since it has no single crossing point. For
    // the ray pointing down from below, the crossing would be behind its origin.
    const Case cases[] = {
        {"parallel above", {{0.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}},
        {"parallel on it", {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}},
        {"pointing up from above", {{0.0f, 5.0f, 0.0f}, glm::normalize(glm::vec3(0, 1, 1))}},
        {"pointing down from below", {{0.0f, -5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(c.Ray.HitGround().has_value());
    }
}

TEST(RayTest, DownwardRayHitsTheGroundWhereItCrossesIt) {
    // The ray falls as fast as it moves along z, so dropping 4 units also carries it from z = 2 to
    // z = 6.
    const engine::Ray ray{{1.0f, 4.0f, 2.0f}, glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f))};
    const std::optional<glm::vec3> hit = ray.HitGround();
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->x, 1.0f, 1e-5f);
    EXPECT_EQ(hit->y, 0.0f);
    EXPECT_NEAR(hit->z, 6.0f, 1e-4f);
}

TEST_F(CameraTest, LevelCameraSeesTheHorizonAcrossTheMiddleOfTheScreen) {
    cameraObject.transform.SetPosition({0.0f, 2.0f, 0.0f});
    camera.LookAt({0.0f, 2.0f, 10.0f});
    // Row 960 looks exactly level and row 100 upwards, so neither ray comes down to the ground,
    // while row 1800 looks below the horizon and does.
    EXPECT_FALSE(camera.ScreenPointToRay({540.0f, 960.0f}, kViewport).HitGround().has_value());
    EXPECT_FALSE(camera.ScreenPointToRay({540.0f, 100.0f}, kViewport).HitGround().has_value());
    EXPECT_TRUE(camera.ScreenPointToRay({540.0f, 1800.0f}, kViewport).HitGround().has_value());
}

TEST_F(CameraTest, LookingStraightDownKeepsWorldForwardAtTheTopOfTheScreen) {
    cameraObject.transform.SetPosition({0.0f, 20.0f, 0.0f});
    // The view direction is now parallel to world up, which therefore cannot settle which way the
    // top of the screen points. The checks below fix the choice: +z is up on the screen and +x is
    // right.
    camera.LookAt({0.0f, 0.0f, 0.0f});
    const glm::vec3 centre = camera.WorldToScreenPoint({0.0f, 0.0f, 0.0f}, kViewport);
    EXPECT_NEAR(centre.x, 540.0f, 0.01f);
    EXPECT_NEAR(centre.y, 960.0f, 0.01f);
    EXPECT_LT(camera.WorldToScreenPoint({0.0f, 0.0f, 1.0f}, kViewport).y, 960.0f);
    EXPECT_GT(camera.WorldToScreenPoint({1.0f, 0.0f, 0.0f}, kViewport).x, 540.0f);
}

TEST_F(CameraTest, LookAtItsOwnPositionChangesNothing) {
    const glm::quat before = cameraObject.transform.GetRotation();
    // There is no direction from a point to itself, and normalising a zero vector would fill the
    // rotation with NaN, so the old rotation has to stay.
    camera.LookAt(cameraObject.transform.GetPosition());
    const glm::quat after = cameraObject.transform.GetRotation();
    EXPECT_FLOAT_EQ(before.w, after.w);
    EXPECT_FLOAT_EQ(before.x, after.x);
}

TEST_F(CameraTest, PixelsPerUnitMatchesTheProjectedSizeOfAFacingSegment) {
    const glm::vec3 eye = cameraObject.transform.GetPosition();
    const glm::vec3 centre = eye + cameraObject.transform.Forward() * 20.0f;
    // Moving along the camera's own up axis keeps the depth at 20, so the one-unit segment faces
    // the camera and its height in pixels is the scale at that depth.
    const glm::vec3 top = centre + cameraObject.transform.Up() * 1.0f;
    // The lower end comes first because screen y grows downwards, which keeps the difference
    // positive.
    const float projected = camera.WorldToScreenPoint(centre, kViewport).y -
                            camera.WorldToScreenPoint(top, kViewport).y;
    EXPECT_NEAR(camera.PixelsPerUnit(20.0f, kViewport), projected, 0.01f);
    // At or behind the eye there is no meaningful scale, and the answer is zero instead of an
    // infinite or negative one.
    EXPECT_EQ(camera.PixelsPerUnit(0.0f, kViewport), 0.0f);
    EXPECT_EQ(camera.PixelsPerUnit(-3.0f, kViewport), 0.0f);
}

TEST_F(CameraTest, EmptyViewportGivesFiniteAnswers) {
    // A side of zero would otherwise lead to a division by zero in the aspect ratio or in the step
    // from pixels to view coordinates.
    for (const glm::ivec2 viewport : {glm::ivec2(0, 1920), glm::ivec2(1080, 0), glm::ivec2(0, 0)}) {
        SCOPED_TRACE(testing::Message() << viewport.x << " x " << viewport.y);
        const engine::Ray ray = camera.ScreenPointToRay({10.0f, 10.0f}, viewport);
        EXPECT_TRUE(std::isfinite(ray.Direction.x) && std::isfinite(ray.Direction.y));
        const glm::vec3 screen = camera.WorldToScreenPoint({1.0f, 0.0f, 2.0f}, viewport);
        EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
    }
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    auto& other = world.CreateObject("CAM_UI");
    other.AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(), &camera);
    EXPECT_EQ(engine::Camera::Main(world), &camera);

    camera.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(world), nullptr);
    // Enabled again first, so that the next check fails or passes because of the inactive object
    // alone.
    camera.SetEnabled(true);
    cameraObject.SetActive(false);
    EXPECT_EQ(engine::Camera::Main(world), nullptr);
    // Two objects now carry the tag, and the search must pass over the inactive one to find this
    // camera.
    other.SetTag("MainCamera");
    EXPECT_EQ(engine::Camera::Main(world), other.GetComponent<engine::Camera>());
}

}  // namespace
