/*
 * Draws anti-aliased shapes into an RGBA image by measuring how far each pixel centre lies from a
 * shape's outline. Most shape methods hand Field a bounding box in design units, a Paint and a
 * small function that calls Sdf; Clip turns the box into pixels, and FillRun, BlendPaint and Blend
 * write them. Glow skips Field and blends its own falloff. Shapes mix with whatever the image
 * already holds, so the order of calls decides what lies on top. The transform set by SetTransform
 * or ScaleAbout applies to the shapes drawn after it, and the painter keeps only a pointer to the
 * image, which must outlive it.
 */
#include "content/ImagePainter.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Clamps before adding the half, so the cast rounds to nearest and cannot leave the byte range:
// 300 becomes 255.5 and is cut to 255, while -4 becomes 0.5 and is cut to 0.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

float Lerp(uint8_t a, uint8_t b, float t) {
    return static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
}

float Length(glm::vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float Dot(glm::vec2 a, glm::vec2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

// --- Paint ---

Paint Paint::Linear(engine::Color32 from, engine::Color32 to, glm::vec2 start, glm::vec2 end) {
    Paint paint(from);
    paint.Type = Kind::LINEAR;
    paint.To = to;
    paint.Origin = start;
    const glm::vec2 step = end - start;
    const float lengthSquared = Dot(step, step);
    // Dividing by the squared length lets At get its blend factor from a single dot product. From
    // (0, 0) to (0, 10) the axis is (0, 0.1), so a point at y = 5 gives 0.5. When start and end
    // coincide the axis is zero and the whole plane takes `from`.
    paint.Axis = lengthSquared > 0.0f ? step / lengthSquared : glm::vec2(0.0f);
    return paint;
}

Paint Paint::Vertical(engine::Color32 top, engine::Color32 bottom, float y0, float y1) {
    // Both ends share x = 0, so Axis.x comes out as exactly 0. FillRun tests for that to give a
    // whole row one colour.
    return Linear(top, bottom, {0.0f, y0}, {0.0f, y1});
}

Paint Paint::Radial(engine::Color32 inner, engine::Color32 outer, glm::vec2 centre, float radius) {
    Paint paint(inner);
    paint.Type = Kind::RADIAL;
    paint.To = outer;
    paint.Origin = centre;
    // Stores the reciprocal so that At multiplies rather than divides. A radius of zero or less
    // stores 0, which paints `inner` everywhere.
    paint.Axis = {radius > 0.0f ? 1.0f / radius : 0.0f, 0.0f};
    return paint;
}

// Turns a position into a blend factor t. It may fall outside 0..1 here, for instance before the
// start of a linear paint, and Mix clamps it, which is what holds the end colours constant beyond
// the ends.
engine::Color32 Paint::At(float x, float y) const {
    const glm::vec2 offset(x - Origin.x, y - Origin.y);
    float t = 0.0f;
    switch (Type) {
        case Kind::SOLID:
            return From;
        case Kind::LINEAR:
            t = Dot(offset, Axis);
            break;
        case Kind::RADIAL:
            t = Length(offset) * Axis.x;
            break;
    }
    return ImagePainter::Mix(From, To, t);
}

// --- Sdf ---
// Written out on plain floats: these run for every pixel near an edge, in debug builds too.

float Sdf::Disc(glm::vec2 p, glm::vec2 centre, float radius) {
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    return std::sqrt(dx * dx + dy * dy) - radius;
}

// Both radii must be above zero, since the point is divided by each of them.
float Sdf::Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii) {
    const float qx = (p.x - centre.x) / radii.x;
    const float qy = (p.y - centre.y) / radii.y;
    const float k0 = std::sqrt(qx * qx + qy * qy);
    const float shorter = radii.x < radii.y ? radii.x : radii.y;
    // |q| (|q| - 1) / |q / r| is close to exact near the outline and outside, but deep inside a
    // long ellipse it can claim far more than the true distance. There (|q| - 1) times the
    // shorter radius, which never claims more, bounds it, held at least two units in.
    const float rx = qx / radii.x;
    const float ry = qy / radii.y;
    const float k1 = std::sqrt(rx * rx + ry * ry);
    const float bound = (k0 - 1.0f) * shorter;
    // At the very centre k1 is 0 and the quotient would be 0 / 0, so the bound stands in for it.
    const float close = k1 > 1e-6f ? k0 * (k0 - 1.0f) / k1 : bound;
    if (close >= -2.0f) {
        return close;
    }
    // Takes whichever estimate claims less depth. With radii (40, 10) and a point 20 along the
    // long axis, k0 is 0.5, `close` is -20 and `bound` is -5, so -5 is returned. Returning -20
    // would let Field fill a run past the outline.
    const float inside = close > bound ? close : bound;
    return inside < -2.0f ? inside : -2.0f;
}

float Sdf::RoundedBox(glm::vec2 p, glm::vec2 min, glm::vec2 max, float cornerRadius) {
    const float halfX = (max.x - min.x) * 0.5f;
    const float halfY = (max.y - min.y) * 0.5f;
    const float limit = halfX < halfY ? halfX : halfY;
    // Keeps the corner radius between 0 and half the shorter side. At the upper limit the short
    // sides become half circles.
    const float r = cornerRadius < 0.0f ? 0.0f : (cornerRadius > limit ? limit : cornerRadius);
    const float ax = p.x - (min.x + max.x) * 0.5f;
    const float ay = p.y - (min.y + max.y) * 0.5f;
    // Measures from a core box shrunk by r on every side, using symmetry to treat all four
    // quadrants as one. For a 20 x 10 box with r = 2, the middle of the right side has qx = 10 - 8
    // = 2 and qy = 0 - 3 = -3, which gives 2 + 0 - 2 = 0, right on the outline.
    const float qx = (ax < 0.0f ? -ax : ax) - (halfX - r);
    const float qy = (ay < 0.0f ? -ay : ay) - (halfY - r);
    const float ox = qx > 0.0f ? qx : 0.0f;
    const float oy = qy > 0.0f ? qy : 0.0f;
    const float inside = qx > qy ? qx : qy;
    // The root covers points beyond the core box and rounds the corners; the second term is
    // non-zero only within the core, where the nearer side decides the depth.
    return std::sqrt(ox * ox + oy * oy) + (inside < 0.0f ? inside : 0.0f) - r;
}

float Sdf::Line(glm::vec2 p, glm::vec2 a, glm::vec2 b, float thickness) {
    const float abx = b.x - a.x;
    const float aby = b.y - a.y;
    const float apx = p.x - a.x;
    const float apy = p.y - a.y;
    const float lengthSquared = abx * abx + aby * aby;
    float t = lengthSquared > 0.0f ? (apx * abx + apy * aby) / lengthSquared : 0.0f;
    // Clamping t to the segment makes points past an end measure to that end, which gives the
    // round caps. When a equals b, t is 0 and the line becomes a disc `thickness` across.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float dx = apx - abx * t;
    const float dy = apy - aby * t;
    return std::sqrt(dx * dx + dy * dy) - thickness * 0.5f;
}

float Sdf::Arc(glm::vec2 p, glm::vec2 centre, float radius, float thickness, float from, float to) {
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    float angle = std::atan2(dy, dx);
    // Brings the angle into [from, from + 2 pi).
    angle -= std::floor((angle - from) / (2.0f * kPi)) * 2.0f * kPi;
    const float half = thickness * 0.5f;
    // After the wrap a single comparison tells whether the point faces the arc. With from = 0 and
    // to = pi / 2, a point straight above the centre has angle -pi / 2, which wraps to 3 pi / 2
    // and so counts as past the ends. Without the wrap it would pass as part of the arc.
    if (angle <= to) {
        const float offset = std::sqrt(dx * dx + dy * dy) - radius;
        return (offset < 0.0f ? -offset : offset) - half;
    }
    // Past either end: the distance to the nearer round end.
    const float ax = dx - std::cos(from) * radius;
    const float ay = dy - std::sin(from) * radius;
    const float bx = dx - std::cos(to) * radius;
    const float by = dy - std::sin(to) * radius;
    const float nearer =
        ax * ax + ay * ay < bx * bx + by * by ? ax * ax + ay * ay : bx * bx + by * by;
    // The smaller squared distance was picked first, so one root is enough.
    return std::sqrt(nearer) - half;
}

float Sdf::Star(glm::vec2 p, glm::vec2 centre, float outer, float inner) {
    // Folds the point into one tenth of the star by its mirror lines, then measures to the one
    // edge from a point to the next inner corner. y is flipped so the point is up.
    constexpr float k1x = 0.809016994f;  // cos 36 degrees
    constexpr float k1y = -0.587785252f;
    float x = p.x - centre.x;
    float y = centre.y - p.y;
    x = x < 0.0f ? -x : x;
    // `fold` is the signed distance to a mirror line through the centre. A positive value means
    // the point is on the far side, and taking away twice that distance along the normal reflects
    // it. The second fold does the same with the line mirrored in x.
    float fold = k1x * x + k1y * y;
    if (fold > 0.0f) {
        x -= 2.0f * fold * k1x;
        y -= 2.0f * fold * k1y;
    }
    fold = -k1x * x + k1y * y;
    if (fold > 0.0f) {
        x += 2.0f * fold * k1x;
        y -= 2.0f * fold * k1y;
    }
    // The reflections can leave x negative, so it is folded once more. Moving y down by `outer`
    // then puts the star's point at the origin.
    x = x < 0.0f ? -x : x;
    y -= outer;
    const float ratio = outer > 0.0f ? inner / outer : 0.0f;
    // (bax, bay) runs from the star's point to the next inner corner, divided by `outer`. With
    // outer 10 and inner 5 it is about (0.294, -0.595), so h = 10 reaches the corner; that is why
    // h is clamped to `outer` and not to 1.
    const float bax = -ratio * k1y;
    const float bay = ratio * k1x - 1.0f;
    float h = (x * bax + y * bay) / (bax * bax + bay * bay);
    h = h < 0.0f ? 0.0f : (h > outer ? outer : h);
    const float dx = x - bax * h;
    const float dy = y - bay * h;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The cross product tells which side of the edge the point is on, and positive is outside. The
    // star's centre has x = 0 and y = -outer here, which gives a negative value.
    return y * bax - x * bay > 0.0f ? distance : -distance;
}

float Sdf::Polygon(glm::vec2 p, std::span<const glm::vec2> corners) {
    const std::size_t count = corners.size();
    if (count < 3) {
        // Fewer than three corners enclose no area, so the point is reported as far outside.
        return 1e9f;
    }
    const glm::vec2* corner = corners.data();
    float nearest = 1e30f;
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is included and callers
    // need not repeat the first corner.
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const float ax = corner[j].x;
        const float ay = corner[j].y;
        const float abx = corner[i].x - ax;
        const float aby = corner[i].y - ay;
        const float apx = p.x - ax;
        const float apy = p.y - ay;
        const float lengthSquared = abx * abx + aby * aby;
        float t = lengthSquared > 0.0f ? (apx * abx + apy * aby) / lengthSquared : 0.0f;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        const float dx = apx - abx * t;
        const float dy = apy - aby * t;
        const float squared = dx * dx + dy * dy;
        // Compares squared distances so that only one root is taken, after the loop.
        nearest = squared < nearest ? squared : nearest;
        // Crossing count of a ray to the right decides inside from outside.
        if ((ay > p.y) != (corner[i].y > p.y) && p.x < ax + abx * (p.y - ay) / aby) {
            // An odd number of crossings means inside. Comparing both ends with the same strict >
            // counts a corner level with the point consistently for the two edges that meet there.
            // It also skips level edges before the division by aby, so the order of the two
            // conditions matters.
            inside = !inside;
        }
    }
    const float distance = std::sqrt(nearest);
    return inside ? -distance : distance;
}

// --- ImagePainter ---

engine::Color32 ImagePainter::Shade(engine::Color32 color, float factor) {
    // Factors above 1 brighten until a channel hits the top: 200 times 1.5 is 300 and is stored as
    // 255, which can shift the hue.
    return {ToByte(color.R * factor), ToByte(color.G * factor), ToByte(color.B * factor), color.A};
}

engine::Color32 ImagePainter::Mix(engine::Color32 a, engine::Color32 b, float t) {
    // Paint::At relies on this clamp, as it passes factors outside 0..1.
    t = std::clamp(t, 0.0f, 1.0f);
    return {ToByte(Lerp(a.R, b.R, t)), ToByte(Lerp(a.G, b.G, t)), ToByte(Lerp(a.B, b.B, t)),
            ToByte(Lerp(a.A, b.A, t))};
}

engine::Color32 ImagePainter::WithAlpha(engine::Color32 color, float alpha) {
    // Replaces the colour's alpha and does not multiply it. `alpha` is on a 0..1 scale, so 0.5 is
    // stored as 128.
    color.A = ToByte(alpha * 255.0f);
    return color;
}

// Replaces the current transform and does not add to it. A scale of zero or less becomes 1,
// because the drawing code divides by m_Scale.
void ImagePainter::SetTransform(float scale, glm::vec2 offset) {
    m_Scale = scale > 0.0f ? scale : 1.0f;
    m_Offset = offset;
}

void ImagePainter::ScaleAbout(glm::vec2 fixed, float factor) {
    // The pixel under `fixed` stays put: fixed * s' + o' == fixed * s + o.
    const glm::vec2 pixel = fixed * m_Scale + m_Offset;
    // With scale 1, no offset, fixed (64, 64) and factor 2, the new offset is 64 - 128 = -64, and
    // 64 * 2 - 64 is still 64. `factor` must be above zero for this to hold, since SetTransform
    // swaps any other scale for 1.
    SetTransform(m_Scale * factor, pixel - fixed * m_Scale * factor);
}

float ImagePainter::SmoothUnion(float a, float b, float k) {
    if (k <= 0.0f) {
        return std::min(a, b);
    }
    // h is 1 where the distances are equal and falls to 0 once they differ by k or more, where the
    // result is the plain minimum. With a = b = 0 and k = 4 the result is -1, so the seam bulges
    // by a quarter of k.
    const float h = std::max(k - std::abs(a - b), 0.0f) / k;
    return std::min(a, b) - h * h * k * 0.25f;
}

float ImagePainter::Noise(glm::vec2 p, uint32_t seed) {
    // Gives each whole-number grid point a repeatable value in 0..1 that depends on its position
    // and the seed. The arithmetic is unsigned so that it wraps in a defined way, for negative
    // coordinates too.
    auto lattice = [seed](int x, int y) {
        uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                     seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        return static_cast<float>(h & 0xFFFFu) / 65535.0f;
    };
    // Uses floor because a plain cast rounds towards zero: -0.25 must fall in cell -1 with
    // fraction 0.75, or the cells on either side of zero would share an index.
    const float fx = std::floor(p.x);
    const float fy = std::floor(p.y);
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    float tx = p.x - fx;
    float ty = p.y - fy;
    // Eases the fraction so the slope is zero at both ends of a cell, which avoids visible creases
    // along the grid lines.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float top = lattice(x, y) + (lattice(x + 1, y) - lattice(x, y)) * tx;
    const float bottom = lattice(x, y + 1) + (lattice(x + 1, y + 1) - lattice(x, y + 1)) * tx;
    return top + (bottom - top) * ty;
}

engine::Image ImagePainter::Resized(const engine::Image& source, int width, int height) {
    engine::Image result(width, height);
    // Returns before the divisions by width and height and before any pixel is read.
    if (source.Empty() || result.Empty()) {
        return result;
    }
    // Source pixels per new pixel. Going from 3 wide to 2 gives 1.5, so new pixel 0 covers source
    // pixel 0 fully and half of pixel 1. When enlarging, the step is below 1 and a new pixel
    // covers only part of one or two source pixels each way.
    const float stepX = static_cast<float>(source.Width()) / static_cast<float>(width);
    const float stepY = static_cast<float>(source.Height()) / static_cast<float>(height);
    const uint8_t* from = source.Bytes().data();
    uint8_t* to = result.MutableBytes().data();
    for (int y = 0; y < height; ++y) {
        const float top = static_cast<float>(y) * stepY;
        const float bottom = top + stepY;
        for (int x = 0; x < width; ++x) {
            const float left = static_cast<float>(x) * stepX;
            const float right = left + stepX;
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            float area = 0.0f;
            for (int sy = static_cast<int>(top);
                 sy < source.Height() && static_cast<float>(sy) < bottom; ++sy) {
                const float wy = std::min(bottom, static_cast<float>(sy + 1)) -
                                 std::max(top, static_cast<float>(sy));
                for (int sx = static_cast<int>(left);
                     sx < source.Width() && static_cast<float>(sx) < right; ++sx) {
                    const float w = wy * (std::min(right, static_cast<float>(sx + 1)) -
                                          std::max(left, static_cast<float>(sx)));
                    const uint8_t* pixel = from + (static_cast<std::size_t>(sy) *
                                                       static_cast<std::size_t>(source.Width()) +
                                                   static_cast<std::size_t>(sx)) *
                                                      4u;
                    // Weights colour by alpha as well as by area, so a clear pixel adds area but
                    // no colour. That is why colour is later divided by the alpha sum and alpha by
                    // the area.
                    const float alpha = static_cast<float>(pixel[3]) * w;
                    sum[0] += static_cast<float>(pixel[0]) * alpha;
                    sum[1] += static_cast<float>(pixel[1]) * alpha;
                    sum[2] += static_cast<float>(pixel[2]) * alpha;
                    sum[3] += alpha;
                    area += w;
                }
            }
            uint8_t* out = to + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                 static_cast<std::size_t>(x)) *
                                    4u;
            // Where everything covered is fully transparent there is no colour to recover, and the
            // check avoids dividing by zero.
            if (sum[3] > 0.0f) {
                out[0] = ToByte(sum[0] / sum[3]);
                out[1] = ToByte(sum[1] / sum[3]);
                out[2] = ToByte(sum[2] / sum[3]);
                out[3] = ToByte(sum[3] / area);
            }
        }
    }
    return result;
}

ImagePainter::Span ImagePainter::Clip(glm::vec2 min, glm::vec2 max) const {
    // One pixel of margin: the smoothed edge reaches half a pixel past the outline.
    const glm::vec2 low = min * m_Scale + m_Offset;
    const glm::vec2 high = max * m_Scale + m_Offset;
    Span span;
    // Clamping to the image lets Blend and FillRun index without checks of their own. A box
    // entirely off the image ends up with its last index below its first, so the callers' loops do
    // not run.
    span.X0 = std::max(0, static_cast<int>(std::floor(low.x)) - 1);
    span.Y0 = std::max(0, static_cast<int>(std::floor(low.y)) - 1);
    span.X1 = std::min(m_Image->Width() - 1, static_cast<int>(std::ceil(high.x)) + 1);
    span.Y1 = std::min(m_Image->Height() - 1, static_cast<int>(std::ceil(high.y)) + 1);
    return span;
}

void ImagePainter::Blend(int x, int y, engine::Color32 color, float coverage) {
    // Coverage is capped at 1 here, and zero or negative coverage drops out at the next test. Past
    // that test a is above 0, so the divisions by outA below are defined.
    const float a =
        (coverage < 1.0f ? coverage : 1.0f) * static_cast<float>(color.A) * (1.0f / 255.0f);
    if (a <= 0.0f) {
        return;
    }
    uint8_t* pixel = m_Image->MutableBytes().data() +
                     (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Image->Width()) +
                      static_cast<std::size_t>(x)) *
                         4u;
    if (a >= 1.0f) {
        pixel[0] = color.R;
        pixel[1] = color.G;
        pixel[2] = color.B;
        pixel[3] = 255;
        return;
    }
    // Straight-alpha "over": out = (top a + under underA (1 - a)) / outA.
    const float under = static_cast<float>(pixel[3]) * (1.0f / 255.0f) * (1.0f - a);
    // Half-covered white over opaque black has a = 0.5 and under = 0.5, so outA is 1 and each
    // channel becomes 128. Over a fully clear pixel `under` is 0, so the new colour goes in
    // undiluted by whatever the clear pixel held.
    const float outA = a + under;
    const float top = a / outA;
    const float rest = under / outA;
    pixel[0] = static_cast<uint8_t>(static_cast<float>(color.R) * top +
                                    static_cast<float>(pixel[0]) * rest + 0.5f);
    pixel[1] = static_cast<uint8_t>(static_cast<float>(color.G) * top +
                                    static_cast<float>(pixel[1]) * rest + 0.5f);
    pixel[2] = static_cast<uint8_t>(static_cast<float>(color.B) * top +
                                    static_cast<float>(pixel[2]) * rest + 0.5f);
    pixel[3] = static_cast<uint8_t>(outA * 255.0f + 0.5f);
}

void ImagePainter::BlendPaint(int x, int y, const Paint& paint, float coverage) {
    if (paint.Type == Paint::Kind::SOLID) {
        Blend(x, y, paint.From, coverage);
        return;
    }
    // Undoes the transform at the pixel's centre, since paints are placed in design units. With
    // scale 2 and offset 10, pixel 30 maps to (30.5 - 10) / 2 = 10.25.
    const float inverse = 1.0f / m_Scale;
    Blend(x, y,
          paint.At((static_cast<float>(x) + 0.5f - m_Offset.x) * inverse,
                   (static_cast<float>(y) + 0.5f - m_Offset.y) * inverse),
          coverage);
}

// x0 and x1 are both included and must lie within the image, as must y. Field and Outlined ensure
// this by cutting runs at the end of the clipped span.
void ImagePainter::FillRun(int x0, int x1, int y, const Paint& paint) {
    // Along a row a solid paint or a top-to-bottom gradient has one colour: work it out once,
    // and write it straight in when it is opaque.
    const bool sameAlongRow = paint.Type == Paint::Kind::SOLID ||
                              (paint.Type == Paint::Kind::LINEAR && paint.Axis.x == 0.0f);
    if (!sameAlongRow) {
        for (int x = x0; x <= x1; ++x) {
            BlendPaint(x, y, paint, 1.0f);
        }
        return;
    }
    const float inverse = 1.0f / m_Scale;
    const engine::Color32 color =
        paint.Type == Paint::Kind::SOLID
            ? paint.From
            : paint.At(0.0f, (static_cast<float>(y) + 0.5f - m_Offset.y) * inverse);
    // A see-through colour must still be mixed with each pixel beneath it, so the direct write
    // below is kept for full alpha.
    if (color.A != 255) {
        for (int x = x0; x <= x1; ++x) {
            Blend(x, y, color, 1.0f);
        }
        return;
    }
    uint8_t* pixel = m_Image->MutableBytes().data() +
                     (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Image->Width()) +
                      static_cast<std::size_t>(x0)) *
                         4u;
    for (int x = x0; x <= x1; ++x, pixel += 4) {
        pixel[0] = color.R;
        pixel[1] = color.G;
        pixel[2] = color.B;
        pixel[3] = 255;
    }
}

void ImagePainter::Disc(glm::vec2 centre, float radius, const Paint& paint) {
    Field(centre - radius, centre + radius, paint,
          [&](glm::vec2 p) { return Sdf::Disc(p, centre, radius); });
}

void ImagePainter::Ellipse(glm::vec2 centre, glm::vec2 radii, const Paint& paint) {
    Field(centre - radii, centre + radii, paint,
          [&](glm::vec2 p) { return Sdf::Ellipse(p, centre, radii); });
}

void ImagePainter::Ring(glm::vec2 centre, float radius, float thickness, const Paint& paint) {
    const float half = thickness * 0.5f;
    // Taking the absolute distance to the circle turns the disc into a band. With radius 10 and
    // thickness 4, a point 9 from the centre gives 1 - 2 = -1 (inside), and the centre itself
    // gives 10 - 2 = 8 (outside). The box grows by `half` to hold the outer rim.
    Field(centre - radius - half, centre + radius + half, paint,
          [&](glm::vec2 p) { return std::abs(Sdf::Disc(p, centre, radius)) - half; });
}

void ImagePainter::RoundedBox(glm::vec2 min, glm::vec2 max, float cornerRadius,
                              const Paint& paint) {
    Field(min, max, paint, [&](glm::vec2 p) { return Sdf::RoundedBox(p, min, max, cornerRadius); });
}

void ImagePainter::GradientBox(glm::vec2 min, glm::vec2 max, float cornerRadius,
                               engine::Color32 top, engine::Color32 bottom) {
    // The half units aim at the centres of the first and last rows. At scale 1, a box from 0 to 10
    // has row centres 0.5 to 9.5, so those rows get exactly `top` and `bottom`.
    RoundedBox(min, max, cornerRadius, Paint::Vertical(top, bottom, min.y + 0.5f, max.y - 0.5f));
}

void ImagePainter::Line(glm::vec2 a, glm::vec2 b, float thickness, const Paint& paint) {
    const float half = thickness * 0.5f;
    // The minimum and maximum are taken per axis, so the ends may come in either order, and `half`
    // makes room for the round caps.
    Field(glm::min(a, b) - half, glm::max(a, b) + half, paint,
          [&](glm::vec2 p) { return Sdf::Line(p, a, b, thickness); });
}

void ImagePainter::Arc(glm::vec2 centre, float radius, float thickness, float from, float to,
                       const Paint& paint) {
    const float reach = radius + thickness * 0.5f;
    // The box holds the whole circle, however short the arc, so the angles need no separate
    // bounds.
    Field(centre - reach, centre + reach, paint,
          [&](glm::vec2 p) { return Sdf::Arc(p, centre, radius, thickness, from, to); });
}

void ImagePainter::Polygon(std::span<const glm::vec2> corners, const Paint& paint) {
    // front() needs at least one corner. One or two corners do get past this point, and
    // Sdf::Polygon then reports them as far outside.
    if (corners.empty()) {
        return;
    }
    glm::vec2 min = corners.front();
    glm::vec2 max = corners.front();
    for (const glm::vec2 corner : corners) {
        min = glm::min(min, corner);
        max = glm::max(max, corner);
    }
    Field(min, max, paint, [&](glm::vec2 p) { return Sdf::Polygon(p, corners); });
}

void ImagePainter::Star(glm::vec2 centre, float outerRadius, float innerRadius,
                        const Paint& paint) {
    // The box is sized by outerRadius alone, so innerRadius should not be larger, or the corners
    // between the points would be cut off.
    Field(centre - outerRadius, centre + outerRadius, paint,
          [&](glm::vec2 p) { return Sdf::Star(p, centre, outerRadius, innerRadius); });
}

// Visits every pixel of the box instead of using Field, because the strength changes all the way
// across and no run shares one coverage.
void ImagePainter::Glow(glm::vec2 centre, float radius, engine::Color32 color) {
    if (radius <= 0.0f) {
        return;
    }
    const Span span = Clip(centre - radius, centre + radius);
    const float inverse = 1.0f / m_Scale;
    for (int y = span.Y0; y <= span.Y1; ++y) {
        for (int x = span.X0; x <= span.X1; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - m_Offset.x) * inverse - centre.x;
            const float dy = (static_cast<float>(y) + 0.5f - m_Offset.y) * inverse - centre.y;
            const float d = std::sqrt(dx * dx + dy * dy) / radius;
            if (d < 1.0f) {
                // Smooth at both ends: full at the centre, no visible rim at the radius.
                const float fade = (1.0f - d) * (1.0f - d);
                // `fade` acts as coverage and so multiplies the colour's own alpha. Halfway out it
                // is 0.5 * 0.5 = 0.25.
                Blend(x, y, color, fade);
            }
        }
    }
}
