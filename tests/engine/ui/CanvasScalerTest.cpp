#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::ui::CanvasScaler;

TEST(CanvasScalerTest, BlendsWidthAndHeightRatiosInLogSpace) {
    struct Case {
        glm::vec2 Screen;
        float Match;
        float Expected;
    };
    const Case cases[] = {
        // Wide for the design (r = 1.5): fitting the height shrinks, fitting the width does not.
        {{1080, 1620}, 0.0f, 1.0f},
        {{1080, 1620}, 1.0f, 0.84375f},
        {{1080, 1620}, 0.5f, std::sqrt(0.84375f)},
        // The reference itself: 1 whatever the match.
        {{1080, 1920}, 0.0f, 1.0f},
        {{1080, 1920}, 0.5f, 1.0f},
        {{1080, 1920}, 1.0f, 1.0f},
        // Tall (r = 2.22): fitting the height grows past the width.
        {{1080, 2400}, 0.0f, 1.0f},
        {{1080, 2400}, 1.0f, 1.25f},
        {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
        // Half the reference in both directions.
        {{540, 960}, 0.0f, 0.5f},
        {{540, 960}, 0.5f, 0.5f},
        {{540, 960}, 1.0f, 0.5f},
        // Out-of-range matches are clamped.
        {{1080, 2400}, 3.0f, 1.25f},
        {{1080, 2400}, -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.Screen.x << " x " << c.Screen.y << " match " << c.Match);
        EXPECT_NEAR(CanvasScaler::Compute(c.Screen, {1080, 1920}, c.Match), c.Expected, 1e-5f);
    }
}

TEST(CanvasScalerTest, DegenerateSizesScaleByOne) {
    EXPECT_FLOAT_EQ(CanvasScaler::Compute({0, 1920}, {1080, 1920}, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(CanvasScaler::Compute({1080, 1920}, {1080, -1}, 0.5f), 1.0f);
}

class CanvasScalerScreenTest : public uitest::InterfaceTest {
protected:
    CanvasScalerScreenTest() : InterfaceTest({1080, 2400}) {}
};

TEST_F(CanvasScalerScreenTest, ScreenRootIsTheScreenDividedByTheScaleFactor) {
    engine::GameObject& screen = MakeScreen("screen");
    auto& scaler = *screen.GetComponent<CanvasScaler>();
    scaler.MatchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(scaler.ScaleFactor(), 1.25f);
    EXPECT_FLOAT_EQ(screen.GetComponent<engine::ui::Canvas>()->ScaleFactor(), 1.25f);
    const engine::ui::Rect root = engine::ui::RectTransform::PlacementOf(screen).Layout;
    EXPECT_FLOAT_EQ(root.Size().x, 864.0f);
    EXPECT_FLOAT_EQ(root.Size().y, 1920.0f);

    // A canvas without a scaler keeps screen pixels.
    engine::GameObject& plain = world.CreateObject("plain");
    plain.AddComponent<engine::ui::Canvas>();
    EXPECT_FLOAT_EQ(plain.GetComponent<engine::ui::Canvas>()->ScaleFactor(), 1.0f);
    // A disabled scaler does not count.
    scaler.SetEnabled(false);
    EXPECT_FLOAT_EQ(screen.GetComponent<engine::ui::Canvas>()->ScaleFactor(), 1.0f);
}

}  // namespace
