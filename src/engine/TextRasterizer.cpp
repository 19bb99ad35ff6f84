/*
 * Draws text outlines by widening alpha: the default RenderOutline renders the text and hands the
 * picture to GrowCoverage, which applies a pen built by RoundPen. Each output pixel gathers from
 * the source instead of the source painting outwards, so a pixel is written at most once. Nothing
 * is kept between calls.
 */
#include "engine/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {
// One step of the round pen: an offset and how much of a neighbour's alpha it passes on (1 well
// inside the pen, falling to 0 across its last pixel, which gives the edge its softness).
struct PenStep {
    int X = 0;
    int Y = 0;
    float Weight = 0.0f;
};

std::vector<PenStep> RoundPen(int radius) {
    std::vector<PenStep> pen;
    // The extra half pixel centres the fade on the radius: for radius 1 the reach is 1.5, so the
    // centre weighs 1, a side neighbour 0.5 and a diagonal one about 0.09.
    const float reach = static_cast<float>(radius) + 0.5f;
    for (int y = -radius; y <= radius; ++y) {
        for (int x = -radius; x <= radius; ++x) {
            const float distance = std::sqrt(static_cast<float>(x * x + y * y));
            const float weight = std::clamp(reach - distance, 0.0f, 1.0f);
            if (weight > 0.0f) {
                pen.push_back({x, y, weight});
            }
        }
    }
    return pen;
}
}  // namespace

Image ITextRasterizer::RenderOutline(std::string_view utf8, int pixelSize, int outlineWidth) {
    return GrowCoverage(Render(utf8, pixelSize), outlineWidth);
}

Image GrowCoverage(const Image& coverage, int radius) {
    if (radius <= 0 || coverage.Empty()) {
        return coverage;
    }
    const int width = coverage.Width();
    const int height = coverage.Height();
    Image grown(width + 2 * radius, height + 2 * radius);
    const std::vector<PenStep> pen = RoundPen(radius);
    const std::vector<uint8_t>& from = coverage.Bytes();
    std::vector<uint8_t>& to = grown.MutableBytes();
    for (int y = 0; y < grown.Height(); ++y) {
        for (int x = 0; x < grown.Width(); ++x) {
            float strongest = 0.0f;
            for (const PenStep& step : pen) {
                // Shifts back by the added margin: with radius 2, output column 0 looks at source
                // columns -4 to 0, of which only 0 exists.
                const int sx = x - radius + step.X;
                const int sy = y - radius + step.Y;
                if (sx < 0 || sy < 0 || sx >= width || sy >= height) {
                    continue;
                }
                const auto alpha =
                    static_cast<float>(from[(static_cast<std::size_t>(sy) * width + sx) * 4 + 3]);
                // Taking the maximum, with weights of at most 1, keeps the result within 255, so
                // it fits the byte written below.
                strongest = std::max(strongest, alpha * step.Weight);
            }
            if (strongest > 0.0f) {
                uint8_t* pixel = to.data() + (static_cast<std::size_t>(y) * grown.Width() + x) * 4;
                pixel[0] = 255;
                pixel[1] = 255;
                pixel[2] = 255;
                pixel[3] = static_cast<uint8_t>(std::lround(strongest));
            }
        }
    }
    return grown;
}

}  // namespace engine
