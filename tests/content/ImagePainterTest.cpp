#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "content/ImagePainter.h"

namespace {

constexpr engine::Color32 kRed{255, 0, 0, 255};

double AlphaSum(const engine::Image& image) {
    double sum = 0.0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            sum += image.GetPixel(x, y).A / 255.0;
        }
    }
    return sum;
}

// What Field should paint, pixel by pixel with no shortcuts: an opaque colour over a clear
// image covers each pixel by 0.5 - distance (in pixels), clamped to 0..1.
engine::Image Reference(int size, float scale, const std::function<float(glm::vec2)>& shape) {
    engine::Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p((static_cast<float>(x) + 0.5f) / scale,
                              (static_cast<float>(y) + 0.5f) / scale);
            const float coverage = std::clamp(0.5f - shape(p) * scale, 0.0f, 1.0f);
            const auto alpha = static_cast<uint8_t>(coverage * 255.0f + 0.5f);
            image.SetPixel(
                x, y, alpha > 0 ? engine::Color32{255, 0, 0, alpha} : engine::Color32{0, 0, 0, 0});
        }
    }
    return image;
}

TEST(ImagePainterTest, FieldSkipsOnlyPixelsItWouldLeaveUntouched) {
    // Far from an edge Field decides whole runs of pixels from one distance; the result must be
    // what asking for every pixel gives, for exact and for approximate distances alike.
    const std::array<glm::vec2, 5> kite{{{20, 10}, {100, 30}, {110, 100}, {60, 70}, {14, 112}}};
    struct Case {
        const char* Name;
        std::function<float(glm::vec2)> Shape;
    };
    const Case cases[] = {
        {"disc",
         [](glm::vec2 p) {
             return Sdf::Disc(p, {64, 64}, 50);
         }},
        {"flat ellipse",
         [](glm::vec2 p) {
             return Sdf::Ellipse(p, {64, 70}, {60, 9});
         }},
        {"tall ellipse",
         [](glm::vec2 p) {
             return Sdf::Ellipse(p, {64, 64}, {7, 58});
         }},
        {"rounded box",
         [](glm::vec2 p) {
             return Sdf::RoundedBox(p, {8, 20}, {120, 90}, 16);
         }},
        {"star",
         [](glm::vec2 p) {
             return Sdf::Star(p, {64, 66}, 60, 24);
         }},
        {"concave polygon", [&kite](glm::vec2 p) { return Sdf::Polygon(p, kite); }},
        {"arc",
         [](glm::vec2 p) {
             return Sdf::Arc(p, {64, 64}, 40, 9, 0.3f, 4.0f);
         }},
        {"blob with a hole",
         [](glm::vec2 p) {
             const float blob = ImagePainter::SmoothUnion(Sdf::Disc(p, {44, 64}, 30),
                                                          Sdf::Disc(p, {88, 60}, 28), 20);
             return std::max(blob, -Sdf::Disc(p, {64, 62}, 12));
         }},
    };
    for (const float scale : {1.0f, 0.75f, 2.0f}) {
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(row.Name) + " at scale " + std::to_string(scale));
            const int size = static_cast<int>(128.0f * scale);
            engine::Image painted(size, size);
            ImagePainter painter(painted);
            painter.SetTransform(scale, {0.0f, 0.0f});
            painter.Field({0, 0}, {128, 128}, kRed, row.Shape);
            const engine::Image expected = Reference(size, scale, row.Shape);
            int worst = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    worst = std::max(
                        worst, std::abs(painted.GetPixel(x, y).A - expected.GetPixel(x, y).A));
                }
            }
            EXPECT_LE(worst, 1);
        }
    }
}

TEST(ImagePainterTest, DiscCoversItsArea) {
    engine::Image image(64, 64);
    ImagePainter(image).Disc({32, 32}, 20, kRed);
    const double area = std::numbers::pi * 20.0 * 20.0;
    EXPECT_NEAR(AlphaSum(image), area, area * 0.01);
}

TEST(ImagePainterTest, OutlineStaysOutsideASeeThroughFill) {
    engine::Image image(64, 64);
    const engine::Color32 fill{0, 0, 255, 128};
    const engine::Color32 outline{0, 0, 0, 255};
    ImagePainter(image).Outlined({12, 12}, {52, 52}, fill, outline, 4.0f, [](glm::vec2 p) {
        return Sdf::Disc(p, {32, 32}, 20);
    });
    // Well inside: the fill over nothing. In the band: the outline alone.
    EXPECT_EQ(image.GetPixel(32, 32), fill);
    EXPECT_EQ(image.GetPixel(32, 29), fill);
    EXPECT_EQ(image.GetPixel(32, 9), outline);  // 22.5 from the centre, 2.5 outside the disc
    EXPECT_EQ(image.GetPixel(32, 4).A, 0);      // beyond the band
}

TEST(ImagePainterTest, ScaleAboutKeepsItsPointInPlace) {
    engine::Image image(128, 128);
    ImagePainter painter(image);
    painter.SetTransform(0.5f, {10.0f, 0.0f});
    painter.ScaleAbout({100.0f, 200.0f}, 0.6f);
    // Design point (100, 200) sat on pixel (60, 100) before and still does.
    painter.Disc({100.0f, 200.0f}, 10.0f, kRed);  // 3 pixels across after scaling
    EXPECT_EQ(image.GetPixel(60, 100), kRed);
    EXPECT_EQ(image.GetPixel(64, 100).A, 0);
    EXPECT_FLOAT_EQ(painter.Scale(), 0.3f);
}

TEST(ImagePainterTest, ResizedAveragesWithoutDarkeningEdges) {
    // Left half opaque red, right half clear: the clear pixels must not pull the colour to black.
    engine::Image source(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 2; ++x) {
            source.SetPixel(x, y, kRed);
        }
    }
    const engine::Image halves = ImagePainter::Resized(source, 2, 1);
    EXPECT_EQ(halves.GetPixel(0, 0), kRed);
    EXPECT_EQ(halves.GetPixel(1, 0).A, 0);

    const engine::Image one = ImagePainter::Resized(source, 1, 1);
    EXPECT_EQ(one.GetPixel(0, 0), (engine::Color32{255, 0, 0, 128}));

    const engine::Image three = ImagePainter::Resized(source, 3, 3);
    EXPECT_EQ(three.GetPixel(0, 2), kRed);
    // Half red, half clear: red at half strength (127.5, give or take rounding).
    const engine::Color32 middle = three.GetPixel(1, 1);
    EXPECT_EQ(middle.R, 255);
    EXPECT_NEAR(middle.A, 127.5, 0.6);
    EXPECT_EQ(three.GetPixel(2, 0).A, 0);
}

TEST(ImagePainterTest, PaintsBlendFromTheirStartToTheirEnd) {
    const engine::Color32 top{0, 0, 0, 255};
    const engine::Color32 bottom{200, 100, 50, 255};
    const Paint vertical = Paint::Vertical(top, bottom, 10.0f, 30.0f);
    EXPECT_EQ(vertical.At(99.0f, 0.0f), top);
    EXPECT_EQ(vertical.At(-5.0f, 20.0f), (engine::Color32{100, 50, 25, 255}));
    EXPECT_EQ(vertical.At(0.0f, 60.0f), bottom);

    const Paint radial = Paint::Radial(top, bottom, {0.0f, 0.0f}, 10.0f);
    EXPECT_EQ(radial.At(0.0f, 0.0f), top);
    EXPECT_EQ(radial.At(3.0f, 4.0f), (engine::Color32{100, 50, 25, 255}));
    EXPECT_EQ(radial.At(30.0f, 0.0f), bottom);
}

TEST(ImagePainterTest, StarDistanceIsZeroOnItsCornersAndNegativeInside) {
    const glm::vec2 centre(50.0f, 50.0f);
    EXPECT_LT(Sdf::Star(centre, centre, 40.0f, 16.0f), -10.0f);
    EXPECT_NEAR(Sdf::Star({50.0f, 10.0f}, centre, 40.0f, 16.0f), 0.0f, 1e-3f);  // top point
    EXPECT_NEAR(Sdf::Star({50.0f, 0.0f}, centre, 40.0f, 16.0f), 10.0f, 1e-3f);  // above it
    // The inner corner between the top point and the one to its right, 36 degrees round.
    const float angle = std::numbers::pi_v<float> / 5.0f;
    const glm::vec2 inner(50.0f + 16.0f * std::sin(angle), 50.0f - 16.0f * std::cos(angle));
    EXPECT_NEAR(Sdf::Star(inner, centre, 40.0f, 16.0f), 0.0f, 1e-3f);
    EXPECT_GT(Sdf::Star({50.0f, 50.0f + 30.0f}, centre, 40.0f, 16.0f), 0.0f);  // between legs
}

}  // namespace
