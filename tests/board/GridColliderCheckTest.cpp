/*
 * Touching a board cell has to find the right piece, and these tests follow that path from the
 * camera's ray to the collider of a cell, from the cell to the nearest monster, and from there to
 * the monster's dragger. Each test works on a 6 x 6 board whose positions count from 1. Pieces are
 * placed first and the touch component of a cell is asked afterwards, because the answer depends
 * on what stands on the board at that moment. Touch down and touch up form a pair that shares
 * SuitableGridController: down stores the picked cell there and up clears it.
 */
#include <optional>
#include <vector>

#include "BoardFixture.h"
#include "board/GridColliderCheck.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Physics.h"
#include "flow/Constant.h"
#include "pieces/Morv_Dragger.h"

namespace {
class PickingTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        LayOut(6, 6);
    }
    // The position must lie on the board, since the cell is used without a null check. The
    // component has to refer back to the very cell it sits on, so each test starts from a
    // correctly linked touch area.
    GridColliderCheck& AreaOf(int x, int z) {
        GridController* cell = Map->GetGridById(x, z);
        auto* area = cell->GetGameObject().GetComponent<GridColliderCheck>();
        EXPECT_NE(area, nullptr);
        EXPECT_EQ(area->CurrentGridController, cell);
        return *area;
    }
};

// A board position with the piece to place there. The kind defaults to MONSTER, so {3, 4} places a
// monster, and an expected position can leave the kind out.
struct Spot {
    int X;
    int Z;
    ::MAIN_TYPE Kind = ::MAIN_TYPE::MONSTER;
};

// The walk goes by rising x, then rising z. Around (4, 4) that makes the sides (3, 4), (4, 3), (4,
// 5), (5, 4) and the corners (3, 3), (3, 5), (5, 3), (5, 5); every side is nearer than any corner.
TEST_F(PickingTest, PicksTheMonsterOnTheCellElseTheNearestWithTiesInWalkOrder) {
    const struct Case {
        const char* Name;
        Spot Touched;
        std::vector<Spot> Pieces;
        // An empty value means that no cell may be picked, so a null pointer is expected.
        std::optional<Spot> Expected;
    } cases[] = {
        {"monster on the touched cell wins", {4, 4}, {{4, 4}, {3, 4}, {4, 5}}, Spot{4, 4}},
        {"left before above", {4, 4}, {{3, 4}, {4, 5}}, Spot{3, 4}},
        {"all four sides: left", {4, 4}, {{4, 5}, {5, 4}, {4, 3}, {3, 4}}, Spot{3, 4}},
        {"below before above and right", {4, 4}, {{5, 4}, {4, 5}, {4, 3}}, Spot{4, 3}},
        {"above before right", {4, 4}, {{5, 4}, {4, 5}}, Spot{4, 5}},
        {"sides before corners", {4, 4}, {{3, 3}, {5, 4}}, Spot{5, 4}},
        {"first corner of the walk", {4, 4}, {{5, 5}, {3, 3}}, Spot{3, 3}},
        {"corners in walk order", {4, 4}, {{5, 5}, {5, 3}, {3, 5}}, Spot{3, 5}},
        {"targets are skipped", {4, 4}, {{3, 4, ::MAIN_TYPE::TARGET}, {5, 5}}, Spot{5, 5}},
        {"nothing farther than one step", {4, 4}, {{2, 4}, {6, 6}}, std::nullopt},
        {"target on the touched cell, none around",
         {2, 2},
         {{2, 2, ::MAIN_TYPE::TARGET}},
         std::nullopt},
        {"corner of the board", {1, 1}, {{2, 2}}, Spot{2, 2}},
        {"edge of the board", {6, 3}, {{6, 4}, {5, 3}}, Spot{5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The previous row's cells go back to the pool emptied, so no piece of that row can win in
        // this one.
        EventHandler::ExecuteEvent(EventID::m_despawn);
        LayOut(6, 6);
        // Pieces are placed in the order listed, which often differs from the walk order. In the
        // row with all four sides the left one is placed last and must still win.
        for (const Spot& spot : c.Pieces) {
            PlacePiece(*Map->GetGridById(spot.X, spot.Z), spot.Kind);
        }
        GridController* picked = AreaOf(c.Touched.X, c.Touched.Z).GetNearestNoEmptyGridController();
        if (c.Expected) {
            EXPECT_EQ(picked, Map->GetGridById(c.Expected->X, c.Expected->Z));
        } else {
            EXPECT_EQ(picked, nullptr);
        }
    }
}

// The list is ordered by x, then z, whatever the order of placing, and it includes the touched
// cell itself.
TEST_F(PickingTest, VicinityListsMonsterCellsColumnByColumn) {
    for (const Spot& spot : {Spot{5, 5}, Spot{3, 4}, Spot{4, 3}, Spot{3, 3}, Spot{4, 4}}) {
        PlacePiece(*Map->GetGridById(spot.X, spot.Z), spot.Kind);
    }
    // A target inside the 3 x 3 area; if it counted, (5, 3) would stand between (4, 4) and (5, 5)
    // in the list.
    PlacePiece(*Map->GetGridById(5, 3), ::MAIN_TYPE::TARGET);

    const std::vector<GridController*> expected{Map->GetGridById(3, 3), Map->GetGridById(3, 4),
                                                Map->GetGridById(4, 3), Map->GetGridById(4, 4),
                                                Map->GetGridById(5, 5)};
    EXPECT_EQ(AreaOf(4, 4).LoadVicinityOfGrids(), expected);
}

TEST_F(PickingTest, TouchDownAndUpReachTheDraggerOfThePickedMonster) {
    GridController& monsterCell = *Map->GetGridById(3, 4);
    auto& monster = PlacePiece<ScriptedMonster>(monsterCell, ::MAIN_TYPE::MONSTER);
    auto& dragger = monster.GetGameObject().AddComponent<Morv_Dragger>();
    // The dragger is added by the test, so its link to the monster is set by hand before any touch
    // reaches it.
    dragger.baseMonsterController = &monster;
    // The touched cell is empty and the monster stands to its left, so the touch has to travel
    // through the pick.
    GridColliderCheck& area = AreaOf(4, 4);

    area.OnTouchDown();
    EXPECT_EQ(area.SuitableGridController, &monsterCell);
    EXPECT_TRUE(dragger.dragging);

    area.OnTouchUp();
    EXPECT_EQ(area.SuitableGridController, nullptr);
    EXPECT_FALSE(dragger.dragging);
}

TEST_F(PickingTest, TouchAreasTileTheBoardUnderTheCamera) {
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    GridController& touched = *Map->GetGridById(4, 4);
    const glm::vec3 centre = touched.GetGameObject().transform.GetPosition();
    // Up to just short of the middle line to each neighbour, past the drawn surface.
    const float reach = 0.49f * Constant::GridSpaceX;
    const glm::vec3 offsets[] = {{0.0f, 0.0f, 0.0f},
                                 {reach, 0.0f, reach},
                                 {-reach, 0.0f, reach},
                                 {reach, 0.0f, -reach},
                                 {-reach, 0.0f, -reach}};
    for (const glm::vec3& offset : offsets) {
        SCOPED_TRACE(testing::Message() << offset.x << ", " << offset.z);
        // Projecting to the screen and casting back must use the same screen size, or the ray
        // would pass through another point of the board.
        const glm::vec3 screen = camera->WorldToScreenPoint(centre + offset, World().ScreenSize());
        const engine::Ray ray =
            camera->ScreenPointToRay(glm::vec2(screen.x, screen.y), World().ScreenSize());
        engine::Collider* hit = engine::Physics::Raycast(World(), ray);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(&hit->GetGameObject(), &touched.GetGameObject());
    }
}

// A lone target gives no pick, so touch up has to cope with a null cell, and the target must not
// take a hit from either call.
TEST_F(PickingTest, TouchWithNothingToPickDoesNothing) {
    auto& target = PlacePiece(*Map->GetGridById(2, 2), ::MAIN_TYPE::TARGET);
    GridColliderCheck& area = AreaOf(2, 2);

    area.OnTouchDown();
    EXPECT_EQ(area.SuitableGridController, nullptr);
    area.OnTouchUp();
    EXPECT_EQ(area.SuitableGridController, nullptr);
    EXPECT_TRUE(target.Hits.empty());
}
}  // namespace
