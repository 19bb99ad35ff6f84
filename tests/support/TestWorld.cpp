/*
 * Drives a headless game world for tests. The constructor gives the world its devices and saved
 * values before any game object exists. After that, time moves only when a frame is stepped, which
 * Tap and Advance do themselves. The root and level manager stay null when the first world is not
 * built, so StartLevel needs a built one.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "content/FirstWorld.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/sdl/Png.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "harness/LevelStart.h"
#include "meta/pfb_Home.h"
#include "pieces/BaseMonsterController.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

TestWorld::TestWorld(Options options) {
    engine::Log::SetConsoleEnabled(false);
    engine::WorldSettings settings;
    settings.Seed = options.Seed;
    settings.DataRoot = options.DataRoot;
    settings.AssetRoot = options.AssetRoot;
    m_World = std::make_unique<engine::World>(settings);
    // The art's pages are read as the game reads them.
    m_World->SetImageDecoder(std::make_unique<engine::sdl::ImageFileDecoder>());
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    // Kept before ownership moves to the world below; the pointer is good only while the world
    // lives.
    m_Preferences = store.get();
    if (options.TutorialDone) {
        store->SetInt("DoTut01", 1);
    }
    // Comes after the tutorial flag, so a test's own value for that key wins.
    if (options.SeedPreferences) {
        options.SeedPreferences(*store);
    }
    m_World->SetPreferences(std::move(store));
    if (options.BeforeBuild) {
        options.BeforeBuild(*m_World);
    }
    if (options.BuildFirstWorld) {
        const FirstWorld built = FirstWorld::Build(*m_World);
        m_Root = built.Root;
        m_LevelManager = built.LevelManager;
    } else {
        FirstWorld::RegisterTemplates(*m_World);
    }
}

TestWorld::~TestWorld() {
    // Torn down while the console is still off and the log capture, a member, is still alive.
    m_World.reset();
    engine::Log::SetConsoleEnabled(true);
}

void TestWorld::Tap(const engine::Component& control) {
    // The centre is read from the placement, which would be stale if the layout had changed since
    // the last frame.
    engine::ui::LayoutGroup::ApplyAll(*m_World);
    const glm::vec2 at =
        engine::ui::RectTransform::PlacementOf(control.GetGameObject()).Screen.Center();
    m_World->GetInput().Push({engine::PointerPhase::DOWN, at, 0});
    Frame();
    m_World->GetInput().Push({engine::PointerPhase::UP, at, 0});
    Frame();
}

glm::vec2 TestWorld::ScreenOf(const glm::vec3& worldPoint) {
    const engine::Camera* camera = engine::Camera::Main(*m_World);
    EXPECT_NE(camera, nullptr) << "no main camera";
    if (camera == nullptr) {
        return {0.0f, 0.0f};
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPoint, m_World->ScreenSize());
    // Does not stop the test: a point behind the camera still yields coordinates.
    EXPECT_GT(screen.z, 0.0f) << "the point is in front of the camera";
    return {screen.x, screen.y};
}

void TestWorld::Advance(float seconds) {
    // Rounded, not cut off: 0.7 s comes out a hair under 42 frames in floats and must still step
    // 42.
    const long frames =
        std::lround(static_cast<double>(seconds) / static_cast<double>(FrameSeconds));
    for (long i = 0; i < frames; ++i) {
        Frame();
    }
}

void TestWorld::StartLevel(std::optional<int> level) {
    EXPECT_TRUE(LevelStart::Play(*m_LevelManager, level)) << "the level started without screens";
}

GridController* TestWorld::Cell(int x, int z) {
    // A world without a manager or map ends in the same test failure as a missing cell.
    MapManager* map = m_LevelManager != nullptr ? m_LevelManager->MapManager : nullptr;
    GridController* cell = map != nullptr ? map->GetGridById(x, z) : nullptr;
    EXPECT_NE(cell, nullptr) << "no cell at (" << x << ", " << z << ")";
    return cell;
}

BaseMonsterController* TestWorld::MonsterOn(const GridController& cell) {
    // A cell held by something else, such as a target, also gives null.
    return cell.isEmpty ? nullptr : dynamic_cast<BaseMonsterController*>(cell.BaseObj);
}
