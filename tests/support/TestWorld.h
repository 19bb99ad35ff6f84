#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/World.h"
#include "harness/HeadlessFrame.h"

class BaseMonsterController;
class Facade;
class GameManager;
class GridController;

// The first world built with null devices, an in-memory preference store, a log capture and a
// fixed seed. Time moves only when a test advances it, in 1/60 s frames.
class TestWorld {
public:
    static constexpr float FrameSeconds = HeadlessFrameSeconds;

    struct Options {
        uint64_t Seed = 1234;
        std::filesystem::path DataRoot = SLIMEWELL_DATA_DIR;
        // The game's own pictures and sounds, whatever levels the data root holds.
        std::filesystem::path AssetRoot = SLIMEWELL_DATA_DIR;
        // Runs on the store before the profile loads (a returning player's saved values).
        std::function<void(engine::MemoryPreferenceStore&)> SeedPreferences;
        // A returning player who has done the first lesson ("DoTut01" 1 in the store before
        // SeedPreferences runs). False: a first start, which opens on the tutorial.
        bool TutorialDone = true;
        // False: an empty world (templates registered, no objects), for tests that build their own.
        bool BuildFirstWorld = true;
        // Runs on the world before the first world's objects exist (devices for drawing tests).
        std::function<void(engine::World&)> BeforeBuild;
    };

    TestWorld() : TestWorld(Options{}) {}
    explicit TestWorld(Options options);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    [[nodiscard]] engine::World& World() { return *m_World; }
    [[nodiscard]] engine::MemoryPreferenceStore& Preferences() { return *m_Preferences; }
    [[nodiscard]] engine::LogCapture& Log() { return m_Log; }
    [[nodiscard]] Facade* Root() const { return m_Root; }
    [[nodiscard]] GameManager* LevelManager() const { return m_LevelManager; }

    void Frame() { m_World->Step(FrameSeconds); }
    // A finger down and up on the centre of an interface control, one frame each, through the
    // pointer queue (layouts are brought up to date first).
    void Tap(const engine::Component& control);
    // Where the main camera shows a world point, in screen pixels (the origin when there is no
    // main camera, with a test failure).
    [[nodiscard]] glm::vec2 ScreenOf(const glm::vec3& worldPoint);
    // Steps whole frames until `seconds` of real time have passed (rounded to the nearest frame).
    void Advance(float seconds);

    // Starts the profile's level (or, with `level`, that one once) the way the home screen's
    // start does: START, the home screen hidden and the gameplay screen shown; no frame passes.
    void StartLevel(std::optional<int> level = std::nullopt);
    // The board's cell at (x, z); a test failure and null when the board has none.
    [[nodiscard]] GridController* Cell(int x, int z);
    // The monster standing on `cell`, or null.
    [[nodiscard]] static BaseMonsterController* MonsterOn(const GridController& cell);

private:
    engine::LogCapture m_Log;  // declared first: it hears the world's teardown too
    std::unique_ptr<engine::World> m_World;
    engine::MemoryPreferenceStore* m_Preferences = nullptr;
    Facade* m_Root = nullptr;
    GameManager* m_LevelManager = nullptr;
};
