/*
 * Tests box and circle colliders, first as single shapes and then through queries over a whole
 * world. Shape tests send rays at a collider and compare the distance travelled, or compare ground
 * footprints, which are the shapes seen from above with height left out. A separate test moves
 * objects and their parents in many ways and checks that a kept footprint still equals a freshly
 * computed one. The query tests cover which collider wins a raycast, which ones are skipped and in
 * what order footprints under a point are listed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/CircleCollider.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace {

using engine::BoxCollider;
using engine::CircleCollider;
using engine::Collider;
using engine::GameObject;
using engine::Ray;

// The direction is normalised so that distances along the ray are in world units, which the
// expected values rely on.
Ray MakeRay(glm::vec3 origin, glm::vec3 direction) {
    Ray ray;
    ray.Origin = origin;
    ray.Direction = glm::normalize(direction);
    return ray;
}

// Starting at height 10 makes the expected distance 10 minus the height of the surface met: a top
// at 1 gives 9.
Ray Down(float x, float z) {
    return MakeRay({x, 10.0f, z}, {0.0f, -1.0f, 0.0f});
}

// A camera's view of the board: from above and behind, looking down at 45 degrees onto `target`.
Ray FromTiltedCamera(glm::vec3 target) {
    // The origin is placed 10 units back along the ray, so whatever surface holds the target is
    // met at a distance of 10.
    const glm::vec3 direction = glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f));
    return MakeRay(target - direction * 10.0f, direction);
}

// Takes degrees and turns about the vertical axis, the one rotation that keeps a footprint's shape
// and changes just its heading.
glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

class ColliderTest : public ::testing::Test {
protected:
    BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                     GameObject* parent = nullptr) {
        GameObject& object = world.CreateObject(name, parent);
        // Relative to the parent when there is one, so a scaled or moved parent also changes where
        // the shape ends up in the world.
        object.transform.LocalPosition = position;
        auto& box = object.AddComponent<BoxCollider>();
        box.Size = size;
        return box;
    }
    CircleCollider& Circle(const std::string& name, glm::vec3 position, float radius,
                           GameObject* parent = nullptr) {
        GameObject& object = world.CreateObject(name, parent);
        object.transform.LocalPosition = position;
        auto& circle = object.AddComponent<CircleCollider>();
        circle.Radius = radius;
        return circle;
    }
    [[nodiscard]] std::string HitName(const Ray& ray, bool includeTriggers = false) {
        Collider* hit = engine::Physics::Raycast(world, ray, includeTriggers);
        // A miss gets a name of its own, so a failed comparison prints something readable and
        // nothing is read through a null pointer.
        return hit != nullptr ? hit->GetGameObject().GetName() : "none";
    }

    engine::World world;
};

struct RayCase {
    const char* name;
    Ray ray;
    // Empty means that the ray is expected to miss.
    std::optional<float> distance;
};

void ExpectDistances(const Collider& collider, const std::vector<RayCase>& cases) {
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<float> hit = collider.Raycast(c.ray);
        // Hit and expectation must agree before either value is read. A mismatch leaves this
        // helper at once, so the remaining rows of that call are not run.
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (hit) {
            EXPECT_NEAR(*hit, *c.distance, 1e-4f);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Shapes

TEST_F(ColliderTest, RaisedBoxIsMetOnTopAndOnItsSides) {
    // 2 x 1 x 2, standing on the ground: x and z in [-1, 1], y in [0, 1].
    auto& box = Box("blocker", {0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
    // A ray at 45 degrees covers the square root of 2 for each unit along an axis. The one from
    // (0, 5.5, -6) needs 5 units to reach the side at z = -1, where its height is 0.5, so it
    // travels 5 times this.
    const float root2 = std::sqrt(2.0f);
    // An origin inside the box counts as a hit at distance 0, while a box lying behind the origin
    // is a miss and not a negative distance.
    ExpectDistances(
        box, {
                 {"top, from above", Down(0.5f, -0.5f), 9.0f},
                 {"side, level", MakeRay({-10, 0.5f, 0}, {1, 0, 0}), 9.0f},
                 {"side, from a tilted camera", MakeRay({0, 5.5f, -6}, {0, -1, 1}), 5.0f * root2},
                 {"top, from a tilted camera", FromTiltedCamera({0, 1, 0}), 10.0f},
                 {"beside it", Down(1.5f, 0.0f), std::nullopt},
                 {"over it, level", MakeRay({-10, 1.5f, 0}, {1, 0, 0}), std::nullopt},
                 {"pointing away", MakeRay({0, 10, 0}, {0, 1, 0}), std::nullopt},
                 {"box behind the origin", MakeRay({3, 0.5f, 0}, {1, 0, 0}), std::nullopt},
                 {"origin inside", MakeRay({0, 0.5f, 0}, {1, 0, 0}), 0.0f},
             });
}

TEST_F(ColliderTest, FlatGroundBoxIsMetOnItsPlane) {
    // With no height, the top and bottom faces coincide, yet the box must still be met from both
    // sides. It covers x from 1.5 to 2.5, so a ray at 2.5 on the edge counts and one at 2.6 falls
    // on the next cell.
    auto& ground = Box("cell", {2.0f, 0.0f, 3.0f}, {1.0f, 0.0f, 1.0f});
    ExpectDistances(ground, {
                                {"from above", Down(2.2f, 3.3f), 10.0f},
                                {"from a tilted camera", FromTiltedCamera({2.4f, 0, 2.6f}), 10.0f},
                                {"on its edge", Down(2.5f, 3.0f), 10.0f},
                                {"next cell", Down(2.6f, 3.0f), std::nullopt},
                                {"from below, upwards", MakeRay({2, -1, 3}, {0, 1, 0}), 1.0f},
                            });
}

TEST_F(ColliderTest, BoxTurnsWithItsObject) {
    // Long along x, turned a quarter about y: long along z.
    auto& box = Box("bar", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f});
    // After the turn the bar reaches 2 units along z and 0.5 along x, so the ray at z = 1.8 hits
    // and the one at x = 1.8 misses. The top at 0.5 gives the distance of 9.5.
    box.GetGameObject().transform.LocalRotation = Yaw(90.0f);
    ExpectDistances(box, {
                             {"along its length", Down(0.0f, 1.8f), 9.5f},
                             {"where its length was", Down(1.8f, 0.0f), std::nullopt},
                         });
    const engine::GroundShape footprint = box.Footprint();
    // Footprint points are x and z, so the second number here is the world's z.
    EXPECT_TRUE(footprint.Contains({0.0f, 1.8f}));
    EXPECT_FALSE(footprint.Contains({1.8f, 0.0f}));
}

TEST_F(ColliderTest, CircleIsAThinUprightCylinder) {
    auto& circle = Circle("slime", {0.0f, 0.0f, 0.0f}, 1.0f);
    // The height is centred on the object, so the top lies at 0.1 and a ray from above travels
    // 9.9. A level ray at 0.2 passes over it, and the point (0.8, 0.8) is about 1.13 from the
    // axis, outside the radius of 1.
    circle.Height = 0.2f;
    ExpectDistances(circle,
                    {
                        {"top, from above", Down(0.5f, 0.5f), 9.9f},
                        {"top, from a tilted camera", FromTiltedCamera({0, 0.1f, 0}), 10.0f},
                        {"side, along the ground", MakeRay({-10, 0, 0}, {1, 0, 0}), 9.0f},
                        {"outside the radius", Down(0.8f, 0.8f), std::nullopt},
                        {"level, above it", MakeRay({-10, 0.2f, 0}, {1, 0, 0}), std::nullopt},
                        {"level, passing beside", MakeRay({-10, 0, 1.1f}, {1, 0, 0}), std::nullopt},
                        {"pointing away", MakeRay({0, 10, 0}, {0, 1, 0}), std::nullopt},
                    });
}

TEST_F(ColliderTest, ObjectScaleMultipliesSizes) {
    GameObject& board = world.CreateObject("board");
    board.transform.LocalScale = glm::vec3(2.0f);
    auto& box = Box("box", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, &board);
    auto& circle = Circle("circle", {5.0f, 0.0f, 0.0f}, 0.5f, &board);  // world x = 10
    circle.GetGameObject().transform.LocalScale = {1.5f, 1.0f, 1.0f};   // radius 0.5 * 3
    auto& shifted = Box("shifted", {0.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}, &board);
    shifted.Center = {1.0f, 0.0f, 0.0f};  // world centre (2, 0, 20)

    // One unit wide and doubled by the board, the box spans -1 to 1, so 0.9 hits and 1.1 misses.
    ExpectDistances(box, {
                             {"inside the scaled half size", Down(0.9f, 0.0f), 9.0f},
                             {"outside it", Down(1.1f, 0.0f), std::nullopt},
                         });
    // The world radius is 1.5 around x = 10, which puts the rim at 11.5, between the two rays.
    ExpectDistances(circle, {
                                {"inside the scaled radius", Down(11.4f, 0.0f), 9.9f},
                                {"outside it", Down(11.6f, 0.0f), std::nullopt},
                            });
    // The offset of the centre is scaled together with the box, which therefore spans x from 1 to
    // 3. The object's own position at x = 0 lies outside it.
    ExpectDistances(shifted, {
                                 {"around the scaled centre", Down(2.9f, 20.0f), 9.0f},
                                 {"around the object", Down(0.0f, 20.0f), std::nullopt},
                             });
}

TEST_F(ColliderTest, FootprintsOverlapOnlyWhenTheyShareArea) {
    struct Case {
        const char* name;
        bool boxA;
        glm::vec3 positionA;
        float yawA;
        bool boxB;
        glm::vec3 positionB;
        float yawB;
        bool overlap;
    } cases[] = {
        // Circles of radius 0.5, boxes 1 x 1 x 1.
        {"circles overlapping", false, {0, 0, 0}, 0, false, {0.9f, 0, 0}, 0, true},
        {"circles touching", false, {0, 0, 0}, 0, false, {1.0f, 0, 0}, 0, false},
        {"circles at different heights", false, {0, 0, 0}, 0, false, {0.3f, 5, 0}, 0, true},
        {"circle off a box corner", false, {0, 0, 0}, 0, true, {0.9f, 0, 0.9f}, 0, false},
        {"circle over box edge", false, {0, 0, 0}, 0, true, {0.9f, 0, 0.3f}, 0, true},
        {"box overlapping circle", true, {0, 0, 0}, 0, false, {0.0f, 0, 0.95f}, 0, true},
        {"boxes overlapping", true, {0, 0, 0}, 0, true, {0.9f, 0, 0.9f}, 0, true},
        {"boxes touching", true, {0, 0, 0}, 0, true, {1.0f, 0, 0}, 0, false},
        // The turned box's corner reaches 0.707 along the diagonal; its bounding square would
        // overlap the other box, the box itself does not.
        {"turned box off a corner", true, {0, 0, 0}, 45, true, {1.1f, 0, 1.1f}, 0, false},
        {"turned box onto an edge", true, {0, 0, 0}, 45, true, {1.15f, 0, 0}, 0, true},
    };
    // Shapes that merely touch do not overlap, and height plays no part. For the turned box off a
    // corner, the other box's nearest corner is at (0.6, 0.6), about 0.85 away, while the turned
    // box shows it a flat side at 0.5. Moved to x = 1.15, the other box begins at 0.65, and the
    // turned corner at 0.707 reaches into it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World local;
        // No size or radius is set here, so the table depends on the default dimensions of both
        // collider types.
        const auto make = [&local](bool box, glm::vec3 position, float yaw) -> Collider& {
            GameObject& object = local.CreateObject("shape");
            object.transform.LocalPosition = position;
            object.transform.LocalRotation = Yaw(yaw);
            if (box) {
                return object.AddComponent<BoxCollider>();
            }
            return object.AddComponent<CircleCollider>();
        };
        Collider& a = make(c.boxA, c.positionA, c.yawA);
        Collider& b = make(c.boxB, c.positionB, c.yawB);
        EXPECT_EQ(a.Overlaps(b), c.overlap);
        // Asked both ways round, since a test between a box and a circle could easily treat the
        // two sides differently.
        EXPECT_EQ(b.Overlaps(a), c.overlap);
    }
}

// ---------------------------------------------------------------------------------------------
// World queries

TEST_F(ColliderTest, AKeptFootprintFollowsEveryWayOfMovingItsChain) {
    // Two boxes under one parent under one grandparent, their footprints read in shared passes
    // as the trigger pass reads them: whatever moves, both must be where Footprint says.
    GameObject& grandparent = world.CreateObject("grandparent");
    GameObject& parent = world.CreateObject("parent", &grandparent);
    BoxCollider& a = Box("a", {1, 0, 0}, {1, 1, 2}, &parent);
    BoxCollider& b = Box("b", {-1, 0, 0}, {1, 1, 1}, &parent);
    // The changes add up: the objects are never reset, so each row starts from the state the rows
    // before it left behind, and their order is part of the test.
    const struct {
        const char* What;
        std::function<void()> Change;
    } changes[] = {
        {"nothing", [] {}},
        {"the object moves", [&] { a.GetGameObject().transform.LocalPosition.z += 0.5f; }},
        {"the parent moves", [&] { parent.transform.LocalPosition.x += 2.0f; }},
        {"the grandparent turns", [&] { grandparent.transform.LocalRotation = Yaw(30.0f); }},
        {"the parent grows", [&] { parent.transform.LocalScale = glm::vec3(2.0f); }},
        {"the shape's centre moves",
         [&] {
             b.Center = {0.0f, 0.0f, 1.0f};
         }},
        {"the box grows",
         [&] {
             // Changes the shape and leaves the transforms alone, so watching the object's
             // movement would not be enough to notice it.
             b.Size = {3.0f, 1.0f, 3.0f};
         }},
        {"the parent moves and comes back",
         [&] {
             // The read after this step makes the kept footprint hold the shifted place. Without
             // it, the move and its return would cancel out before anyone looked, and a stale
             // value could not show.
             parent.transform.LocalPosition.x += 1.0f;
             (void)a.CachedFootprint(engine::Transform::NextLookPass());
             parent.transform.LocalPosition.x -= 1.0f;
         }},
        {"moved to another parent", [&] { (void)b.GetGameObject().SetParent(&grandparent); }},
    };
    const auto same = [](const engine::GroundShape& x, const engine::GroundShape& y) {
        // Compared exactly, without a tolerance, because the kept footprint has to be the same
        // result and not an approximation of it.
        return x.Kind == y.Kind && x.Center == y.Center && x.HalfExtents == y.HalfExtents &&
               x.AxisX == y.AxisX && x.AxisZ == y.AxisZ;
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.What);
        change.Change();
        // Taken after the change and shared by both boxes, which have ancestors in common. The
        // second read must still be right when the first has already looked at that chain.
        const uint64_t pass = engine::Transform::NextLookPass();
        EXPECT_TRUE(same(a.CachedFootprint(pass), a.Footprint()));
        EXPECT_TRUE(same(b.CachedFootprint(pass), b.Footprint()));
        EXPECT_TRUE(same(a.CachedFootprint(), a.Footprint())) << "read outside any pass";
    }
}

TEST_F(ColliderTest, RaycastFindsTheNearestAlongTheRayWhateverTheOrder) {
    // Runs with both orders of creation, so a search that simply returned its first or its last
    // hit would fail in one of them.
    for (const bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near one made first" : "far one made first");
        engine::World local;
        const auto make = [&local](const char* name, float height) {
            GameObject& object = local.CreateObject(name);
            object.transform.LocalPosition = {0.0f, height, 0.0f};
            object.AddComponent<BoxCollider>();
        };
        if (nearFirst) {
            make("near", 3.0f);
            make("far", 0.0f);
        } else {
            make("far", 0.0f);
            make("near", 3.0f);
        }
        const auto hit = engine::Physics::RaycastNearest(local, Down(0.0f, 0.0f));
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->Target->GetGameObject().GetName(), "near");
        // The near box is one unit high around y = 3, so its top is at 3.5 and the ray from 10
        // travels 6.5.
        EXPECT_NEAR(hit->Distance, 6.5f, 1e-4f);
        EXPECT_NEAR(hit->Point.y, 3.5f, 1e-4f);
    }
}

TEST_F(ColliderTest, RaycastTieGoesToTheColliderFoundFirst) {
    GameObject& parent = world.CreateObject("parent");
    // Both boxes fill the same space, so their distances are equal and the order of the search
    // decides. This one sits under the parent, which comes before the second box in the hierarchy.
    Box("first", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), &parent);
    Box("second", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    EXPECT_EQ(HitName(Down(0.0f, 0.0f)), "first");
}

TEST_F(ColliderTest, RaycastMissesEverythingReturnsNull) {
    Box("box", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    EXPECT_EQ(engine::Physics::Raycast(world, Down(5.0f, 5.0f)), nullptr);
    // The two calls report a miss differently: one returns null, the other an empty optional.
    EXPECT_FALSE(engine::Physics::RaycastNearest(world, Down(5.0f, 5.0f)).has_value());
}

TEST_F(ColliderTest, CollidersThatDoNotTakePartAreSkipped) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing and get the
        // world and the box as arguments.
        void (*sideline)(engine::World&, BoxCollider& nearBox);
    } cases[] = {
        {"object inactive",
         [](engine::World&, BoxCollider& b) { b.GetGameObject().SetActive(false); }},
        {"parent inactive",
         [](engine::World&, BoxCollider& b) { b.GetGameObject().GetParent()->SetActive(false); }},
        {"collider disabled", [](engine::World&, BoxCollider& b) { b.SetEnabled(false); }},
        {"collider destroyed",
         [](engine::World&, BoxCollider& b) { b.GetGameObject().DestroyComponent(b); }},
        {"object destroyed",
         [](engine::World& w, BoxCollider& b) { w.Destroy(b.GetGameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroying or deactivating objects would spoil the next case, so each one gets its own
        // world.
        engine::World local;
        GameObject& parent = local.CreateObject("parent");
        GameObject& nearObject = local.CreateObject("near", &parent);
        nearObject.transform.LocalPosition = {0.0f, 3.0f, 0.0f};
        auto& nearBox = nearObject.AddComponent<BoxCollider>();
        // Lies at the origin, straight below the near box, so the ray reaches it once the near one
        // no longer takes part.
        local.CreateObject("far").AddComponent<BoxCollider>();

        c.sideline(local, nearBox);
        // Asked straight after the change, with no frame run in between, so a destroyed collider
        // has to be left out from the moment it is destroyed.
        Collider* hit = engine::Physics::Raycast(local, Down(0.0f, 0.0f));
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetGameObject().GetName(), "far");
        // Both footprints would hold this point, so a count of 1 shows that this query skips the
        // near box as well.
        EXPECT_EQ(engine::Physics::OverlapGround(local, {0.0f, 0.0f, 0.0f}).size(), 1u);
    }
}

TEST_F(ColliderTest, TriggersAreLeftOutOfRaysUnlessAsked) {
    auto& volume = Circle("monster", {0.0f, 2.0f, 0.0f}, 0.5f);
    // Hangs above the cell, so the ray goes through it unnoticed by default and stops at it when
    // triggers are asked for.
    volume.IsTrigger = true;
    Box("cell", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f});
    EXPECT_EQ(HitName(Down(0.0f, 0.0f)), "cell");
    EXPECT_EQ(HitName(Down(0.0f, 0.0f), true), "monster");
}

TEST_F(ColliderTest, OverlapGroundListsFootprintsHoldingThePointInHierarchyOrder) {
    Box("cell", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f});
    // Higher than the cell and much wider, yet listed after it: the order follows the hierarchy
    // and not height or size.
    Box("blocker", {0.0f, 2.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
    Circle("slime", {0.5f, 0.0f, 0.0f}, 0.5f).IsTrigger = true;
    // Keeps the order the query returns, because that order is part of what is compared.
    const auto names = [this](glm::vec3 point, bool includeTriggers) {
        std::vector<std::string> result;
        for (Collider* c : engine::Physics::OverlapGround(world, point, includeTriggers)) {
            result.push_back(c->GetGameObject().GetName());
        }
        return result;
    };
    // The height of the point does not matter; edges count.
    EXPECT_EQ(names({0.5f, 7.0f, 0.0f}, false), (std::vector<std::string>{"cell", "blocker"}));
    EXPECT_EQ(names({0.5f, 0.0f, 0.0f}, true),
              (std::vector<std::string>{"cell", "blocker", "slime"}));
    // At x = 1 the point is outside the cell, which ends at 0.5, inside the blocker, which reaches
    // 2, and exactly on the rim of the slime, which covers 0 to 1.
    EXPECT_EQ(names({1.0f, 0.0f, 0.0f}, true), (std::vector<std::string>{"blocker", "slime"}));
    EXPECT_EQ(names({3.0f, 0.0f, 0.0f}, true), (std::vector<std::string>{}));
}

}  // namespace
