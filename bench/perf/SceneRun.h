#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What one in-process play of a scripted scene measured. Frame times are of World::Step alone
// (the script's touches are queued before it and not counted); allocations are those made inside
// World::Step on the frames after the warm-up.
struct SceneResult {
    bool Ok = false;
    std::string Error;
    long Frames = 0;
    double GameSeconds = 0.0;
    // Wall seconds of the whole loop: the script's touches and every frame.
    double WallSeconds = 0.0;
    std::vector<double> FrameMicroseconds;
    long MeasuredFrames = 0;  // frames after the warm-up
    std::size_t Allocations = 0;
    std::size_t AllocatedBytes = 0;
    std::size_t MostAllocationsInAFrame = 0;
    long FramesWithoutAllocation = 0;
    // Drawn runs: frames that copied the kept layer, and the draw list's items in all and
    // taken from the kept layer, summed over the frames.
    long FramesFromKeptLayer = 0;
    std::size_t DrawnItems = 0;
    std::size_t KeptItems = 0;
    // What the scene did, from the sounds it asked for: a check that it played as scripted.
    long Merges = 0;
    long DropletHits = 0;
};

struct SceneOptions {
    // Holds Levels/ and GridConfig.json.
    std::filesystem::path DataDir;
    std::filesystem::path Script;
    uint64_t Seed = 7;
    std::string Clock = "2026-12-23T10:00:00Z";
    int Level = 1;
    // Draw every frame with the off-screen renderer at 540 x 960; headless otherwise.
    bool Offscreen = false;
    // Stop after this much game time; the script's own end otherwise.
    std::optional<double> UntilSeconds;
    // Game seconds at whose end frames start to count for allocations.
    double WarmUpSeconds = 15.0;
    // Keep the call stack of every allocation counted (see AllocationCounter.h).
    bool RecordAllocationSites = false;
    // Called now and then with the game time reached, to show progress.
    std::function<void(double gameSeconds)> Progress;
};

// Builds the first world as the game binary does (`--headless --level N --seed S --clock C`
// with a fresh profile) and plays the script into it frame by frame.
[[nodiscard]] SceneResult PlayScene(const SceneOptions& options);

// Milliseconds from nothing to the end of the first frame of a fresh first world (headless,
// fresh profile, home screen): the device set-up, the world's build, the art and the first Step.
[[nodiscard]] double FirstFrameMilliseconds();
