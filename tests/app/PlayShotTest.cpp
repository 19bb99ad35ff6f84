/*
 * Starts a level in an off-screen world, taps the well through the pointer queue and compares the
 * number of occupied cells before and after. The tap's position comes from projecting the well
 * through the main camera, so the test also fails when the well leaves the view. The final frame
 * can be kept as a picture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Camera.h"
#include "engine/sdl/OffscreenDevice.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "meta/pfb_Home.h"
#include "pieces/BaseMainController.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

namespace {

constexpr glm::ivec2 kScreen{540, 960};

// A level started as the home screen's start button will start it, then the well touched
// through the pointer, all drawn off-screen.
TEST(PlayShotTest, TouchingTheWellFillsTheDrawnBoardWithSlimes) {
    TestWorld::Options options;
    options.BeforeBuild = [](engine::World& world) {
        world.SetRenderDevice(engine::sdl::OffscreenDevice::Create(kScreen));
        world.SetTextRasterizer(std::make_unique<engine::sdl::TtfTextRasterizer>());
    };
    TestWorld world(options);
    world.Frame();
    world.StartLevel();
    world.Advance(0.5f);

    MapManager& board = *world.LevelManager()->MapManager;
    ASSERT_FALSE(board.ListGridController.empty());
    const auto countPieces = [&board] {
        int pieces = 0;
        for (const GridController* cell : board.ListGridController) {
            pieces += cell->isEmpty ? 0 : 1;
        }
        return pieces;
    };
    // Counted before the tap, so that pieces the level starts with are not taken for new slimes.
    const int targets = countPieces();

    // Touch the well where the camera shows it.
    engine::GameObject* well = world.World().Find("CreatorWell");
    ASSERT_NE(well, nullptr);
    // x and y are pixels; z is the depth, positive only in front of the camera.
    const glm::vec3 onScreen =
        engine::Camera::Main()->WorldToScreenPoint(well->transform.GetPosition(), kScreen);
    ASSERT_GT(onScreen.z, 0.0f) << "the well is in front of the camera";
    ASSERT_GE(onScreen.x, 0.0f);
    ASSERT_LE(onScreen.x, static_cast<float>(kScreen.x));
    ASSERT_LE(onScreen.y, static_cast<float>(kScreen.y)) << "the well is on the screen";
    // Press and release at one point, with no move between them, make a tap rather than a drag.
    world.World().GetInput().Push({engine::PointerPhase::DOWN, {onScreen.x, onScreen.y}, 0});
    world.World().GetInput().Push({engine::PointerPhase::UP, {onScreen.x, onScreen.y}, 0});
    world.Advance(3.0f);

    // At least 11 new pieces are needed: a level starting with 4 must reach 15.
    EXPECT_GT(countPieces(), targets + 10) << "slimes arrived on the board";
    const auto shot = world.World().GetRenderDevice()->ReadPixels();
    ASSERT_TRUE(shot.has_value());
    if (const char* keep = std::getenv("SLIMEWELL_KEEP_SHOTS")) {
        EXPECT_TRUE(engine::sdl::SavePng(*shot, std::filesystem::path(keep) / "play.png"));
    }
}

}  // namespace
