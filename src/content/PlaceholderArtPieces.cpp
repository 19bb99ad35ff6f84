// The pieces: slimes at every level, targets at every level, the small slime that flies to the
// well, and the title slime. Drawn in the 128-unit design square of PlaceholderArtStyle,
// standing on its ground line.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "content/ImagePainter.h"
#include "content/PlaceholderArt.h"
#include "content/PlaceholderArtStyle.h"

namespace {

using engine::Color32;
using engine::Image;
using Style = PlaceholderArtStyle;

// Arc angles are multiples of this, in radians. Because y grows downwards, 0.5 pi points to the
// bottom of a circle and 1.5 pi to its top, so the mouth's span around 0.5 pi curves as a smile
// while the melon's vine, around 1.5 pi, arches upwards.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kGround = Style::Ground;
constexpr Color32 kWhite = Style::White;

// --- slimes ---

Color32 SlimeColor(MONSTER_TYPE type) {
    switch (type) {
        case MONSTER_TYPE::SLIME:
            return {108, 204, 88, 255};
        case MONSTER_TYPE::SLIME_TYPE2:
            return {78, 150, 238, 255};
        case MONSTER_TYPE::SLIME_TYPE3:
            return {232, 84, 82, 255};
        case MONSTER_TYPE::SLIME_TYPE4:
            return {246, 200, 56, 255};
        case MONSTER_TYPE::SLIME_TYPE5:
            return {170, 96, 230, 255};
    }
    // Reached by any type without a case above, so a new slime kind still gets a visible body, in
    // plain grey, until it has its own colour.
    return {160, 160, 160, 255};
}

// A slime's body: a soft dome on a wide base with a little tip, sitting on the ground line.
float SlimeBody(glm::vec2 p) {
    // Distances here are negative inside a shape and positive outside. The base spans y 76 to 112
    // and the dome y 45 to 113, so they overlap deeply and the smooth unions only have to soften
    // the seams.
    const float base = Sdf::Ellipse(p, {64.0f, 94.0f}, {47.0f, 18.0f});
    const float dome = Sdf::Disc(p, {64.0f, 79.0f}, 34.0f);
    const float tip = Sdf::Disc(p, {64.0f, 45.0f}, 4.5f);
    const float body =
        ImagePainter::SmoothUnion(ImagePainter::SmoothUnion(base, dome, 12.0f), tip, 9.0f);
    // Taking the maximum with a half-plane cuts off what lies below the ground line, such as the
    // last unit of the dome, and leaves the slime a flat underside.
    return std::max(body, p.y - kGround);
}

// A shape clipped to the slime's body, `inset` units inside its edge. Where the shape itself is
// far, its own distance already bounds the clipped one, so the body is not measured there.
float InsideBody(float shape, glm::vec2 p, float inset) {
    // The early return cannot change what is covered: with shape at 3, the maximum would be 3 or
    // more as well, so the point is outside either way. The inset works by addition, since
    // SlimeBody(p) + 5 is negative only where the body is more than 5 deep.
    return shape > 2.0f ? shape : std::max(shape, SlimeBody(p) + inset);
}

// Draws from back to front in fixed design coordinates, so it fits only the body of SlimeBody and
// must follow it. Each eye is an ink ellipse, a white one 1.5 units smaller that leaves a rim, a
// pupil and a glint. The offsets are the same for both eyes rather than mirrored, which makes them
// look in one direction.
void SlimeFace(ImagePainter& painter) {
    for (const float x : {50.0f, 78.0f}) {
        const glm::vec2 eye(x, 78.0f);
        painter.Ellipse(eye, {9.5f, 11.0f}, ImagePainter::WithAlpha(Style::Ink, 0.9f));
        painter.Ellipse(eye, {8.0f, 9.5f}, kWhite);
        painter.Disc(eye + glm::vec2(1.5f, 2.0f), 5.6f, Style::Ink);
        painter.Disc(eye + glm::vec2(3.4f, -0.8f), 2.1f, kWhite);
    }
    painter.Arc({64.0f, 88.0f}, 6.5f, 2.8f, 0.2f * kPi, 0.8f * kPi, Style::Ink);
    for (const float x : {38.0f, 90.0f}) {
        painter.Ellipse({x, 92.0f}, {6.5f, 3.6f}, Color32{255, 110, 140, 110});
    }
}

// The body, shine and face of a slime of `type`, in the painter's current transform.
void PaintSlime(ImagePainter& painter, MONSTER_TYPE type) {
    const Color32 base = SlimeColor(type);
    // The gradient runs from the body's top at y 40 down to the ground, lighter above and darker
    // below, as if lit from overhead.
    const Paint body = Paint::Vertical(Style::Lighter(base, 0.35f),
                                       ImagePainter::Shade(base, 0.82f), 40.0f, kGround);
    painter.Outlined({18.0f, 40.0f}, {110.0f, kGround}, body, Style::Outline(base), 3.5f,
                     SlimeBody);
    if (type == MONSTER_TYPE::SLIME_TYPE5) {
        // The special slime: rainbow bands across its body.
        const std::array<Color32, 5> bands{{{255, 96, 96, 110},
                                            {255, 176, 64, 110},
                                            {255, 236, 96, 110},
                                            {110, 220, 120, 110},
                                            {90, 170, 255, 110}}};
        // The bands are rings around a point below the slime, so only their upper arcs cross the
        // body. Radii of 58 to 80 put them at y 92, 86.5, 81, 75.5 and 70 on the middle line, the
        // first colour lowest.
        for (std::size_t i = 0; i < bands.size(); ++i) {
            const float radius = 58.0f + 5.5f * static_cast<float>(i);
            painter.Field({18.0f, 40.0f}, {110.0f, kGround}, bands[i], [radius](glm::vec2 p) {
                // The absolute value turns the disc into a ring reaching 2.8 to each side of its
                // radius. That makes it 5.6 thick against a spacing of 5.5, so neighbouring bands
                // meet without a gap. The inset of 3 keeps them off the outline.
                return InsideBody(std::abs(Sdf::Disc(p, {64.0f, 150.0f}, radius)) - 2.8f, p, 3.0f);
            });
        }
    }
    // The belly glows a little; the shine sits up on the left.
    painter.Field({24.0f, 60.0f}, {104.0f, kGround},
                  ImagePainter::WithAlpha(Style::Lighter(base, 0.5f), 0.35f), [](glm::vec2 p) {
                      // The ellipse alone would reach the ground at y 112. The inset of 5 applies
                      // to the flat underside too, so the glow stops at y 107.
                      return InsideBody(Sdf::Ellipse(p, {64.0f, 100.0f}, {34.0f, 12.0f}), p, 5.0f);
                  });
    painter.Ellipse({45.0f, 62.0f}, {7.0f, 11.0f}, Color32{255, 255, 255, 215});
    painter.Disc({44.0f, 80.0f}, 3.2f, Color32{255, 255, 255, 170});
    painter.Disc({64.0f, 46.0f}, 2.2f, Color32{255, 255, 255, 150});
    // The face comes last so that neither the bands nor the glow tint it.
    SlimeFace(painter);
}

// Lays `count` stars in a shallow arch centred on x 64, above `headTop`. A count of 0 draws
// nothing.
void LevelStars(ImagePainter& painter, int count, float headTop) {
    const Color32 gold{255, 212, 64, 255};
    for (int i = 0; i < count; ++i) {
        // Slots are symmetrical around 0: three stars get -1, 0 and 1, two get -0.5 and 0.5. A
        // single star therefore sits exactly in the middle.
        const float slot = static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f;
        // The squared slot pushes the outer stars down. With three stars the x positions are 49,
        // 64 and 79, and the outer two hang 1.6 units lower than the middle one.
        const glm::vec2 centre(64.0f + slot * 15.0f, headTop - 10.0f + slot * slot * 1.6f);
        painter.Star(centre, 8.6f, 4.2f, Style::Outline(gold));
        painter.Star(
            centre, 6.4f, 3.0f,
            Paint::Vertical(Style::Lighter(gold, 0.5f), gold, centre.y - 6.0f, centre.y + 5.0f));
    }
}

// --- targets ---

float RockShape(glm::vec2 p) {
    // The low, wide ellipse gives the bulk, and two discs of unequal size and height raise an
    // uneven top so the rock does not look like a dome.
    const float main = Sdf::Ellipse(p, {64.0f, 86.0f}, {44.0f, 27.0f});
    const float left = Sdf::Disc(p, {50.0f, 72.0f}, 24.0f);
    const float right = Sdf::Disc(p, {82.0f, 76.0f}, 20.0f);
    const float rock =
        ImagePainter::SmoothUnion(ImagePainter::SmoothUnion(main, left, 10.0f), right, 10.0f);
    // The cut lies at y 111, one unit above the ground line.
    return std::max(rock, p.y - kGround + 1.0f);
}

// Changes the caller's painter: the scale stays in force after the return, so anything drawn later
// with the same painter would be scaled as well.
void Rock(ImagePainter& painter, int level) {
    // Scaling about the ground point keeps the foot in place while the piece grows upwards and
    // sideways. The factors are 0.8, 0.9 and 1.0 for levels 1 to 3, and the shadow follows because
    // it is drawn afterwards.
    painter.ScaleAbout({64.0f, kGround}, 0.8f + 0.1f * static_cast<float>(level - 1));
    Style::Shadow(painter, 48.0f);
    const Color32 stone{160, 162, 176, 255};
    painter.Outlined({18.0f, 46.0f}, {110.0f, kGround},
                     Paint::Vertical(Style::Lighter(stone, 0.3f), ImagePainter::Shade(stone, 0.72f),
                                     48.0f, kGround),
                     Style::Outline(stone), 3.5f, RockShape);
    painter.Ellipse({50.0f, 62.0f}, {14.0f, 7.0f}, Color32{255, 255, 255, 90});
    painter.Disc({84.0f, 96.0f}, 4.0f, ImagePainter::Shade(stone, 0.8f));
    painter.Disc({40.0f, 98.0f}, 3.0f, ImagePainter::Shade(stone, 0.8f));
    // The weaker the rock, the more it is cracked.
    const Color32 crack{70, 70, 86, 255};
    // The main crack, shared by levels 1 and 2. Each segment starts where the previous one ended
    // and is thinner, so the crack tapers downwards.
    if (level <= 2) {
        painter.Line({60.0f, 52.0f}, {66.0f, 68.0f}, 3.0f, crack);
        painter.Line({66.0f, 68.0f}, {58.0f, 82.0f}, 2.6f, crack);
        painter.Line({58.0f, 82.0f}, {64.0f, 96.0f}, 2.2f, crack);
    }
    // Level 1 adds these to the main crack. The last line starts at that crack's first bend, (66,
    // 68), so it reads as a branch.
    if (level <= 1) {
        painter.Line({92.0f, 66.0f}, {84.0f, 78.0f}, 2.6f, crack);
        painter.Line({84.0f, 78.0f}, {90.0f, 90.0f}, 2.2f, crack);
        painter.Line({30.0f, 80.0f}, {42.0f, 84.0f}, 2.4f, crack);
        painter.Line({42.0f, 84.0f}, {46.0f, 96.0f}, 2.0f, crack);
        painter.Line({66.0f, 68.0f}, {78.0f, 70.0f}, 2.0f, crack);
    }
}

// The two side discs are 40 apart with radii of 22, so they barely overlap; the top and low discs
// fill the middle. Blending all four into one distance gives the crown a single outline with no
// lines between the lobes.
float Canopy(glm::vec2 p) {
    const float left = Sdf::Disc(p, {44.0f, 58.0f}, 22.0f);
    const float right = Sdf::Disc(p, {84.0f, 58.0f}, 22.0f);
    const float top = Sdf::Disc(p, {64.0f, 38.0f}, 26.0f);
    const float low = Sdf::Disc(p, {64.0f, 64.0f}, 22.0f);
    return ImagePainter::SmoothUnion(ImagePainter::SmoothUnion(left, right, 8.0f),
                                     ImagePainter::SmoothUnion(top, low, 8.0f), 8.0f);
}

// Scales the caller's painter to 0.72, 0.86 and 1.0 for levels 1 to 3. The trunk has to be painted
// before the crown, because it starts at y 66 and the leaves, reaching down to about y 86, hide
// its upper end.
void Tree(ImagePainter& painter, int level) {
    painter.ScaleAbout({64.0f, kGround}, 0.72f + 0.14f * static_cast<float>(level - 1));
    Style::Shadow(painter, 34.0f);
    const Color32 bark{140, 92, 56, 255};
    painter.Outlined({55.0f, 66.0f}, {73.0f, kGround},
                     Paint::Linear(Style::Lighter(bark, 0.2f), bark, {56.0f, 0.0f}, {72.0f, 0.0f}),
                     Style::Outline(bark), 3.0f, [](glm::vec2 p) {
                         return Sdf::RoundedBox(p, {56.0f, 66.0f}, {72.0f, kGround + 1.0f}, 4.0f);
                     });
    const Color32 leaves{92, 180, 78, 255};
    painter.Outlined({20.0f, 12.0f}, {108.0f, 88.0f},
                     Paint::Vertical(Style::Lighter(leaves, 0.3f),
                                     ImagePainter::Shade(leaves, 0.78f), 14.0f, 86.0f),
                     Style::Outline(leaves), 3.5f, Canopy);
    painter.Ellipse({48.0f, 34.0f}, {10.0f, 6.0f}, Color32{255, 255, 255, 90});
    painter.Ellipse({78.0f, 50.0f}, {8.0f, 5.0f}, Color32{255, 255, 255, 60});
    // Level 1 bears nothing, level 2 has small pale dots, and level 3 has larger red fruit in the
    // same three places.
    if (level >= 2) {
        for (const glm::vec2 at :
             {glm::vec2(46.0f, 62.0f), glm::vec2(80.0f, 66.0f), glm::vec2(66.0f, 40.0f)}) {
            const Color32 fruit =
                level >= 3 ? Color32{230, 60, 60, 255} : Color32{250, 240, 235, 255};
            painter.Disc(at, level >= 3 ? 6.0f : 3.5f, Style::Outline(fruit));
            painter.Disc(at, level >= 3 ? 4.6f : 2.4f, fruit);
            painter.Disc(at + glm::vec2(-1.5f, -1.5f), 1.3f, kWhite);
        }
    }
}

// `sway` shifts only the tip of the tongue, so the flame leans while its round base stays put.
// Subtracting 2 from the polygon's distance grows it by 2 units and rounds its corners.
float FlameShape(glm::vec2 p, float sway) {
    const std::array<glm::vec2, 3> tongue{{{42.0f, 84.0f}, {64.0f + sway, 24.0f}, {86.0f, 84.0f}}};
    const float body = Sdf::Disc(p, {64.0f, 86.0f}, 22.0f);
    return ImagePainter::SmoothUnion(body, Sdf::Polygon(p, tongue) - 2.0f, 14.0f);
}

// Scales to 0.7, 0.85 and 1.0 for levels 1 to 3, then paints from back to front: logs, glow, outer
// flame, inner flame, bright core. The glow lies over the logs and so tints them with firelight.
void Flame(ImagePainter& painter, int level) {
    painter.ScaleAbout({64.0f, kGround}, 0.7f + 0.15f * static_cast<float>(level - 1));
    Style::Shadow(painter, 34.0f);
    // Two logs under the fire.
    const Color32 log{128, 84, 50, 255};
    // Each log is a wide dark line with a narrower one on top. Finishing the first log before
    // starting the second lets the second one's outline cross over it, so one log appears to rest
    // on the other.
    painter.Line({38.0f, 108.0f}, {90.0f, 98.0f}, 11.0f, Style::Outline(log));
    painter.Line({38.0f, 108.0f}, {90.0f, 98.0f}, 7.5f, log);
    painter.Line({38.0f, 98.0f}, {90.0f, 108.0f}, 11.0f, Style::Outline(log));
    painter.Line({38.0f, 98.0f}, {90.0f, 108.0f}, 7.5f, log);
    painter.Glow({64.0f, 80.0f}, 50.0f, Color32{255, 170, 60, 90});
    const Color32 outer{250, 96, 40, 255};
    painter.Outlined({30.0f, 20.0f}, {98.0f, 110.0f},
                     Paint::Vertical(Color32{255, 150, 50, 255}, outer, 30.0f, 104.0f),
                     Style::Outline(outer), 3.0f, [](glm::vec2 p) { return FlameShape(p, 4.0f); });
    painter.Field(
        {36.0f, 40.0f}, {92.0f, 110.0f},
        Paint::Vertical(Color32{255, 246, 170, 255}, Color32{255, 200, 70, 255}, 50.0f, 104.0f),
        [](glm::vec2 p) {
            // The inner flame: the same shape, smaller, resting on the same base.
            const glm::vec2 q = (p - glm::vec2(64.0f, 106.0f)) / 0.58f + glm::vec2(64.0f, 106.0f);
            // Dividing the position by 0.58 shrinks the shape but stretches its distances by the
            // same factor, so the result is multiplied back into design units. The tip at y 24
            // lands at 106 - 82 * 0.58, about 58.4. The opposite sway leans the inner tip the
            // other way.
            return FlameShape(q, -3.0f) * 0.58f;
        });
    painter.Ellipse({64.0f, 94.0f}, {6.0f, 8.0f}, Color32{255, 255, 240, 230});
}

void SoilMound(ImagePainter& painter) {
    const Color32 soil{142, 96, 62, 255};
    painter.Outlined(
        {28.0f, 100.0f}, {100.0f, 118.0f},
        Paint::Vertical(Style::Lighter(soil, 0.15f), soil, 100.0f, 116.0f), Style::Outline(soil),
        2.5f, [](glm::vec2 p) {
            // The ellipse spans y 102 to 122, and the cut at 115 leaves a low mound with a flat
            // bottom just below the ground line.
            return std::max(Sdf::Ellipse(p, {64.0f, 112.0f}, {34.0f, 10.0f}), p.y - 115.0f);
        });
    painter.Disc({50.0f, 108.0f}, 1.8f, ImagePainter::Shade(soil, 0.7f));
    painter.Disc({80.0f, 110.0f}, 1.6f, ImagePainter::Shade(soil, 0.7f));
}

// Leafy sprouts fanning from `root`; `height` is how tall the middle one is.
void Sprouts(ImagePainter& painter, glm::vec2 root, float height, float width, Color32 green) {
    // The side tips scale with `height`: at 26 they lie 14.3 to each side and 19.5 up, so the fan
    // keeps its proportions at every size.
    const std::array<glm::vec2, 3> tips{{root + glm::vec2(-height * 0.55f, -height * 0.75f),
                                         root + glm::vec2(0.0f, -height),
                                         root + glm::vec2(height * 0.55f, -height * 0.75f)}};
    auto shape = [&](glm::vec2 p) {
        float d = 1e9f;
        for (const glm::vec2 tip : tips) {
            // Taking the nearest of the three blades merges them into one shape. Outlining each
            // blade separately would draw dark lines across the others where they meet at the
            // root.
            d = std::min(d, Sdf::Line(p, root, tip, width));
        }
        return d;
    };
    painter.Outlined(root - glm::vec2(height, height + width), root + glm::vec2(height, width),
                     Paint::Vertical(Style::Lighter(green, 0.3f), green, root.y - height, root.y),
                     Style::Outline(green), 2.5f, shape);
}

// Each level is a different drawing rather than a scaled one. Levels 1 and 2 return early, and any
// other value falls through to the ripe carrot, so this relies on Target having clamped the level
// to at least 1.
void Carrot(ImagePainter& painter, int level) {
    Style::Shadow(painter, 36.0f);
    SoilMound(painter);
    const Color32 green{96, 188, 72, 255};
    const Color32 orange{246, 132, 40, 255};
    if (level == 1) {
        Sprouts(painter, {64.0f, 104.0f}, 26.0f, 7.0f, green);
        return;
    }
    if (level == 2) {
        // The leaves go first: they are rooted at y 96, and the orange crown painted over them
        // starts at y 93, hiding where the blades join.
        Sprouts(painter, {64.0f, 96.0f}, 40.0f, 9.0f, green);
        painter.Outlined(
            {50.0f, 92.0f}, {78.0f, 110.0f},
            Paint::Vertical(Style::Lighter(orange, 0.25f), orange, 92.0f, 108.0f),
            Style::Outline(orange), 2.5f, [](glm::vec2 p) {
                return std::max(Sdf::Ellipse(p, {64.0f, 102.0f}, {14.0f, 9.0f}), p.y - 108.0f);
            });
        return;
    }
    // Ready to pull: the whole carrot stands out of the soil.
    Sprouts(painter, {64.0f, 52.0f}, 36.0f, 9.0f, green);
    const std::array<glm::vec2, 3> body{{{44.0f, 54.0f}, {84.0f, 54.0f}, {64.0f, 112.0f}}};
    painter.Outlined({38.0f, 46.0f}, {90.0f, 114.0f},
                     Paint::Linear(Style::Lighter(orange, 0.3f), ImagePainter::Shade(orange, 0.85f),
                                   {48.0f, 0.0f}, {82.0f, 0.0f}),
                     Style::Outline(orange), 3.0f,
                     [&body](glm::vec2 p) { return Sdf::Polygon(p, body) - 5.0f; });
    const Color32 groove = ImagePainter::Shade(orange, 0.7f);
    painter.Line({54.0f, 68.0f}, {64.0f, 68.0f}, 2.0f, groove);
    painter.Line({66.0f, 80.0f}, {76.0f, 80.0f}, 2.0f, groove);
    painter.Line({56.0f, 92.0f}, {64.0f, 92.0f}, 2.0f, groove);
    painter.Ellipse({52.0f, 62.0f}, {3.0f, 6.0f}, Color32{255, 255, 255, 120});
}

void Watermelon(ImagePainter& painter, int level) {
    Style::Shadow(painter, 28.0f + 8.0f * static_cast<float>(level));
    const Color32 rind{70, 160, 70, 255};
    const Color32 stripe{34, 104, 44, 255};
    // Half-sizes are 18 by 14, 28 by 22 and 38 by 30 for levels 1 to 3. The vine, leaf, stripes
    // and shine are placed from these, so they follow the melon as it grows.
    const glm::vec2 radii =
        glm::vec2(18.0f, 14.0f) + glm::vec2(10.0f, 8.0f) * static_cast<float>(level - 1);
    // Deriving the centre from the height keeps the underside at y 114 on every level, two units
    // below the ground line. At level 3 the centre is at y 84.
    const glm::vec2 centre(64.0f, kGround - radii.y + 2.0f);
    // The vine and its leaf.
    const Color32 vine{88, 150, 60, 255};
    painter.Arc(centre + glm::vec2(radii.x * 0.2f, -radii.y - 6.0f), 7.0f, 3.0f, 0.9f * kPi,
                2.1f * kPi, vine);
    painter.Outlined(centre - glm::vec2(0.0f, radii.y + 20.0f),
                     centre + glm::vec2(26.0f, -radii.y + 2.0f), vine, Style::Outline(vine), 2.0f,
                     [&](glm::vec2 p) {
                         // A pointed leaf: where two discs overlap.
                         const glm::vec2 leaf = centre + glm::vec2(14.0f, -radii.y - 8.0f);
                         // The maximum of two distances is their intersection. Discs of radius 11
                         // with centres 14 apart share a lens 8 units high and about 17 wide,
                         // pointed at both ends.
                         return std::max(Sdf::Disc(p, leaf + glm::vec2(0.0f, 7.0f), 11.0f),
                                         Sdf::Disc(p, leaf - glm::vec2(0.0f, 7.0f), 11.0f));
                     });
    auto melon = [&](glm::vec2 p) { return Sdf::Ellipse(p, centre, radii); };
    painter.Outlined(centre - radii, centre + radii,
                     Paint::Vertical(Style::Lighter(rind, 0.25f), ImagePainter::Shade(rind, 0.85f),
                                     centre.y - radii.y, centre.y + radii.y),
                     Style::Outline(rind), 3.0f, melon);
    // Stripes run from end to end, pinching together at the ends like the melon's meridians.
    for (const float squeeze : {0.25f, 0.62f}) {
        // `squeeze` is captured by value because it belongs to the loop; the other captures refer
        // to locals that outlive the call.
        painter.Field(centre - radii, centre + radii, stripe, [&, squeeze](glm::vec2 p) {
            // Flattening only the height keeps every ring running through the melon's two ends.
            // Each ring shows as one stripe above the middle and one below, so two values of
            // `squeeze` give four stripes.
            const float band =
                std::abs(Sdf::Ellipse(p, centre, {radii.x, radii.y * squeeze})) - 2.4f;
            // Keeps the stripes one unit inside the rind, which matters at the ends where the
            // rings touch the edge.
            return std::max(band, melon(p) + 1.0f);
        });
    }
    painter.Ellipse(centre + glm::vec2(-radii.x * 0.45f, -radii.y * 0.5f),
                    radii * glm::vec2(0.22f, 0.14f), Color32{255, 255, 255, 120});
}

void Wheat(ImagePainter& painter, int level) {
    Style::Shadow(painter, 36.0f);
    SoilMound(painter);
    const Color32 stalk = level >= 3   ? Color32{214, 170, 60, 255}
                          : level == 2 ? Color32{150, 190, 70, 255}
                                       : Color32{100, 188, 72, 255};
    // Stalk heights are 22, 46 and 70 for levels 1 to 3.
    const float height = 22.0f + 24.0f * static_cast<float>(level - 1);
    for (const float dx : {-16.0f, 0.0f, 16.0f}) {
        // Roots are spaced half as far apart as the tops, at x 56, 64 and 72 against 48, 64 and
        // 80, so the stalks fan out. The middle one stands 8 units taller.
        const glm::vec2 root(64.0f + dx * 0.5f, 106.0f);
        const glm::vec2 top(64.0f + dx, 106.0f - height - (dx == 0.0f ? 8.0f : 0.0f));
        painter.Line(root, top, 5.5f, Style::Outline(stalk));
        painter.Line(root, top, 3.0f, stalk);
        if (level == 1) {
            continue;
        }
        // The ear: grains stacked on both sides of the stalk's top.
        const Color32 grain = level >= 3 ? Color32{246, 204, 88, 255} : Color32{176, 210, 96, 255};
        const int rows = level >= 3 ? 5 : 3;
        for (int row = 0; row < rows; ++row) {
            const float y = top.y + 4.0f + static_cast<float>(row) * 6.0f;
            for (const float side : {-1.0f, 1.0f}) {
                // Grains on the right sit 3 units lower, half the row spacing, so the two sides
                // interlock instead of forming level pairs.
                const glm::vec2 at(top.x + side * 3.6f, y + (side > 0.0f ? 3.0f : 0.0f));
                painter.Ellipse(at, {4.6f, 5.6f}, Style::Outline(grain));
                painter.Ellipse(at, {3.2f, 4.2f}, grain);
            }
        }
        // A single grain closes the ear. It is painted after the rows so that it covers the end of
        // the stalk and the gap between the topmost pair.
        painter.Ellipse({top.x, top.y}, {3.4f, 5.0f}, Style::Outline(grain));
        painter.Ellipse({top.x, top.y}, {2.2f, 3.8f}, grain);
        if (level >= 3) {
            painter.Line(top, top + glm::vec2(-4.0f, -12.0f), 1.2f, Style::Outline(grain));
            painter.Line(top, top + glm::vec2(4.0f, -12.0f), 1.2f, Style::Outline(grain));
        }
    }
}

// Starts fully transparent, so whatever a piece leaves unpainted lets the background through.
Image Square(int size) {
    return Image(size, size, Style::Clear);
}

}  // namespace

Image PlaceholderArt::Slime(MONSTER_TYPE type, int level) {
    // Bounds both the size and the number of stars: a level of 0 or less is drawn as level 1, and
    // one too high as the highest.
    level = std::clamp(level, 1, MaxMonsterLevel);
    Image image = Square(PieceSize);
    ImagePainter painter = Style::DesignPainter(image);
    // Grows evenly from 0.7 at level 1 to 1.0 at the highest level. The division needs
    // MaxMonsterLevel to be greater than 1.
    const float grow =
        0.7f + 0.3f * static_cast<float>(level - 1) / static_cast<float>(MaxMonsterLevel - 1);
    // A copy with its own transform that paints into the same image. Scaling the copy leaves
    // `painter` unscaled, so the stars keep their size and spacing at every level.
    ImagePainter body = painter;
    body.ScaleAbout({64.0f, kGround}, grow);
    Style::Shadow(body, 44.0f);
    PaintSlime(body, type);
    // The stars float over the head, at the top of the grown body (design y 40).
    LevelStars(painter, level, kGround - (kGround - 40.0f) * grow);
    return image;
}

Image PlaceholderArt::Logo() {
    Image image = Square(LogoSize);
    ImagePainter painter = Style::DesignPainter(image);
    // Applies to everything below, including the glow and sparkles. The slime's top rises from y
    // 40 to about 34, while its base stays on the ground line.
    painter.ScaleAbout({64.0f, kGround}, 1.08f);
    painter.Glow({64.0f, 76.0f}, 62.0f, Color32{255, 255, 220, 120});
    Style::Shadow(painter, 46.0f);
    PaintSlime(painter, MONSTER_TYPE::SLIME);
    painter.Star({96.0f, 44.0f}, 7.0f, 2.6f, Color32{255, 250, 210, 240});
    painter.Star({30.0f, 56.0f}, 5.0f, 2.0f, Color32{255, 250, 210, 220});
    return image;
}

Image PlaceholderArt::Target(TARGET_TYPE type, int level) {
    // The helpers size and choose their drawings directly from the level and do no checks of their
    // own.
    level = std::clamp(level, 1, MaxTargetLevel);
    Image image = Square(PieceSize);
    ImagePainter painter = Style::DesignPainter(image);
    switch (type) {
        // Yields a fully transparent picture of the usual size, so a caller receives a valid image
        // for this type too.
        case TARGET_TYPE::NONE:
            break;
        case TARGET_TYPE::ROCK:
            Rock(painter, level);
            break;
        case TARGET_TYPE::TREE:
            Tree(painter, level);
            break;
        case TARGET_TYPE::SMALL_FLAME:
            Flame(painter, level);
            break;
        case TARGET_TYPE::CARROT:
            Carrot(painter, level);
            break;
        case TARGET_TYPE::WATERMELON:
            Watermelon(painter, level);
            break;
        case TARGET_TYPE::WHEAT:
            Wheat(painter, level);
            break;
    }
    return image;
}

Image PlaceholderArt::SlimeBlob() {
    Image image = Square(64);
    ImagePainter painter(image);
    // Half scale fits the 128-unit design square to the 64 pixels of this image, so the two
    // numbers must change together.
    painter.SetTransform(0.5f, {0.0f, 0.0f});
    const Color32 base = SlimeColor(MONSTER_TYPE::SLIME);
    // A simplified body: a wide ellipse and a small disc joined by a broad blend into a drop.
    // Unlike SlimeBody it is not cut at the ground, because this slime is shown in flight, and it
    // gets no shadow or face.
    auto blob = [](glm::vec2 p) {
        return ImagePainter::SmoothUnion(Sdf::Ellipse(p, {64.0f, 78.0f}, {40.0f, 30.0f}),
                                         Sdf::Disc(p, {64.0f, 50.0f}, 14.0f), 22.0f);
    };
    painter.Outlined({22.0f, 34.0f}, {106.0f, 110.0f},
                     Paint::Vertical(Style::Lighter(base, 0.35f), base, 36.0f, 108.0f),
                     Style::Outline(base), 6.0f, blob);
    painter.Ellipse({48.0f, 62.0f}, {8.0f, 12.0f}, Color32{255, 255, 255, 210});
    return image;
}
