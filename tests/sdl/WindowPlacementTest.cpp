/*
 * Runs FitToDisplays over a table of remembered window placements and the displays now present. A
 * window that still belongs to a display keeps its place or is moved and shrunk into it; one whose
 * display is gone keeps only a size, cut down if needed; and an unusable size gives no placement
 * at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/sdl/WindowPlacement.h"

namespace {

using engine::sdl::FitToDisplays;
using engine::sdl::PixelRect;
using engine::sdl::Placement;

// Two displays side by side: a laptop's 1366 x 740 usable area and a 1920 x 1040 monitor right
// of it.
const std::vector<PixelRect> kDisplays{{{0, 0}, {1366, 740}}, {{1366, 0}, {1920, 1040}}};

TEST(WindowPlacementTest, ARememberedPlaceIsFittedToTheDisplaysThereAreNow) {
    struct Case {
        const char* Name;
        Placement Remembered;
        std::vector<PixelRect> Displays;
        // Absence has two levels here. An empty optional means nothing can be restored, while a
        // Placement without a position still carries a size and leaves the window to be centred.
        std::optional<Placement> Expected;
    };
    // Worked from the laptop's height of 740: a window 700 high at y 300 would end at 1000, so it
    // moves up to 740 - 700 = 40. One 960 high cannot fit and shrinks to 740.
    const Case cases[] = {
        {"inside the laptop: kept",
         {glm::ivec2(100, 20), {540, 700}},
         kDisplays,
         Placement{glm::ivec2(100, 20), {540, 700}}},
        {"on the monitor: kept",
         {glm::ivec2(2000, 20), {600, 1000}},
         kDisplays,
         Placement{glm::ivec2(2000, 20), {600, 1000}}},
        {"reaching past the laptop's bottom: moved up",
         {glm::ivec2(400, 300), {540, 700}},
         kDisplays,
         Placement{glm::ivec2(400, 40), {540, 700}}},
        {"taller than the laptop: shrunk and moved in",
         {glm::ivec2(10, 0), {540, 960}},
         kDisplays,
         Placement{glm::ivec2(10, 0), {540, 740}}},
        {"the monitor is gone: centred on the laptop at a size that fits",
         {glm::ivec2(2000, 20), {600, 1000}},
         {{{0, 0}, {1366, 740}}},
         Placement{std::nullopt, {600, 740}}},
        {"off every display to the left: centred",
         {glm::ivec2(-3000, 0), {540, 700}},
         kDisplays,
         Placement{std::nullopt, {540, 700}}},
        {"no display known: centred at its size",
         {glm::ivec2(5, 5), {540, 700}},
         {},
         Placement{std::nullopt, {540, 700}}},
        {"a size too small to be one: none",
         {glm::ivec2(5, 5), {40, 700}},
         kDisplays,
         std::nullopt},
        {"no size at all: none", {glm::ivec2(5, 5), {0, 0}}, kDisplays, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FitToDisplays(c.Remembered, c.Displays), c.Expected);
    }
}

}  // namespace
