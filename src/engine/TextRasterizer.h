#pragma once

#include <glm/vec2.hpp>
#include <string_view>

#include "engine/Image.h"

namespace engine {

// Turns text into pixels. Glyphs are white with the coverage in alpha, so the text colour is the
// vertex colour.
class ITextRasterizer {
public:
    virtual ~ITextRasterizer() = default;
    // Size in pixels of the text at this font size.
    [[nodiscard]] virtual glm::ivec2 Measure(std::string_view utf8, int pixelSize) = 0;
    [[nodiscard]] virtual Image Render(std::string_view utf8, int pixelSize) = 0;
    // The outline drawn under the text to keep it readable on busy pictures: the glyphs grown by
    // `outlineWidth` pixels on every side, white with the coverage in alpha. The picture is
    // 2 x outlineWidth larger than Render's both ways, Render's text sitting at
    // (outlineWidth, outlineWidth) in it. A width of 0 or less gives Render's picture. By
    // default Render's coverage grown by GrowCoverage; a rasterizer with a better stroke may
    // draw its own.
    [[nodiscard]] virtual Image RenderOutline(std::string_view utf8, int pixelSize,
                                              int outlineWidth);
};

// `coverage` grown by a round pen of `radius` pixels, with a soft edge: every pixel takes the
// strongest alpha within that distance. White, 2 x radius larger both ways, the original at
// (radius, radius). A radius of 0 or less returns a copy.
[[nodiscard]] Image GrowCoverage(const Image& coverage, int radius);

}  // namespace engine
