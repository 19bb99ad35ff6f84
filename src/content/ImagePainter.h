#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <span>

#include "engine/Image.h"

// What a shape is filled with: one colour, or a blend of two colours along a line (linear) or
// outwards from a centre (radial). Positions are in the painter's design units (image pixels
// unless a transform is set), x right and y down.
struct Paint {
    enum class Kind { SOLID, LINEAR, RADIAL };

    // A colour is a solid paint, so every shape takes a plain colour too.
    Paint(engine::Color32 color) : From(color), To(color) {}  // NOLINT(google-explicit-constructor)

    // `from` at `start`, `to` at `end`, constant beyond either end.
    [[nodiscard]] static Paint Linear(engine::Color32 from, engine::Color32 to, glm::vec2 start,
                                      glm::vec2 end);
    // `top` on row `y0`, `bottom` on row `y1`.
    [[nodiscard]] static Paint Vertical(engine::Color32 top, engine::Color32 bottom, float y0,
                                        float y1);
    // `inner` at `centre`, `outer` at `radius` from it and beyond.
    [[nodiscard]] static Paint Radial(engine::Color32 inner, engine::Color32 outer,
                                      glm::vec2 centre, float radius);

    // The colour at position (x, y).
    [[nodiscard]] engine::Color32 At(float x, float y) const;

    Kind Type = Kind::SOLID;
    engine::Color32 From;
    engine::Color32 To;
    glm::vec2 Origin{0.0f, 0.0f};
    // Linear: the step from start to end divided by its squared length; radial: 1 / radius.
    glm::vec2 Axis{0.0f, 0.0f};
};

// Signed distances to shapes, in the units of their arguments: negative inside, positive
// outside. Combine them for shapes of several parts (std::min is the union, std::max the
// intersection, max(a, -b) cuts b out of a) and paint the result with ImagePainter::Field.
struct Sdf {
    [[nodiscard]] static float Disc(glm::vec2 p, glm::vec2 centre, float radius);
    // Close to the true distance near the outline, which is what the edge smoothing needs, and
    // never more than it away from the outline, which is what skipping along a row needs.
    [[nodiscard]] static float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii);
    [[nodiscard]] static float RoundedBox(glm::vec2 p, glm::vec2 min, glm::vec2 max,
                                          float cornerRadius);
    // A line from `a` to `b`, `thickness` wide with round ends.
    [[nodiscard]] static float Line(glm::vec2 p, glm::vec2 a, glm::vec2 b, float thickness);
    // Part of a circle's outline, `thickness` wide with round ends, from angle `from` to `to`
    // (radians, clockwise on the image since y is down; `to` > `from`).
    [[nodiscard]] static float Arc(glm::vec2 p, glm::vec2 centre, float radius, float thickness,
                                   float from, float to);
    // A five-pointed star, point up: `outer` from the centre to its points, `inner` to the
    // corners between them.
    [[nodiscard]] static float Star(glm::vec2 p, glm::vec2 centre, float outer, float inner);
    // Any simple polygon, convex or not, its corners in order.
    [[nodiscard]] static float Polygon(glm::vec2 p, std::span<const glm::vec2> corners);
};

// Small anti-aliased shapes for art drawn in code: discs, ellipses, rings, rounded boxes, lines,
// arcs, polygons, stars and soft glows. Every shape blends over what is already in the image
// (straight alpha). Edges are smoothed over one pixel.
class ImagePainter {
public:
    explicit ImagePainter(engine::Image& image) : m_Image(&image) {}

    // Shapes are given in design units: a point p lands on pixel p * scale + offset (the
    // identity by default), and sizes, thicknesses and paint positions scale with it. One
    // drawing then serves several sizes, a piece at 128 pixels and its icon at 96.
    void SetTransform(float scale, glm::vec2 offset);
    // Grows (or shrinks) the current transform by `factor` around the design point `fixed`,
    // which stays where it was.
    void ScaleAbout(glm::vec2 fixed, float factor);
    [[nodiscard]] float Scale() const { return m_Scale; }
    [[nodiscard]] glm::vec2 Offset() const { return m_Offset; }

    void Disc(glm::vec2 centre, float radius, const Paint& paint);
    // An ellipse with radii (rx, ry).
    void Ellipse(glm::vec2 centre, glm::vec2 radii, const Paint& paint);
    void Ring(glm::vec2 centre, float radius, float thickness, const Paint& paint);
    void RoundedBox(glm::vec2 min, glm::vec2 max, float cornerRadius, const Paint& paint);
    // Top colour on the box's first row to bottom colour on its last.
    void GradientBox(glm::vec2 min, glm::vec2 max, float cornerRadius, engine::Color32 top,
                     engine::Color32 bottom);
    void Line(glm::vec2 a, glm::vec2 b, float thickness, const Paint& paint);
    // See Sdf::Arc for the angles.
    void Arc(glm::vec2 centre, float radius, float thickness, float from, float to,
             const Paint& paint);
    void Polygon(std::span<const glm::vec2> corners, const Paint& paint);
    // A five-pointed star, point up.
    void Star(glm::vec2 centre, float outerRadius, float innerRadius, const Paint& paint);
    // A soft round glow: `color` at the centre fading to nothing at `radius`.
    void Glow(glm::vec2 centre, float radius, engine::Color32 color);

    // Paints the box [min, max] where `signedDistance(p)` (design units, negative inside; p is
    // a pixel centre in design units) says the shape is, smoothing its edge. `signedDistance` is
    // any callable float(glm::vec2) that changes by no more than about the distance moved (the
    // Sdf shapes and their unions, intersections and cut-outs all do), since far from the edge
    // whole runs of pixels are decided without asking it. Pixels outside the box are never
    // touched.
    template <class Distance>
    void Field(glm::vec2 min, glm::vec2 max, const Paint& paint, Distance signedDistance);
    // The shape of Field ringed by an outline `width` design units wide just outside it.
    template <class Distance>
    void Outlined(glm::vec2 min, glm::vec2 max, const Paint& fill, engine::Color32 outline,
                  float width, Distance signedDistance);
    // Blends `colorAt(p)` (p a pixel centre in design units) over every pixel of the box: for
    // textures no paint describes (grain, noise).
    template <class ColorAt>
    void Pattern(glm::vec2 min, glm::vec2 max, ColorAt colorAt);

    // Smooth value noise in 0..1 with features about one unit apart; `seed` picks the pattern.
    [[nodiscard]] static float Noise(glm::vec2 p, uint32_t seed);
    // The union of two distances with the seam rounded over `k` units (blobby shapes).
    [[nodiscard]] static float SmoothUnion(float a, float b, float k);

    // `source` scaled to width x height, each new pixel the area-weighted average of the pixels
    // it covers (alpha-weighted, so transparent pixels leave no dark fringe).
    [[nodiscard]] static engine::Image Resized(const engine::Image& source, int width, int height);

    // The colour with its red, green and blue times `factor`; alpha kept.
    [[nodiscard]] static engine::Color32 Shade(engine::Color32 color, float factor);
    // `a` blended towards `b` by t (0: a, 1: b), alpha included.
    [[nodiscard]] static engine::Color32 Mix(engine::Color32 a, engine::Color32 b, float t);
    [[nodiscard]] static engine::Color32 WithAlpha(engine::Color32 color, float alpha);

private:
    struct Span {
        int X0 = 0;
        int Y0 = 0;
        int X1 = -1;  // inclusive; X1 < X0 is empty
        int Y1 = -1;
    };
    // The pixels whose centres can be touched by a shape inside the design box [min, max],
    // clipped to the image.
    [[nodiscard]] Span Clip(glm::vec2 min, glm::vec2 max) const;
    // Pixels along a row decided by a distance of `pixels` beyond the smoothed edge (at least
    // one). Sdf's shapes are exact or close to it and their combinations (min, max, SmoothUnion)
    // are bounds; trusting half the distance leaves room for ones that stretch up to twice.
    [[nodiscard]] static int RunLength(float pixels) { return 1 + static_cast<int>(pixels * 0.5f); }
    // Paints pixels x0..x1 of row y fully with `paint`.
    void FillRun(int x0, int x1, int y, const Paint& paint);
    // Blends `paint`'s colour at pixel (x, y) at `coverage`.
    void BlendPaint(int x, int y, const Paint& paint, float coverage);
    // Blends `color` at `coverage` (0..1) into pixel (x, y), which must be inside the image.
    void Blend(int x, int y, engine::Color32 color, float coverage);

    engine::Image* m_Image;
    float m_Scale = 1.0f;
    glm::vec2 m_Offset{0.0f, 0.0f};
};

template <class Distance>
void ImagePainter::Field(glm::vec2 min, glm::vec2 max, const Paint& paint,
                         Distance signedDistance) {
    const Span span = Clip(min, max);
    const float inverse = 1.0f / m_Scale;
    for (int y = span.Y0; y <= span.Y1; ++y) {
        const float py = (static_cast<float>(y) + 0.5f - m_Offset.y) * inverse;
        int x = span.X0;
        while (x <= span.X1) {
            const float px = (static_cast<float>(x) + 0.5f - m_Offset.x) * inverse;
            // In pixels, so edges stay one pixel soft at any scale.
            const float d = signedDistance(glm::vec2(px, py)) * m_Scale;
            if (d > -0.5f && d < 0.5f) {
                BlendPaint(x, y, paint, 0.5f - d);
                ++x;
                continue;
            }
            // Far from the edge the distance says how many pixels further along the row are
            // surely outside (or surely inside) the shape.
            const int run = RunLength(d < 0.0f ? -d - 0.5f : d - 0.5f);
            if (d > 0.0f) {
                x += run;
                continue;
            }
            const int last = x + run - 1 < span.X1 ? x + run - 1 : span.X1;
            FillRun(x, last, y, paint);
            x = last + 1;
        }
    }
}

template <class Distance>
void ImagePainter::Outlined(glm::vec2 min, glm::vec2 max, const Paint& fill,
                            engine::Color32 outline, float width, Distance signedDistance) {
    // One pass for both: the outline is a band from `width` outside the shape to one pixel
    // inside it (so a see-through fill does not show it through and the fill's smoothed edge has
    // no gap), painted under the fill.
    const Span span = Clip(min - width, max + width);
    const float inverse = 1.0f / m_Scale;
    const float band = width * m_Scale;  // pixels
    for (int y = span.Y0; y <= span.Y1; ++y) {
        const float py = (static_cast<float>(y) + 0.5f - m_Offset.y) * inverse;
        int x = span.X0;
        while (x <= span.X1) {
            const float px = (static_cast<float>(x) + 0.5f - m_Offset.x) * inverse;
            const float d = signedDistance(glm::vec2(px, py)) * m_Scale;
            if (d >= band + 0.5f) {
                x += RunLength(d - band - 0.5f);
                continue;
            }
            if (d <= -1.5f) {
                const int run = RunLength(-d - 1.5f);
                const int last = x + run - 1 < span.X1 ? x + run - 1 : span.X1;
                FillRun(x, last, y, fill);
                x = last + 1;
                continue;
            }
            const float ring = d - band > -d - 1.0f ? d - band : -d - 1.0f;
            if (ring < 0.5f) {
                Blend(x, y, outline, 0.5f - ring);
            }
            if (d < 0.5f) {
                BlendPaint(x, y, fill, 0.5f - d);
            }
            ++x;
        }
    }
}

template <class ColorAt>
void ImagePainter::Pattern(glm::vec2 min, glm::vec2 max, ColorAt colorAt) {
    const Span span = Clip(min, max);
    const float inverse = 1.0f / m_Scale;
    for (int y = span.Y0; y <= span.Y1; ++y) {
        const float py = (static_cast<float>(y) + 0.5f - m_Offset.y) * inverse;
        for (int x = span.X0; x <= span.X1; ++x) {
            const float px = (static_cast<float>(x) + 0.5f - m_Offset.x) * inverse;
            Blend(x, y, colorAt(glm::vec2(px, py)), 1.0f);
        }
    }
}
