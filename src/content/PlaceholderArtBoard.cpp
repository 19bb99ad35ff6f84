// The board's pictures that are not pieces: cell tiles, effects, the well and the bin. Drawn in
// the 128-unit design square of PlaceholderArtStyle.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <numbers>

#include "content/ImagePainter.h"
#include "content/PlaceholderArt.h"
#include "content/PlaceholderArtStyle.h"

namespace {

using engine::Color32;
using engine::Image;
using Style = PlaceholderArtStyle;

// Angles are in radians and y grows downwards, so angles between pi and two pi lie in the upper
// half of a circle. The shape functions handed to the painter return signed distances: negative is
// inside, std::min joins shapes, std::max keeps their overlap, and std::abs(d) - w leaves a band
// reaching w to either side of the edge. Paint goes on in call order, so later calls cover earlier
// ones.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kGround = Style::Ground;
constexpr float kDesign = Style::Design;
constexpr Color32 kWhite = Style::White;

// Deterministic scatter for tufts, speckles and bubbles: the same pictures on every run.
class Scatter {
public:
    // Unsigned arithmetic wraps by definition, so a seed gives the same sequence on every
    // platform. The multiplier spreads small seeds such as 3, 7 and 9 over the 32-bit range, so
    // their streams do not start close together.
    explicit Scatter(uint32_t seed) : m_State(seed * 2654435761u + 12345u) {}
    // Uniform in [low, high).
    float Next(float low, float high) {
        // One step of a linear congruential generator. Each call advances the one shared state, so
        // adding or removing a call in a tile changes everything that tile scatters afterwards.
        m_State = m_State * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, so they are dropped; the 24 bits left
        // fit a float exactly. Dividing by 2^24 keeps the result below 1: at most 16777215 /
        // 16777216.
        const float unit = static_cast<float>(m_State >> 8) / 16777216.0f;
        return low + (high - low) * unit;
    }

private:
    uint32_t m_State;
};

// Two-tone grain over a whole tile: `base` darkened towards `dark` by two octaves of noise.
void Grain(ImagePainter& painter, Color32 base, Color32 dark, uint32_t seed, float strength) {
    // The noise is smooth over a few units, so it is sampled on a grid two units apart and
    // blended between samples: a quarter of the noise evaluations for the same look.
    constexpr int kStep = 2;
    // For the 128-unit square this is 66 samples per axis, at 0, 2, ... 130. The last one lies
    // past the far edge, so that a point at 128 still has a right and a lower neighbour to blend
    // with.
    constexpr int kSamples = static_cast<int>(kDesign) / kStep + 2;
    std::array<float, kSamples * kSamples> grid{};
    for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
            const glm::vec2 p(static_cast<float>(i * kStep), static_cast<float>(j * kStep));
            // The weights add up to 1, so the sum keeps the range of a single noise value before
            // strength scales it. The second octave varies faster and takes another seed, so it is
            // not just a shrunken copy of the first.
            grid[static_cast<std::size_t>(j * kSamples + i)] =
                strength * (0.65f * ImagePainter::Noise(p / 14.0f, seed) +
                            0.35f * ImagePainter::Noise(p / 5.0f, seed + 7u));
        }
    }
    const float dr = static_cast<float>(dark.R) - static_cast<float>(base.R);
    const float dg = static_cast<float>(dark.G) - static_cast<float>(base.G);
    const float db = static_cast<float>(dark.B) - static_cast<float>(base.B);
    painter.Pattern({0.0f, 0.0f}, {kDesign, kDesign}, [&](glm::vec2 p) {
        // Clamping to 64 keeps the cell index at 64 or less, so the furthest read is sample (65,
        // 65), index 65 * 66 + 65 = 4355, the last element of the grid.
        const float gx = std::clamp(p.x / kStep, 0.0f, static_cast<float>(kSamples - 2));
        const float gy = std::clamp(p.y / kStep, 0.0f, static_cast<float>(kSamples - 2));
        const int i = static_cast<int>(gx);
        const int j = static_cast<int>(gy);
        const float tx = gx - static_cast<float>(i);
        const float ty = gy - static_cast<float>(j);
        // Bilinear blend: row points at the cell's upper left sample, and adding kSamples steps
        // down one grid row.
        const float* row = grid.data() + j * kSamples + i;
        const float top = row[0] + (row[1] - row[0]) * tx;
        const float bottom = row[kSamples] + (row[kSamples + 1] - row[kSamples]) * tx;
        const float n = top + (bottom - top) * ty;
        // With n in 0..1 each channel stays between base and dark, which the casts rely on, since
        // converting an out-of-range float to uint8_t is undefined. Adding 0.5 rounds: grass red
        // at n = 0.5 is 132 - 18 + 0.5 = 114.5, stored as 114. Alpha is fixed at 255, which makes
        // the tile opaque.
        return Color32{static_cast<uint8_t>(static_cast<float>(base.R) + dr * n + 0.5f),
                       static_cast<uint8_t>(static_cast<float>(base.G) + dg * n + 0.5f),
                       static_cast<uint8_t>(static_cast<float>(base.B) + db * n + 0.5f), 255};
    });
}

// A raised edge all round a tile: lit from the top left, shaded bottom right, with a dark seam
// at the border so neighbouring cells read apart.
void Bevel(ImagePainter& painter, Color32 base) {
    // The negated distance fills what lies outside the box: the middle of the left edge is 2.5
    // units outside it, so it yields -2.5 and is painted, while the tile's centre is not. The
    // rounded corners leave wider dark patches there.
    painter.Field({0.0f, 0.0f}, {kDesign, kDesign},
                  ImagePainter::WithAlpha(Style::Outline(base), 0.55f), [](glm::vec2 p) {
                      return -Sdf::RoundedBox(p, {2.5f, 2.5f}, {125.5f, 125.5f}, 10.0f);
                  });
    const Paint rim = Paint::Linear(Color32{255, 255, 255, 120}, Color32{0, 0, 0, 60},
                                    {20.0f, 20.0f}, {108.0f, 108.0f});
    // A band 4 units wide on the box edge, covering 4 to 8 units in from each side. The paint is
    // translucent, so the grain still shows through.
    painter.Field({0.0f, 0.0f}, {kDesign, kDesign}, rim, [](glm::vec2 p) {
        return std::abs(Sdf::RoundedBox(p, {6.0f, 6.0f}, {122.0f, 122.0f}, 9.0f)) - 2.0f;
    });
}

// The grain goes first because it covers the whole square, and the bevel last so that no detail
// lies over the border. The other tiles keep the same order.
void GrassTile(ImagePainter& painter) {
    const Color32 grass{132, 198, 98, 255};
    Grain(painter, grass, Color32{96, 164, 78, 255}, 11u, 0.8f);
    Scatter scatter(3u);
    const Color32 blade{82, 146, 64, 255};
    for (int i = 0; i < 14; ++i) {
        // Roots start at y = 22 because the middle blade rises 10 units; its tip then stays at 12
        // or lower, clear of the rim that ends at 8.
        const glm::vec2 root(scatter.Next(16.0f, 112.0f), scatter.Next(22.0f, 114.0f));
        painter.Line(root, root + glm::vec2(-4.0f, -8.0f), 2.2f, blade);
        painter.Line(root, root + glm::vec2(0.5f, -10.0f), 2.2f, blade);
        painter.Line(root, root + glm::vec2(4.5f, -7.0f), 2.2f, blade);
    }
    // The flowers continue the stream the tufts have drawn from, so changing the number of tufts
    // also moves the flowers. Five petals sit 72 degrees apart and overlap, and the yellow centre
    // is painted over them.
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 centre(scatter.Next(20.0f, 108.0f), scatter.Next(20.0f, 108.0f));
        for (int petal = 0; petal < 5; ++petal) {
            const float angle = static_cast<float>(petal) * 2.0f * kPi / 5.0f;
            painter.Disc(centre + glm::vec2(std::cos(angle), std::sin(angle)) * 2.6f, 2.2f,
                         Color32{250, 250, 245, 255});
        }
        painter.Disc(centre, 1.6f, Color32{250, 205, 70, 255});
    }
    Bevel(painter, grass);
}

// The sheen is a diagonal band around the line x + y = 70. Dividing by 1.41, about the square root
// of 2, turns the difference of the sum into a true distance, so the band reaches 22 units to
// either side.
void WetTile(ImagePainter& painter) {
    const Color32 water{72, 148, 218, 255};
    Grain(painter, water, Color32{48, 112, 190, 255}, 21u, 0.9f);
    // A broad sheen across the tile, then a few wave crests and one ripple.
    painter.Field({0.0f, 0.0f}, {kDesign, kDesign},
                  Paint::Linear(Color32{255, 255, 255, 70}, Color32{255, 255, 255, 0},
                                {20.0f, 20.0f}, {70.0f, 70.0f}),
                  [](glm::vec2 p) { return std::abs(p.x + p.y - 70.0f) / 1.41f - 22.0f; });
    // Wave crests: little tildes, each an arc up and an arc down.
    const Color32 crest{214, 238, 255, 200};
    // The centre lines of a crest reach 10 units sideways and 5 up or down; the box of 14 by 8
    // around it leaves room for the stroke's width.
    for (const glm::vec2 at :
         {glm::vec2(30.0f, 32.0f), glm::vec2(74.0f, 26.0f), glm::vec2(50.0f, 60.0f),
          glm::vec2(100.0f, 50.0f), glm::vec2(28.0f, 92.0f), glm::vec2(58.0f, 104.0f)}) {
        painter.Field(at - glm::vec2(14.0f, 8.0f), at + glm::vec2(14.0f, 8.0f), crest,
                      [at](glm::vec2 p) {
                          // The left arc ends and the right one begins exactly at the crest's
                          // centre, so the two halves join into one stroke.
                          return std::min(
                              Sdf::Arc(p, at - glm::vec2(5.0f, 0.0f), 5.0f, 2.6f, kPi, 2.0f * kPi),
                              Sdf::Arc(p, at + glm::vec2(5.0f, 0.0f), 5.0f, 2.6f, 0.0f, kPi));
                      });
    }
    // Both rings share a centre, and the outer one is thinner and fainter, so the ripple seems to
    // die away.
    painter.Ring({86.0f, 84.0f}, 10.0f, 2.0f, Color32{220, 240, 255, 140});
    painter.Ring({86.0f, 84.0f}, 17.0f, 1.6f, Color32{220, 240, 255, 80});
    Bevel(painter, water);
}

void DryTile(ImagePainter& painter) {
    const Color32 sand{226, 194, 128, 255};
    Grain(painter, sand, Color32{200, 162, 100, 255}, 31u, 0.8f);
    Scatter scatter(7u);
    // Every third speck is light, which makes 14 light and 26 dark ones. Each takes three values
    // from the stream: two for its place and one for its radius.
    for (int i = 0; i < 40; ++i) {
        const glm::vec2 at(scatter.Next(8.0f, 120.0f), scatter.Next(8.0f, 120.0f));
        const bool light = i % 3 == 0;
        painter.Disc(at, scatter.Next(0.8f, 1.6f),
                     light ? Color32{246, 226, 178, 255} : Color32{184, 146, 92, 255});
    }
    // Cracks: a few jagged lines, each with a branch.
    const Color32 crack{140, 100, 56, 255};
    // The first crack ends at (70, 58), where the other two begin. Move that point in all three,
    // or the network falls apart.
    const std::array<std::array<glm::vec2, 4>, 3> cracks{{
        {{{18.0f, 30.0f}, {40.0f, 44.0f}, {52.0f, 40.0f}, {70.0f, 58.0f}}},
        {{{70.0f, 58.0f}, {88.0f, 62.0f}, {96.0f, 84.0f}, {112.0f, 92.0f}}},
        {{{70.0f, 58.0f}, {62.0f, 78.0f}, {44.0f, 88.0f}, {36.0f, 108.0f}}},
    }};
    for (const auto& crackLine : cracks) {
        for (std::size_t i = 0; i + 1 < crackLine.size(); ++i) {
            // The three segments of a crack get widths of 3.2, 2.6 and 2.0, so it tapers towards
            // its last point.
            painter.Line(crackLine[i], crackLine[i + 1], 3.2f - static_cast<float>(i) * 0.6f,
                         crack);
        }
    }
    // Both side branches start on a bend of the second and third crack, so they must move along
    // with those points.
    painter.Line({88.0f, 62.0f}, {100.0f, 40.0f}, 1.8f, crack);
    painter.Line({44.0f, 88.0f}, {26.0f, 80.0f}, 1.6f, crack);
    Bevel(painter, sand);
}

void PoisonedTile(ImagePainter& painter) {
    const Color32 goo{138, 78, 170, 255};
    Grain(painter, goo, Color32{98, 50, 128, 255}, 41u, 1.0f);
    Scatter scatter(9u);
    for (int i = 0; i < 9; ++i) {
        const glm::vec2 centre(scatter.Next(18.0f, 110.0f), scatter.Next(18.0f, 110.0f));
        // The largest radius is 10 and centres keep 18 units from the border, so a bubble's disc
        // stays at least 8 units inside the tile.
        const float r = scatter.Next(4.0f, 10.0f);
        painter.Disc(centre, r, Color32{186, 128, 220, 150});
        painter.Ring(centre, r, 1.6f, Color32{226, 186, 250, 230});
        // The highlight scales with the bubble: its centre is 0.57 r away and its radius 0.28 r,
        // so it ends at 0.85 r, inside the ring.
        painter.Disc(centre + glm::vec2(-r * 0.4f, -r * 0.4f), r * 0.28f,
                     Color32{255, 255, 255, 200});
    }
    Bevel(painter, goo);
}

// The size is in pixels, whatever units the painter then uses. What no call paints stays clear.
Image Square(int size) {
    return Image(size, size, Style::Clear);
}

}  // namespace

// There is no default case, so a value not listed here would come back as a blank tile, just like
// NONE.
Image PlaceholderArt::Tile(GRID_TYPE type) {
    Image image = Square(TileSize);
    ImagePainter painter = Style::DesignPainter(image);
    switch (type) {
        case GRID_TYPE::NONE:
            break;  // a hole: nothing to draw
        case GRID_TYPE::NORMAL:
            GrassTile(painter);
            break;
        case GRID_TYPE::WET:
            WetTile(painter);
            break;
        case GRID_TYPE::DRY:
            DryTile(painter);
            break;
        case GRID_TYPE::POISONED:
            PoisonedTile(painter);
            break;
    }
    return image;
}

Image PlaceholderArt::Droplet() {
    Image image = Square(64);
    ImagePainter painter(image);
    // Halves the 128-unit coordinates to fit the 64-pixel image: the tip at (64, 12) lands on
    // pixel (32, 6).
    painter.SetTransform(0.5f, {0.0f, 0.0f});
    const Color32 water{70, 156, 236, 255};
    const std::array<glm::vec2, 3> point{{{40.0f, 70.0f}, {64.0f, 12.0f}, {88.0f, 70.0f}}};
    // The smooth union fills the creases where the triangle's sides leave the disc; a plain
    // std::min would leave them visible.
    auto drop = [&point](glm::vec2 p) {
        return ImagePainter::SmoothUnion(Sdf::Disc(p, {64.0f, 80.0f}, 34.0f),
                                         Sdf::Polygon(p, point), 10.0f);
    };
    painter.Outlined({28.0f, 10.0f}, {100.0f, 116.0f},
                     Paint::Vertical(Style::Lighter(water, 0.45f), water, 20.0f, 112.0f),
                     Style::Outline(water), 6.0f, drop);
    painter.Ellipse({50.0f, 74.0f}, {8.0f, 14.0f}, Color32{255, 255, 255, 200});
    painter.Disc({52.0f, 98.0f}, 4.0f, Color32{255, 255, 255, 140});
    return image;
}

Image PlaceholderArt::SummonCircle() {
    Image image = Square(PieceSize);
    ImagePainter painter(image);
    const glm::vec2 c(64.0f, 64.0f);
    painter.Glow(c, 64.0f, Color32{120, 230, 255, 150});
    // The same circle is drawn twice, wide and translucent and then narrow and bright, which gives
    // the line a halo.
    painter.Ring(c, 50.0f, 9.0f, Color32{90, 200, 255, 120});
    painter.Ring(c, 50.0f, 4.0f, Color32{230, 250, 255, 255});
    painter.Ring(c, 38.0f, 2.0f, Color32{200, 240, 255, 220});
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * kPi / 4.0f;
        // Eight dots, 45 degrees apart, at radius 44: halfway between the rings at 38 and 50.
        const glm::vec2 at = c + glm::vec2(std::cos(angle), std::sin(angle)) * 44.0f;
        painter.Disc(at, 3.2f, Color32{255, 255, 255, 255});
    }
    painter.Star(c, 30.0f, 12.0f, Color32{220, 248, 255, 110});
    return image;
}

Image PlaceholderArt::LevelUpArrow() {
    Image image = Square(IconSize);
    ImagePainter painter = Style::DesignPainter(image);
    const Color32 green{110, 214, 80, 255};
    // Listed clockwise from the tip and mirrored about x = 64. Subtracting 3 from its distance
    // below grows the arrow by 3 units and rounds its corners.
    const std::array<glm::vec2, 7> arrow{{{64.0f, 14.0f},
                                          {102.0f, 56.0f},
                                          {80.0f, 56.0f},
                                          {80.0f, 104.0f},
                                          {48.0f, 104.0f},
                                          {48.0f, 56.0f},
                                          {26.0f, 56.0f}}};
    painter.Glow({64.0f, 60.0f}, 60.0f, Color32{255, 250, 170, 120});
    painter.Outlined({26.0f, 14.0f}, {102.0f, 104.0f},
                     Paint::Vertical(Color32{250, 240, 120, 255}, green, 24.0f, 100.0f),
                     Style::Outline(green), 4.0f,
                     [&arrow](glm::vec2 p) { return Sdf::Polygon(p, arrow) - 3.0f; });
    painter.Line({60.0f, 30.0f}, {40.0f, 52.0f}, 4.0f, Color32{255, 255, 255, 170});
    // Each vec3 packs a sparkle's x, y and outer radius; the inner radius is 35 percent of the
    // outer.
    for (const glm::vec3 sparkle : {glm::vec3(22.0f, 30.0f, 9.0f), glm::vec3(106.0f, 84.0f, 8.0f),
                                    glm::vec3(104.0f, 24.0f, 6.0f)}) {
        painter.Star({sparkle.x, sparkle.y}, sparkle.z, sparkle.z * 0.35f,
                     Color32{255, 248, 190, 255});
    }
    return image;
}

Image PlaceholderArt::MagicAura() {
    Image image = Square(PieceSize);
    ImagePainter painter(image);
    const glm::vec2 c(64.0f, 64.0f);
    // Three glows on one centre, each smaller than the last, build up a white-hot middle; painted
    // the other way round, the wide one would tint it.
    painter.Glow(c, 64.0f, Color32{230, 120, 255, 190});
    painter.Glow(c, 40.0f, Color32{255, 220, 140, 200});
    painter.Glow(c, 18.0f, Color32{255, 255, 255, 230});
    painter.Ring(c, 46.0f, 2.5f, Color32{255, 230, 255, 110});
    for (int i = 0; i < 6; ++i) {
        const float angle = static_cast<float>(i) * kPi / 3.0f + 0.3f;
        const glm::vec2 at = c + glm::vec2(std::cos(angle), std::sin(angle)) * 34.0f;
        painter.Star(at, 5.0f, 1.8f, Color32{255, 255, 230, 230});
    }
    return image;
}

// The glow's radius is half the image's size, so its circle just touches the four edges.
Image PlaceholderArt::Particle() {
    Image image = Square(32);
    ImagePainter painter(image);
    // White, so effects can tint it any colour.
    painter.Glow({16.0f, 16.0f}, 16.0f, kWhite);
    painter.Disc({16.0f, 16.0f}, 4.0f, Color32{255, 255, 255, 200});
    return image;
}

Image PlaceholderArt::Well() {
    Image image = Square(PieceSize);
    ImagePainter painter = Style::DesignPainter(image);
    Style::Shadow(painter, 52.0f);
    const Color32 stone{150, 150, 166, 255};
    // The front wall follows the rim's curve at the bottom.
    auto wall = [](glm::vec2 p) {
        // The ellipse hangs from the flat bottom of the box at y = 100 and reaches 111, with the
        // same left and right limits of 18 and 110.
        return std::min(Sdf::RoundedBox(p, {18.0f, 56.0f}, {110.0f, 100.0f}, 4.0f),
                        Sdf::Ellipse(p, {64.0f, 100.0f}, {46.0f, 11.0f}));
    };
    painter.Outlined({18.0f, 56.0f}, {110.0f, 111.0f},
                     Paint::Vertical(Style::Lighter(stone, 0.15f),
                                     ImagePainter::Shade(stone, 0.75f), 60.0f, 110.0f),
                     Style::Outline(stone), 3.0f, wall);
    const Color32 mortar = ImagePainter::Shade(stone, 0.68f);
    for (const float y : {74.0f, 90.0f}) {
        painter.Field({18.0f, y - 4.0f}, {110.0f, y + 16.0f}, mortar, [&, y](glm::vec2 p) {
            // Rows of the wall curve like its bottom edge: the lower half of the rim's shape.
            const float row = std::abs(Sdf::Ellipse(p, {64.0f, y}, {46.0f, 11.0f})) - 1.2f;
            // Three conditions at once: near the ellipse's edge, below y, and at least 1.5 units
            // inside the wall, so mortar keeps off the outline. For y = 74 and x = 64 the line is
            // centred on y = 85.
            return std::max({row, y - p.y, wall(p) + 1.5f});
        });
    }
    // The second row has just two joints; its 0 is filler that the x > 0 test skips.
    const std::array<std::array<float, 3>, 2> joints{
        {{{34.0f, 64.0f, 94.0f}}, {{48.0f, 80.0f, 0.0f}}}};
    for (std::size_t row = 0; row < joints.size(); ++row) {
        const float top = row == 0 ? 66.0f : 85.0f;
        for (const float x : joints[row]) {
            if (x > 0.0f) {
                // How far the ellipse's lower edge hangs at this x: 11 units at x = 64, about 8.3
                // at x = 34. In the first row the joint at 64 thus runs from 77 to 85, ending on
                // the mortar line. std::max keeps the root's argument from going negative for an x
                // beyond the ellipse.
                const float sag =
                    11.0f *
                    std::sqrt(std::max(0.0f, 1.0f - (x - 64.0f) * (x - 64.0f) / (46.0f * 46.0f)));
                painter.Line({x, top + sag}, {x, top + sag + 8.0f}, 2.2f, mortar);
            }
        }
    }
    // The rim and the glowing water inside it.
    painter.Outlined({16.0f, 42.0f}, {112.0f, 76.0f},
                     Paint::Vertical(Style::Lighter(stone, 0.35f), stone, 44.0f, 74.0f),
                     Style::Outline(stone), 3.0f, [](glm::vec2 p) {
                         return Sdf::Ellipse(p, {64.0f, 58.0f}, {48.0f, 17.0f});
                     });
    const Color32 water{70, 170, 236, 255};
    // Smaller than the rim's ellipse, so a ring of stone stays visible around it; the dark upper
    // end of the gradient makes the far side look deeper.
    painter.Ellipse({64.0f, 59.0f}, {37.0f, 11.0f},
                    Paint::Vertical(ImagePainter::Shade(water, 0.7f), Style::Lighter(water, 0.3f),
                                    48.0f, 70.0f));
    painter.Arc({64.0f, 64.0f}, 20.0f, 2.2f, 1.2f * kPi, 1.5f * kPi, Color32{230, 248, 255, 200});
    painter.Ellipse({74.0f, 56.0f}, {6.0f, 2.0f}, Color32{255, 255, 255, 150});
    painter.Glow({64.0f, 56.0f}, 30.0f, Color32{150, 230, 255, 90});
    return image;
}

Image PlaceholderArt::Bin() {
    Image image = Square(PieceSize);
    ImagePainter painter = Style::DesignPainter(image);
    Style::Shadow(painter, 38.0f);
    const Color32 metal{140, 156, 178, 255};
    // The body narrows from 60 units at the top to 44 at the bottom.
    const std::array<glm::vec2, 4> body{
        {{34.0f, 44.0f}, {94.0f, 44.0f}, {86.0f, 110.0f}, {42.0f, 110.0f}}};
    painter.Outlined({30.0f, 40.0f}, {98.0f, 112.0f},
                     Paint::Linear(Style::Lighter(metal, 0.3f), ImagePainter::Shade(metal, 0.75f),
                                   {36.0f, 0.0f}, {92.0f, 0.0f}),
                     Style::Outline(metal), 3.0f,
                     [&body](glm::vec2 p) { return Sdf::Polygon(p, body) - 2.0f; });
    const Color32 ridge = ImagePainter::Shade(metal, 0.7f);
    for (const float x : {-14.0f, 0.0f, 14.0f}) {
        // The factor 0.82 leans the outer ridges inwards with the sides: an offset of 14 becomes
        // about 11.5 at the foot, while the middle ridge stays upright.
        painter.Line({64.0f + x, 54.0f}, {64.0f + x * 0.82f, 100.0f}, 3.4f, ridge);
    }
    const Color32 lid = Style::Lighter(metal, 0.1f);
    painter.Outlined(
        {52.0f, 20.0f}, {76.0f, 38.0f}, lid, Style::Outline(metal), 3.0f, [](glm::vec2 p) {
            // A hollow band, so the handle can be seen through. The lid is painted next and covers
            // its lower edge, leaving an arch.
            return std::abs(Sdf::RoundedBox(p, {54.0f, 24.0f}, {74.0f, 38.0f}, 5.0f)) - 2.5f;
        });
    painter.Outlined({26.0f, 32.0f}, {102.0f, 46.0f},
                     Paint::Vertical(Style::Lighter(metal, 0.4f), metal, 32.0f, 46.0f),
                     Style::Outline(metal), 3.0f, [](glm::vec2 p) {
                         return Sdf::RoundedBox(p, {26.0f, 33.0f}, {102.0f, 46.0f}, 5.0f);
                     });
    painter.Ellipse({44.0f, 64.0f}, {3.0f, 10.0f}, Color32{255, 255, 255, 110});
    return image;
}
