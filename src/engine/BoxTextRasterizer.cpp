/*
 * Draws each character as a white box in a fixed-width cell. Measure sets the image size and
 * Render fills it, so both must use the same advance and count characters alike.
 */
#include "engine/BoxTextRasterizer.h"

#include <algorithm>

namespace engine {

namespace {
int GlyphCount(std::string_view utf8) {
    // Count code points, not bytes: continuation bytes are 10xxxxxx.
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    }));
}
}  // namespace

glm::ivec2 BoxTextRasterizer::Measure(std::string_view utf8, int pixelSize) {
    const int size = std::max(pixelSize, 1);
    // A size of 20 gives an advance of 12; a size of 1 would give 0, hence the minimum of 1.
    const int advance = std::max(size * 3 / 5, 1);
    return {GlyphCount(utf8) * advance, size};
}

Image BoxTextRasterizer::Render(std::string_view utf8, int pixelSize) {
    const glm::ivec2 size = Measure(utf8, pixelSize);
    Image image(size.x, size.y);
    const int advance = std::max(std::max(pixelSize, 1) * 3 / 5, 1);
    int glyph = 0;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0u) == 0x80u) {
            continue;
        }
        if (c != ' ') {
            // The margins keep neighbouring boxes apart. At size 20 a box covers rows 4 to 17 and
            // columns 1 to 10 of its 12-wide cell.
            for (int y = size.y / 5; y < size.y - size.y / 10; ++y) {
                for (int x = glyph * advance + advance / 8; x < (glyph + 1) * advance - advance / 8;
                     ++x) {
                    image.SetPixel(x, y, {255, 255, 255, 255});
                }
            }
        }
        // Spaces count too, leaving an empty cell.
        ++glyph;
    }
    return image;
}

}  // namespace engine
