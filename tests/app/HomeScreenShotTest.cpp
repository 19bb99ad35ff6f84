/*
 * Draws the game's screens off-screen and judges the frames by the mean colour of small patches,
 * not by stored pictures. Each test builds a world with DrawnOffScreen, lets it run, reads the
 * pixels back and samples them with MeanColour; the limits are loose ranges and differences, so
 * slight changes in shading pass. When SLIMEWELL_KEEP_SHOTS names a folder, the frames are also
 * saved there as PNG files to look at.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/sdl/OffscreenDevice.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "meta/pfb_Home.h"
#include "meta/pfb_TutorialPanel.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

namespace {

// The sample points written as numbers below, such as (124, 55) and (20, 900), are pixels of a
// frame of this size and have to be chosen anew if it changes.
constexpr glm::ivec2 kScreen{540, 960};

// The device and the rasterizer are handed over in the BeforeBuild hook. The lambda captures
// nothing, so the options can outlive this function.
TestWorld::Options DrawnOffScreen() {
    TestWorld::Options options;
    options.BeforeBuild = [](engine::World& world) {
        world.SetRenderDevice(engine::sdl::OffscreenDevice::Create(kScreen));
        world.SetTextRasterizer(std::make_unique<engine::sdl::TtfTextRasterizer>());
    };
    return options;
}

// Mean colour of a small square around a screen point.
glm::vec3 MeanColour(const engine::Image& image, glm::vec2 centre, int half = 3) {
    glm::vec3 sum(0.0f);
    int count = 0;
    // Both ends are included: half = 3 covers 7 x 7 = 49 pixels. Fractions of the centre are cut
    // off, and nothing is clipped here, so callers pick points at least `half` pixels from the
    // edges.
    for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y) {
        for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half;
             ++x) {
            const engine::Color32 c = image.GetPixel(x, y);
            // Channels stay on the scale of 0 to 255, which the limits in the tests refer to.
            sum += glm::vec3(c.R, c.G, c.B);
            ++count;
        }
    }
    return sum / static_cast<float>(count);
}

TEST(HomeScreenShotTest, TheStartButtonIsDrawnWhereItsRectangleIs) {
    TestWorld world(DrawnOffScreen());
    world.Advance(0.5f);
    const pfb_Home& home = *UIManager::Existing()->pfb_Home;
    // The sample points come from the button's own rectangle, so the test follows the button when
    // the layout moves it.
    const auto* rect = home.btnStart->GetGameObject().GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const engine::ui::Rect onScreen = rect->GetScreenRect();
    // With more than 100 pixels of width, the point 12 % in lies over 12 pixels from the left
    // edge, and the 7-pixel patch stays on the button.
    ASSERT_GT(onScreen.Size().x, 100.0f);

    const auto shot = world.World().GetRenderDevice()->ReadPixels();
    ASSERT_TRUE(shot.has_value());
    // Screen coordinates are used as pixel coordinates below, which needs a frame as wide as the
    // screen.
    ASSERT_EQ(shot->Width(), kScreen.x);

    // The green play button: its left part (away from the caption) is green, not background.
    const glm::vec2 inside{onScreen.Min.x + onScreen.Size().x * 0.12f, onScreen.Center().y};
    const glm::vec3 button = MeanColour(*shot, inside);
    // Green has to lead both other channels by more than 20: a mean of (90, 180, 60) passes, (150,
    // 160, 100) does not.
    EXPECT_GT(button.g, button.r + 20.0f) << "green face";
    EXPECT_GT(button.g, button.b + 20.0f);
    const glm::vec3 outside = MeanColour(*shot, {onScreen.Min.x - 30.0f, onScreen.Center().y});
    // The distance between the two colours taken as points in RGB space, so a difference in any
    // channel counts.
    EXPECT_GT(glm::length(button - outside), 40.0f)
        << "the button stands out from what is around it";

    if (const char* keep = std::getenv("SLIMEWELL_KEEP_SHOTS")) {
        EXPECT_TRUE(engine::sdl::SavePng(*shot, std::filesystem::path(keep) / "home.png"));
    }
}

// The badge of the test banner: yellow, as nothing else at the top of the game's screens is.
bool IsBannerBadge(const glm::vec3& colour) {
    // The low blue limit tells yellow from white: (230, 190, 40) passes, (255, 255, 255) does not.
    return colour.r > 200.0f && colour.g > 150.0f && colour.b < 90.0f;
}

TEST(HomeScreenShotTest, TheTestBannerIsDrawnAcrossTheTopOfTheHomeScreenOnly) {
    TestWorld world(DrawnOffScreen());
    world.Advance(0.5f);
    const auto home = world.World().GetRenderDevice()->ReadPixels();
    ASSERT_TRUE(home.has_value());
    // The badge on the left of the strip, the dark face across the rest of it.
    const glm::vec2 badge{124.0f, 55.0f};
    EXPECT_TRUE(IsBannerBadge(MeanColour(*home, badge)));
    const glm::vec3 face = MeanColour(*home, {520.0f, 8.0f});
    // The sum of three channels, so the mean per channel stays below 50.
    EXPECT_LT(face.r + face.g + face.b, 150.0f) << "the strip's dark face";
    // Just below the strip, the home screen's own sky.
    const glm::vec3 below = MeanColour(*home, {270.0f, 85.0f});
    EXPECT_GT(below.b, 180.0f);

    world.StartLevel();
    world.Advance(0.2f);
    const auto level = world.World().GetRenderDevice()->ReadPixels();
    ASSERT_TRUE(level.has_value());
    // Samples the same point as on the home screen, where the check above has shown that it hits
    // the badge when a banner is there.
    EXPECT_FALSE(IsBannerBadge(MeanColour(*level, badge))) << "no banner in a level";

    if (const char* keep = std::getenv("SLIMEWELL_KEEP_SHOTS")) {
        EXPECT_TRUE(engine::sdl::SavePng(*home, std::filesystem::path(keep) / "home-banner.png"));
        EXPECT_TRUE(
            engine::sdl::SavePng(*level, std::filesystem::path(keep) / "level-no-banner.png"));
    }
}

}  // namespace

namespace {

// Shows one screen with one of its popups open and returns the frame.
engine::Image Shoot(TestWorld& world, UIBehavior& screen, engine::GameObject* popup) {
    // The screen and its popup must be active before the frame is drawn, and the pixels read
    // before the popup closes. Closing it keeps it out of the next shot.
    screen.ActivePopup(true);
    if (popup != nullptr) {
        popup->SetActive(true);
    }
    world.Frame();
    auto shot = world.World().GetRenderDevice()->ReadPixels();
    if (popup != nullptr) {
        popup->SetActive(false);
    }
    // A failed read becomes an empty image, which the caller can test for.
    return shot ? *shot : engine::Image();
}

TEST(ScreenShotTest, PopupsDarkenTheScreenAroundTheirPanel) {
    TestWorld world(DrawnOffScreen());
    world.Advance(0.2f);
    UIManager& screens = *UIManager::Existing();
    // Taken before any popup has been opened, and saved at the end for comparison by eye.
    const engine::Image plain = Shoot(world, *screens.pfb_GamePlay, nullptr);
    struct Case {
        const char* name;
        UIBehavior* screen;
        engine::GameObject* popup;
    } cases[] = {
        {"buy-more", screens.pfb_GamePlay, &screens.pfb_GamePlay->PopupBuyMore->GetGameObject()},
        {"win", screens.pfb_Result, &screens.pfb_Result->PopupWin->GetGameObject()},
        {"lose", screens.pfb_Result, &screens.pfb_Result->PopupLose->GetGameObject()},
        {"guide", screens.pfb_Home, &screens.pfb_Home->PopupGuide->GetGameObject()},
        {"lives", screens.pfb_Home, &screens.pfb_Home->PopupBuyMoreLife->GetGameObject()},
    };
    const char* keep = std::getenv("SLIMEWELL_KEEP_SHOTS");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Image shot = Shoot(world, *c.screen, c.popup);
        ASSERT_FALSE(shot.Empty());
        // A corner of the screen is dimmed; the middle shows the light panel.
        const glm::vec3 corner = MeanColour(shot, {20.0f, 900.0f});
        // Limits on the sum of three channels, at most 765. A corner of 200 needs a middle above
        // 350.
        EXPECT_LT(corner.r + corner.g + corner.b, 250.0f);
        const glm::vec3 middle = MeanColour(shot, {270.0f, 480.0f}, 2);
        EXPECT_GT(middle.r + middle.g + middle.b, corner.r + corner.g + corner.b + 150.0f);
        if (keep != nullptr) {
            EXPECT_TRUE(engine::sdl::SavePng(
                shot, std::filesystem::path(keep) / (std::string(c.name) + ".png")));
        }
    }
    if (keep != nullptr) {
        EXPECT_TRUE(engine::sdl::SavePng(plain, std::filesystem::path(keep) / "gameplay.png"));
    }
}

}  // namespace
