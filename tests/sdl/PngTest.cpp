/*
 * Checks the PNG writer by what it leaves on disk. A good file is decoded with SDL_image and not
 * with engine code, so a mistake shared by a writer and a reader could not hide. For images that
 * cannot be written, the tests expect a false result, no file and one logged error. The fixture
 * gives each test its own temporary folder and removes it afterwards.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/sdl/Png.h"

namespace {

using engine::Color32;
using engine::Image;

class PngTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps tests that run in parallel processes apart, even with the same
        // seed. The path is built here because current_test_info is null when no test is running.
        folder =
            std::filesystem::temp_directory_path() /
            ("slimewell-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(PngTest, WrittenPixelsReadBackTheSame) {
    Image image(3, 2);
    image.SetPixel(0, 0, {255, 0, 0, 255});
    image.SetPixel(1, 0, {0, 255, 0, 255});
    image.SetPixel(2, 0, {0, 0, 255, 255});
    // This pixel and the next are partly and wholly transparent. They would catch a writer that
    // multiplies colour by alpha or drops the colour of invisible pixels.
    image.SetPixel(0, 1, {10, 20, 30, 128});
    image.SetPixel(1, 1, {255, 255, 255, 0});
    image.SetPixel(2, 1, {200, 100, 50, 255});
    const std::filesystem::path file = folder / "shot.png";
    ASSERT_TRUE(engine::sdl::SavePng(image, file));

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader chooses the surface's format itself. RGBA32 means the bytes R, G, B, A in memory
    // on any machine, so p[0] to p[3] below are the channels in that order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a separate surface, so this one can go now, before an assertion could
    // leave the test and leak it.
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(rgba->w, 3);
    ASSERT_EQ(rgba->h, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE("pixel " + std::to_string(x) + ", " + std::to_string(y));
            // Rows are pitch bytes apart, which may be more than 3 * 4 because of padding, so the
            // offset must not be worked out from the width.
            const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            EXPECT_EQ((Color32{p[0], p[1], p[2], p[3]}), image.GetPixel(x, y));
        }
    }
    SDL_FreeSurface(rgba);
}

TEST_F(PngTest, AFileThatCannotBeWrittenIsAFailureNamingIt) {
    engine::LogCapture capture;
    // The parent of this path does not exist, and SavePng is expected to fail rather than create
    // it.
    const std::filesystem::path file = folder / "missing-folder" / "shot.png";
    EXPECT_FALSE(engine::sdl::SavePng(Image(2, 2, {1, 2, 3, 255}), file));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::ERROR, file.string()), 1);
}

TEST_F(PngTest, AnEmptyImageIsNotWritten) {
    engine::LogCapture capture;
    const std::filesystem::path file = folder / "empty.png";
    EXPECT_FALSE(engine::sdl::SavePng(Image(), file));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::ERROR, "empty"), 1);
}

}  // namespace
