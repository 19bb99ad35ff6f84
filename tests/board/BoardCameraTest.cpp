/*
 * Checks that the game camera keeps a whole board, its well and its bin inside a pixel margin on
 * portrait screens, for boards from 6x6 to 10x10. The fixture writes a throwaway data folder
 * holding one level per board size; a test then builds a world on it, runs a frame and enters
 * START, after which the board is expected to be framed. The expected picture is worked out here
 * by projecting cell corners and sprite rectangles through the camera into a ScreenBox. Level
 * numbers, file names and sizes match only through the order of kBoards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <string>
#include <vector>

#include "board/BoardCamera.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "flow/Constant.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "flow/LevelConfigJson.h"
#include "flow/level/LevelConfig.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

struct BoardSize {
    int Width;
    int Height;
};

// Level n of the folder is the n-th board size.
constexpr BoardSize kBoards[] = {{6, 6}, {8, 8}, {9, 10}, {10, 10}};

// Screen-space bounds of what must stay visible, in pixels from the top-left.
struct ScreenBox {
    // The sides start inverted so that the first Add replaces all four: after Add(270, 600) the
    // box is the single point Left = Right = 270, Top = Bottom = 600.
    float Left = 1e30f;
    float Right = -1e30f;
    float Top = 1e30f;
    float Bottom = -1e30f;
    bool AllInFront = true;

    void Add(float x, float y) {
        Left = std::min(Left, x);
        Right = std::max(Right, x);
        Top = std::min(Top, y);
        Bottom = std::max(Bottom, y);
    }
};

// Owns the data folder that a test's worlds read. Worlds are locals of the test body, so they are
// built after SetUp has written the levels and destroyed before TearDown deletes them.
class BoardCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test processes that run at the same time out of each other's
        // folder.
        m_Root = fs::path(::testing::TempDir()) /
                 ("board-camera-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_Root / "Levels");
        // The grid table is the project's own; only the levels are generated.
        fs::copy_file(fs::path(SLIMEWELL_DATA_DIR) / "GridConfig.json", m_Root / "GridConfig.json");
        int number = 1;
        for (const BoardSize& board : kBoards) {
            LevelConfig config;
            config.LevelData.Level = number;
            config.LevelData.Width = board.Width;
            config.LevelData.Height = board.Height;
            config.LevelData.WinTargetData = WinTargetData{};
            // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a
            // half-written folder.
            ASSERT_TRUE(LevelConfigJson::SaveFile(
                m_Root / "Levels" / (std::to_string(number) + ".json"), config));
            ++number;
        }
    }
    void TearDown() override {
        // With an error code the removal reports failure instead of throwing, so a leftover file
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(m_Root, ec);
    }

    [[nodiscard]] TestWorld::Options WithLevel(int level) const {
        TestWorld::Options options;
        options.DataRoot = m_Root;
        // The level is captured by value because the callback is used after this function has
        // returned.
        options.SeedPreferences = [level](engine::MemoryPreferenceStore& store) {
            store.SetInt("CurrentLevel", level);
        };
        return options;
    }

    // Where every cell corner lands on screen.
    static ScreenBox BoardOnScreen(const engine::Camera& camera, glm::ivec2 screen,
                                   BoardSize board) {
        ScreenBox box;
        const float half = Constant::GridSpaceX * 0.5f;
        // Cells are counted from 1. Every cell is projected, not just the outer four, so the box
        // does not depend on which corner perspective pushes furthest out.
        for (int x = 1; x <= board.Width; ++x) {
            for (int z = 1; z <= board.Height; ++z) {
                for (const float dx : {-half, half}) {
                    for (const float dz : {-half, half}) {
                        const glm::vec3 corner =
                            Constant::GridWorldPosition(x, z) + glm::vec3(dx, 0.0f, dz);
                        const glm::vec3 point = camera.WorldToScreenPoint(corner, screen);
                        // One corner at or before the near plane spoils the whole box: a point
                        // behind the camera can still project to believable pixel coordinates, so
                        // the bounds alone would not reveal it.
                        box.AllInFront = box.AllInFront && point.z > camera.NearClip;
                        box.Add(point.x, point.y);
                    }
                }
            }
        }
        return box;
    }

    // Where an object's pictures land on screen (billboards: upright rectangles of their size
    // at the object's depth).
    static ScreenBox PicturesOnScreen(const engine::Camera& camera, glm::ivec2 screen,
                                      const engine::GameObject& object) {
        ScreenBox box;
        const glm::vec3 point = camera.WorldToScreenPoint(object.transform.GetPosition(), screen);
        box.AllInFront = point.z > camera.NearClip;
        // The object's own point goes in first, so the box is finite even for an object without
        // pictures.
        box.Add(point.x, point.y);
        const float pixels = camera.PixelsPerUnit(point.z, screen);
        for (const auto* picture : object.GetComponents<engine::SpriteRenderer>()) {
            // Two opposite corners are enough for an upright rectangle. The pivot is a fraction of
            // the size, and screen y grows downwards, so the lower edge is the one with plus. A
            // picture of 100x200 pixels with pivot (0.5, 0) at point (270, 600) adds (220, 600)
            // and (320, 400).
            const glm::vec2 size = picture->Size * pixels;
            box.Add(point.x - picture->Pivot.x * size.x, point.y + picture->Pivot.y * size.y);
            box.Add(point.x + (1.0f - picture->Pivot.x) * size.x,
                    point.y - (1.0f - picture->Pivot.y) * size.y);
        }
        return box;
    }

    static void ExpectInsideMargin(const ScreenBox& box, glm::ivec2 screen) {
        // The margin comes from BoardCamera itself, so this check follows a change of margin; the
        // half pixel only absorbs rounding in the projection.
        const float margin = BoardCamera::MarginPixels(screen);
        constexpr float kTolerance = 0.5f;  // pixels
        EXPECT_TRUE(box.AllInFront);
        EXPECT_GE(box.Left, margin - kTolerance);
        EXPECT_LE(box.Right, static_cast<float>(screen.x) - margin + kTolerance);
        EXPECT_GE(box.Top, margin - kTolerance);
        EXPECT_LE(box.Bottom, static_cast<float>(screen.y) - margin + kTolerance);
    }

    static engine::Camera& MainCamera(TestWorld& world) {
        engine::Camera* camera = engine::Camera::Main(world.World());
        EXPECT_NE(camera, nullptr);
        return *camera;
    }

    static void ExpectFramed(TestWorld& world, BoardSize board) {
        const glm::ivec2 screen = world.World().ScreenSize();
        const engine::Camera& camera = MainCamera(world);
        const ScreenBox cells = BoardOnScreen(camera, screen, board);
        {
            SCOPED_TRACE("cells");
            ExpectInsideMargin(cells, screen);
        }
        // Being inside the margin is not enough, as a camera far away would also pass. On a 540
        // pixel wide screen the cells must span at least 378 pixels.
        EXPECT_GE((cells.Right - cells.Left) / static_cast<float>(screen.x), 0.7f)
            << "the board fills most of the width";
        for (const char* name : {"CreatorWell", "Bin"}) {
            SCOPED_TRACE(name);
            const engine::GameObject* object = world.World().Find(name);
            // A failed assertion leaves only this helper; the calling test goes on, which lets a
            // loop still check the remaining boards.
            ASSERT_NE(object, nullptr);
            ExpectInsideMargin(PicturesOnScreen(camera, screen, *object), screen);
        }
    }

    fs::path m_Root;
};

TEST_F(BoardCameraTest, EveryBoardWithItsWellAndBinFitsThePortraitScreen) {
    int number = 1;
    for (const BoardSize& board : kBoards) {
        SCOPED_TRACE(std::to_string(board.Width) + "x" + std::to_string(board.Height));
        // The level is fixed in the options, so each board needs a world of its own. The frame
        // comes before START so that the world's objects have started.
        TestWorld world(WithLevel(number++));
        world.Frame();
        world.LevelManager()->SetGAME_STATE(GAME_STATE::START);
        ASSERT_NE(world.LevelManager()->CurrentLevelData, nullptr);
        // These guards prove that the intended level was loaded on the expected screen; without
        // them a wrong level could be framed correctly and pass.
        ASSERT_EQ(world.LevelManager()->CurrentLevelData->Width, board.Width);
        ASSERT_EQ(world.World().ScreenSize(), glm::ivec2(540, 960));
        ExpectFramed(world, board);
    }
}

TEST_F(BoardCameraTest, WellAndBinStandCentredBelowTheFirstRow) {
    int number = 1;
    for (const BoardSize& board : kBoards) {
        SCOPED_TRACE(std::to_string(board.Width) + "x" + std::to_string(board.Height));
        TestWorld world(WithLevel(number++));
        world.Frame();
        world.LevelManager()->SetGAME_STATE(GAME_STATE::START);
        const engine::GameObject* well = world.World().Find("CreatorWell");
        const engine::GameObject* bin = world.World().Find("Bin");
        ASSERT_NE(well, nullptr);
        ASSERT_NE(bin, nullptr);
        const glm::vec3 wellAt = well->transform.GetPosition();
        const glm::vec3 binAt = bin->transform.GetPosition();
        // Halfway between the centres of the first and last columns. This works for even and odd
        // widths: column 3.5 on a board 6 wide, column 5 on one 9 wide.
        const float middle =
            (Constant::GridWorldPosition(1, 1).x + Constant::GridWorldPosition(board.Width, 1).x) *
            0.5f;
        // The near edge of row 1: half a cell towards the camera from its centre.
        const float firstRowEdge =
            Constant::GridWorldPosition(1, 1).z - Constant::GridSpaceZ * 0.5f;
        EXPECT_GT(wellAt.x, middle);
        EXPECT_LT(binAt.x, middle);
        // The average of both positions is the middle only when well and bin stand equally far
        // from it, one on each side.
        EXPECT_NEAR((wellAt.x + binAt.x) * 0.5f, middle, 1e-3f);
        EXPECT_LT(wellAt.z, firstRowEdge);
        EXPECT_FLOAT_EQ(wellAt.z, binAt.z);
        EXPECT_FLOAT_EQ(wellAt.y, 0.0f);
    }
}

TEST_F(BoardCameraTest, KeepsLookingDownFromBehindTheFirstRowAtTheSameAngle) {
    TestWorld world(WithLevel(4));
    world.Frame();
    const engine::Transform& before = MainCamera(world).GetGameObject().transform;
    // Taken as a value before START, because the reference keeps showing the live transform and
    // would give the new direction afterwards.
    const glm::vec3 forwardBefore = before.GetRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    world.LevelManager()->SetGAME_STATE(GAME_STATE::START);
    const engine::Transform& after = MainCamera(world).GetGameObject().transform;
    const glm::vec3 forwardAfter = after.GetRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // Both vectors have length 1, so the dot product is the cosine of the angle between them;
    // 0.9999 allows a turn of about 0.8 degrees.
    EXPECT_GT(glm::dot(forwardBefore, forwardAfter), 0.9999f);
    EXPECT_LT(after.GetPosition().z, Constant::GridWorldPosition(1, 1).z) << "behind the first row";
    EXPECT_GT(after.GetPosition().y, 0.0f);
}

TEST_F(BoardCameraTest, ReframesWhenTheScreenSizeChanges) {
    TestWorld world(WithLevel(4));
    world.Frame();
    world.LevelManager()->SetGAME_STATE(GAME_STATE::START);
    const glm::vec3 framedFor540 = MainCamera(world).GetGameObject().transform.GetPosition();
    // Width over height falls from about 0.56 to 0.46. The frame that follows gives the framer a
    // chance to notice the new size.
    world.World().SetHeadlessScreenSize({480, 1040});  // a narrower phone
    world.Frame();
    EXPECT_NE(MainCamera(world).GetGameObject().transform.GetPosition(), framedFor540);
    // Level 4 is the fourth entry, the 10x10 board; the width rule now asks for 336 of 480 pixels.
    ExpectFramed(world, kBoards[3]);
}

TEST_F(BoardCameraTest, DestroyedFramerNoLongerMovesTheCamera) {
    TestWorld world(WithLevel(2));
    world.Frame();
    engine::GameObject& cameraObject = MainCamera(world).GetGameObject();
    auto* framer = cameraObject.GetComponent<BoardCamera>();
    ASSERT_NE(framer, nullptr);
    cameraObject.DestroyComponent(*framer);
    // A frame passes before the position is recorded, so anything still pending from the removal
    // is not mistaken for a reaction to START.
    world.Frame();
    const glm::vec3 before = cameraObject.transform.GetPosition();
    world.LevelManager()->SetGAME_STATE(GAME_STATE::START);
    // Compared exactly: a framer still reacting to START would shift the camera, and even a small
    // shift must fail.
    EXPECT_EQ(cameraObject.transform.GetPosition(), before);
}

}  // namespace
