/*
 * Checks how a window's pixels are cut down to a portrait play area and how touches are carried
 * into that area. A table pairs window sizes with hand-worked rectangles; each row goes through
 * PortraitArea, and the rectangle it returns is handed to AreaPointers::Map together with a touch.
 * The later tests send several events through one mapper, because whether a MOVE or UP is passed
 * on depends on what became of the DOWN with the same pointer id.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Input.h"
#include "engine/sdl/PointerInput.h"
#include "engine/sdl/PortraitArea.h"

namespace {

using engine::PointerEvent;
using engine::PointerPhase;
using engine::sdl::AreaPointers;
using engine::sdl::PixelRect;
using engine::sdl::PortraitArea;

struct Touch {
    glm::vec2 Output;                 // where the finger lands in the window's pixels
    std::optional<glm::vec2> InArea;  // where the game sees it; nothing on a bar
};

struct ShapeCase {
    const char* Name;
    glm::ivec2 Window;
    PixelRect Area;
    Touch Touches[4];
};

// Areas worked out by hand: a wide window keeps its height and gets height * 9 / 16 of width; a
// very tall one keeps its width and gets width * 2.17 of height.
const ShapeCase kShapes[] = {
    {"portrait phone: whole window",
     {540, 960},
     {{0, 0}, {540, 960}},
     {{{0, 0}, glm::vec2(0, 0)},
      {{539, 959}, glm::vec2(539, 959)},
      {{270, 480}, glm::vec2(270, 480)},
      {{100, 900}, glm::vec2(100, 900)}}},
    {"landscape 1280 x 720: pillarboxed",
     {1280, 720},
     {{437, 0}, {405, 720}},
     {{{10, 360}, std::nullopt},
      {{436, 100}, std::nullopt},
      {{437, 0}, glm::vec2(0, 0)},
      {{841, 719}, glm::vec2(404, 719)}}},
    {"square 800 x 800: pillarboxed",
     {800, 800},
     {{175, 0}, {450, 800}},
     {{{174, 400}, std::nullopt},
      {{625, 400}, std::nullopt},
      {{400, 400}, glm::vec2(225, 400)},
      {{175, 799}, glm::vec2(0, 799)}}},
    {"a little short: 600 x 960 (1.6) gets the 16 : 9 area",
     {600, 960},
     {{30, 0}, {540, 960}},
     {{{29, 480}, std::nullopt},
      {{570, 480}, std::nullopt},
      {{300, 0}, glm::vec2(270, 0)},
      {{300, 959}, glm::vec2(270, 959)}}},
    {"a phone of 9 : 16 exactly: whole window",
     {1080, 1920},
     {{0, 0}, {1080, 1920}},
     {{{0, 0}, glm::vec2(0, 0)},
      {{1079, 1919}, glm::vec2(1079, 1919)},
      {{540, 960}, glm::vec2(540, 960)},
      {{1, 1}, glm::vec2(1, 1)}}},
    {"very tall 400 x 1000: letterboxed",
     {400, 1000},
     {{0, 66}, {400, 868}},
     {{{200, 10}, std::nullopt},
      {{200, 65}, std::nullopt},
      {{200, 66}, glm::vec2(200, 0)},
      {{399, 990}, std::nullopt}}},
};

TEST(PortraitArea, EachWindowShapeGetsItsAreaAndTouchesLandInIt) {
    for (const ShapeCase& shape : kShapes) {
        SCOPED_TRACE(shape.Name);
        const PixelRect area = PortraitArea(shape.Window);
        EXPECT_EQ(area.Origin, shape.Area.Origin);
        EXPECT_EQ(area.Size, shape.Area.Size);
        // Height over width, so taller areas give larger numbers: 720 / 405 is about 1.778 and 868
        // / 400 is 2.17. The slack of 0.01 covers whole-pixel sides and float division at the two
        // limits.
        const float ratio = static_cast<float>(area.Size.y) / static_cast<float>(area.Size.x);
        EXPECT_GE(ratio, engine::sdl::MIN_PORTRAIT_RATIO - 0.01f);
        EXPECT_LE(ratio, engine::sdl::MAX_PORTRAIT_RATIO + 0.01f);
        for (const Touch& touch : shape.Touches) {
            SCOPED_TRACE("touch at " + std::to_string(touch.Output.x) + ", " +
                         std::to_string(touch.Output.y));
            // The four touches of a row are separate presses, not one drag. A new mapper for each
            // keeps pointer 1 from carrying state over from the touch before.
            AreaPointers pointers;
            // Mapping subtracts the area's origin. In the 1280 x 720 row, x 841 becomes 841 - 437
            // = 404, the last column of an area 405 wide, while 436 is still on the left bar.
            const std::optional<PointerEvent> seen =
                pointers.Map({PointerPhase::DOWN, touch.Output, 1}, area);
            ASSERT_EQ(seen.has_value(), touch.InArea.has_value());
            if (seen) {
                EXPECT_EQ(seen->Position, *touch.InArea);
                EXPECT_EQ(seen->PointerId, 1);
            }
        }
    }
}

TEST(PortraitArea, AWindowWithNoSizeYetDrawsOnWhatThereIs) {
    // No ratio can be formed from a width of 0, so this pins the result to an empty area.
    EXPECT_EQ(PortraitArea({0, 0}).Size, glm::ivec2(0, 0));
}

TEST(AreaPointers, APressOnABarIsDroppedWithTheRestOfItsSteps) {
    const PixelRect area = PortraitArea({1280, 720});
    AreaPointers pointers;
    EXPECT_FALSE(pointers.Map({PointerPhase::DOWN, {20, 300}, 3}, area));
    // The mapper remembers that pointer 3 went down on a bar, so the position alone does not
    // decide: the same point is accepted below once a DOWN lands there.
    EXPECT_FALSE(pointers.Map({PointerPhase::MOVE, {600, 300}, 3}, area))
        << "sliding from the bar into the area does not start a drag";
    EXPECT_FALSE(pointers.Map({PointerPhase::UP, {600, 300}, 3}, area));
    // The same finger, pressed again in the area, counts.
    const auto again = pointers.Map({PointerPhase::DOWN, {600, 300}, 3}, area);
    ASSERT_TRUE(again.has_value());
    // 600 - 437 = 163; the area starts at y 0, so 300 stays as it is.
    EXPECT_EQ(again->Position, glm::vec2(163, 300));
}

TEST(AreaPointers, ADragThatStraysOntoABarGoesOnFromTheEdge) {
    const PixelRect area = PortraitArea({1280, 720});  // 405 x 720 at x 437
    AreaPointers pointers;
    ASSERT_TRUE(pointers.Map({PointerPhase::DOWN, {600, 300}, 0}, area));
    // Another finger on a bar meanwhile changes nothing for this one.
    EXPECT_FALSE(pointers.Map({PointerPhase::DOWN, {1200, 300}, 5}, area));
    // The area ends at 437 + 405 = 842, so x 1000 is held at 404.5, half a pixel inside the right
    // edge. The y of 310 is within the area and passes through unchanged.
    const auto out = pointers.Map({PointerPhase::MOVE, {1000, 310}, 0}, area);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->Position, glm::vec2(404.5f, 310));
    // The release must arrive even from outside the area, or the game would be left with a press
    // that never ends. Both coordinates are held at their lower limit, 0.
    const auto up = pointers.Map({PointerPhase::UP, {10, -40}, 0}, area);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->Phase, PointerPhase::UP);
    EXPECT_EQ(up->Position, glm::vec2(0, 0));
}

}  // namespace
