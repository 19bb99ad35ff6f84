// The screens' pictures: goal icons, star badges, buttons, panels, bars, counters' icons, the
// tutorial hand and frame, the round icon buttons and the home screen's backdrop. Drawn in
// pixels of their own size.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "content/ImagePainter.h"
#include "content/PlaceholderArt.h"
#include "content/PlaceholderArtStyle.h"

namespace {

using engine::Color32;
using engine::Image;

using Style = PlaceholderArtStyle;

// Coordinates below are plain pixels, mostly for a 96-pixel icon. Changing a size constant alone
// would crop a picture or leave a gap, not scale it; the goal icons, which are resized, and the
// backdrop's gradient are the exceptions.
constexpr Color32 kWhite = Style::White;
// Shared by the glyphs on the icon buttons and by the tutorial hand, so recolouring it changes
// both.
constexpr Color32 kGlyphOutline{48, 56, 86, 255};

// Seven-segment digits with round ends: friendly and readable at any size. Bits a..g are the
// top, upper right, lower right, bottom, lower left, upper left and middle strokes.
void Digit(ImagePainter& painter, int digit, glm::vec2 min, glm::vec2 max, float thickness,
           Color32 color, Color32 outline, float outlineWidth) {
    static constexpr std::array<uint8_t, 10> kSegments{0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                       0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const glm::vec2 mid((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    // The order of these strokes must match the bit order of the table above, since the loop below
    // uses one index for both. The y axis points down, so min is the upper left corner.
    const std::array<std::array<glm::vec2, 2>, 7> strokes{{
        {{{min.x, min.y}, {max.x, min.y}}},
        {{{max.x, min.y}, {max.x, mid.y}}},
        {{{max.x, mid.y}, {max.x, max.y}}},
        {{{min.x, max.y}, {max.x, max.y}}},
        {{{min.x, mid.y}, {min.x, max.y}}},
        {{{min.x, min.y}, {min.x, mid.y}}},
        {{{min.x, mid.y}, {max.x, mid.y}}},
    }};
    // Keeps the table index valid. A number outside 0..9 is shown as the nearest digit, so 12
    // would appear as 9.
    digit = std::clamp(digit, 0, 9);
    // The digit 1 is drawn by its own branch in the shape below, so its segment bits are never
    // needed.
    const uint8_t bits = digit == 1 ? 0 : kSegments[static_cast<std::size_t>(digit)];
    auto shape = [&](glm::vec2 p) {
        if (digit == 1) {
            // A lone stroke would read as a bar: a centred one with a flag at the top.
            const float stem =
                Sdf::Line(p, {mid.x + 1.0f, min.y}, {mid.x + 1.0f, max.y}, thickness);
            // With the star badge's box of (41, 40) to (55, 64) the stem stands at x = 49 and the
            // flag slants down from its top to (40, 46).
            return std::min(stem,
                            Sdf::Line(p, {mid.x + 1.0f, min.y},
                                      {min.x - 1.0f, min.y + (max.y - min.y) * 0.25f}, thickness));
        }
        // Starts far outside, so that the first stroke found always wins the minimum.
        float d = 1e9f;
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            if ((bits >> i) & 1u) {
                d = std::min(d, Sdf::Line(p, strokes[i][0], strokes[i][1], thickness));
            }
        }
        return d;
    };
    // The strokes run along the box's edges and half their width sticks out. A margin of the full
    // thickness covers that, and also the flag of the 1, which starts one pixel left of the box.
    const glm::vec2 reach(thickness, thickness);
    painter.Outlined(min - reach, max + reach, color, outline, outlineWidth, shape);
}

// A round icon button: a disc of `base` lit from the top, a darker lip, and room for a glyph.
void RoundBadge(ImagePainter& painter, Color32 base) {
    // Centred 2 pixels above the image's middle to leave room for the lip. The lip's disc spans y
    // = 8 to 92 and the face 7 to 85, so the lip shows below but is hidden at the top. Glyphs are
    // painted after this call, or the face would cover them.
    const glm::vec2 c(48.0f, 46.0f);
    painter.Disc(c + glm::vec2(0.0f, 4.0f), 42.0f, ImagePainter::Shade(base, 0.6f));
    painter.Outlined(
        c - 40.0f, c + 40.0f, Paint::Vertical(Style::Lighter(base, 0.3f), base, 8.0f, 84.0f),
        Style::Outline(base), 2.5f, [c](glm::vec2 p) { return Sdf::Disc(p, c, 39.0f); });
    painter.Ellipse(c + glm::vec2(0.0f, -22.0f), {24.0f, 10.0f}, Color32{255, 255, 255, 80});
}

// A white glyph with a dark soft outline, for icon buttons.
template <class Distance>
void Glyph(ImagePainter& painter, glm::vec2 min, glm::vec2 max, Distance shape) {
    // The box does double duty: it bounds the painted area and sets where the gradient starts and
    // ends, so enlarging it also changes the shading. The shape takes a point and returns its
    // signed distance.
    painter.Outlined(min, max, Paint::Vertical(kWhite, Color32{226, 232, 244, 255}, min.y, max.y),
                     kGlyphOutline, 3.0f, shape);
}

Image Sized(int width, int height) {
    return Image(width, height, Style::Clear);
}

}  // namespace

Image PlaceholderArt::TargetIcon(TARGET_TYPE type) {
    if (type != TARGET_TYPE::NONE) {
        // Scales down the finished piece instead of drawing a second version, so a change to a
        // target's last level also shows in its goal icon.
        return ImagePainter::Resized(Target(type, MaxTargetLevel), IconSize, IconSize);
    }
    // No target: an empty frame.
    Image image = Sized(IconSize, IconSize);
    ImagePainter painter(image);
    // The band is 6 pixels wide, from 7 to 13 in from the border, and its inside stays
    // transparent. The painted area starts at 6, leaving a pixel for the soft edge.
    painter.Field({6.0f, 6.0f}, {90.0f, 90.0f}, Color32{206, 212, 226, 230}, [](glm::vec2 p) {
        return std::abs(Sdf::RoundedBox(p, {10.0f, 10.0f}, {86.0f, 86.0f}, 16.0f)) - 3.0f;
    });
    return image;
}

Image PlaceholderArt::StarBadge(int level) {
    Image image = Sized(IconSize, IconSize);
    ImagePainter painter(image);
    const Color32 gold{255, 200, 50, 255};
    const glm::vec2 c(48.0f, 52.0f);
    painter.Glow(c, 48.0f, Color32{255, 240, 160, 110});
    // A larger dark star under the gold one serves as its outline: 46 against 41 at the points, 22
    // against 19 in the notches.
    painter.Star(c, 46.0f, 22.0f, Style::Outline(gold));
    painter.Star(
        c, 41.0f, 19.0f,
        Paint::Vertical(Color32{255, 236, 130, 255}, Color32{246, 170, 30, 255}, 12.0f, 88.0f));
    painter.Star(c + glm::vec2(-4.0f, -5.0f), 16.0f, 7.0f, Color32{255, 255, 255, 70});
    // The box is 14 by 24 and centred on (48, 52), the star's own centre, so the two have to be
    // moved together. Levels above 9 would be shown as 9.
    Digit(painter, level, {41.0f, 40.0f}, {55.0f, 64.0f}, 5.5f, kWhite, Color32{150, 80, 10, 255},
          3.0f);
    return image;
}

Image PlaceholderArt::Button(Color32 base) {
    Image image = Sized(ButtonWidth, ButtonHeight);
    ImagePainter painter(image);
    const glm::vec2 min(4.0f, 4.0f);
    // The face ends at y = 84 and the lip, painted before it, at 92, so 8 pixels of lip stay in
    // view. The numbers assume the 256 by 96 image.
    const glm::vec2 max(252.0f, 84.0f);
    // The lip under the face makes it look pressable.
    painter.RoundedBox({4.0f, 12.0f}, {252.0f, 92.0f}, 30.0f, ImagePainter::Shade(base, 0.62f));
    painter.Outlined(
        min, max,
        Paint::Vertical(Style::Lighter(base, 0.3f), ImagePainter::Shade(base, 0.92f), min.y, max.y),
        Style::Outline(base), 3.0f,
        [&](glm::vec2 p) { return Sdf::RoundedBox(p, min, max, 30.0f); });
    // The gloss is inset 16 pixels from the face's sides and fades almost to nothing by y = 40, so
    // its lower edge does not show as a hard line.
    painter.RoundedBox(
        {20.0f, 11.0f}, {236.0f, 40.0f}, 14.0f,
        Paint::Vertical(Color32{255, 255, 255, 120}, Color32{255, 255, 255, 10}, 11.0f, 40.0f));
    return image;
}

// Both variants share one geometry and differ only in colours, so they can stand in for each other
// in a layout. The dark fill has alpha 235 and lets a little of what is behind it through; the
// light one is opaque.
Image PlaceholderArt::Panel(bool dark) {
    Image image = Sized(PanelSize, PanelSize);
    ImagePainter painter(image);
    const glm::vec2 min(6.0f, 6.0f);
    const glm::vec2 max(250.0f, 250.0f);
    const Color32 border = dark ? Color32{118, 130, 186, 255} : Color32{196, 156, 112, 255};
    const Paint fill =
        dark ? Paint::Vertical(Color32{44, 50, 80, 235}, Color32{28, 32, 54, 235}, min.y, max.y)
             : Paint::Vertical(Color32{255, 251, 240, 255}, Color32{244, 232, 206, 255}, min.y,
                               max.y);
    painter.Outlined(min, max, fill, border, 5.0f,
                     [&](glm::vec2 p) { return Sdf::RoundedBox(p, min, max, 28.0f); });
    // A faint inner line, like a stitched edge.
    const Color32 inner = dark ? Color32{160, 170, 220, 70} : Color32{210, 178, 136, 120};
    painter.Field(min, max, inner, [&](glm::vec2 p) {
        // The line is 2.4 pixels wide and runs 10 inside the panel's edge, 16 from the image's
        // border. Its smaller corner radius keeps it roughly parallel to the outer corner.
        return std::abs(Sdf::RoundedBox(p, min + 10.0f, max - 10.0f, 20.0f)) - 1.2f;
    });
    return image;
}

Image PlaceholderArt::TopBar() {
    Image image = Sized(ButtonWidth, 80);
    ImagePainter painter(image);
    const Color32 blue{84, 146, 232, 255};
    // Square at the top edge, rounded below.
    const glm::vec2 min(3.0f, -40.0f);
    // The box begins 40 pixels above the image, so its upper corners, with a radius of 26, are cut
    // off entirely and only the lower two are seen. The face stops at 74 and the lip at 79, which
    // leaves 5 pixels of lip.
    const glm::vec2 max(253.0f, 74.0f);
    painter.RoundedBox({3.0f, -40.0f}, {253.0f, 79.0f}, 26.0f, ImagePainter::Shade(blue, 0.6f));
    // The painted area and the gradient start at 0 instead of min.y, so the full range of colours
    // falls on the visible part.
    painter.Outlined(
        {0.0f, 0.0f}, max,
        Paint::Vertical(Style::Lighter(blue, 0.25f), ImagePainter::Shade(blue, 0.85f), 0.0f, max.y),
        Style::Outline(blue), 3.0f,
        [&](glm::vec2 p) { return Sdf::RoundedBox(p, min, max, 26.0f); });
    painter.RoundedBox(
        {16.0f, 6.0f}, {240.0f, 28.0f}, 10.0f,
        Paint::Vertical(Color32{255, 255, 255, 90}, Color32{255, 255, 255, 0}, 6.0f, 28.0f));
    return image;
}

Image PlaceholderArt::Coin() {
    Image image = Sized(IconSize, IconSize);
    ImagePainter painter(image);
    const Color32 gold{250, 196, 48, 255};
    const glm::vec2 c(48.0f, 48.0f);
    painter.Outlined(
        c - 40.0f, c + 40.0f,
        Paint::Vertical(Color32{255, 232, 120, 255}, Color32{232, 158, 28, 255}, 8.0f, 88.0f),
        Style::Outline(gold), 4.0f, [c](glm::vec2 p) { return Sdf::Disc(p, c, 39.0f); });
    painter.Ring(c, 30.0f, 3.0f, ImagePainter::Shade(gold, 0.78f));
    // A slightly larger, darker star one pixel lower acts as the shadow of the light star painted
    // next, which makes it look embossed.
    painter.Star(c + glm::vec2(0.0f, 1.0f), 17.0f, 7.5f, ImagePainter::Shade(gold, 0.8f));
    painter.Star(c, 16.0f, 7.0f, Color32{255, 240, 160, 255});
    // With y pointing down, 3.5 to 4.6 radians is the upper left of the coin, the side the light
    // comes from.
    painter.Arc(c, 33.0f, 4.0f, 3.5f, 4.6f, Color32{255, 255, 255, 170});
    return image;
}

Image PlaceholderArt::Heart() {
    Image image = Sized(IconSize, IconSize);
    ImagePainter painter(image);
    const Color32 red{232, 64, 84, 255};
    const std::array<glm::vec2, 3> point{{{14.0f, 44.0f}, {82.0f, 44.0f}, {48.0f, 84.0f}}};
    // The lobes are joined by a plain minimum, which keeps the notch between them sharp, at about
    // (48, 23). The smooth union then melts the triangle into both, so no crease shows where the
    // sides begin.
    auto heart = [&point](glm::vec2 p) {
        const float lobes =
            std::min(Sdf::Disc(p, {33.0f, 36.0f}, 20.0f), Sdf::Disc(p, {63.0f, 36.0f}, 20.0f));
        return ImagePainter::SmoothUnion(lobes, Sdf::Polygon(p, point) - 2.0f, 8.0f);
    };
    painter.Outlined(
        {10.0f, 14.0f}, {86.0f, 88.0f},
        Paint::Vertical(Color32{255, 120, 130, 255}, Color32{206, 36, 60, 255}, 16.0f, 84.0f),
        Style::Outline(red), 4.0f, heart);
    painter.Ellipse({31.0f, 31.0f}, {8.0f, 5.5f}, Color32{255, 255, 255, 200});
    painter.Disc({44.0f, 28.0f}, 2.5f, Color32{255, 255, 255, 160});
    return image;
}

Image PlaceholderArt::Hand() {
    Image image = Sized(IconSize, IconSize);
    ImagePainter painter(image);
    const Color32 glove{255, 252, 246, 255};
    auto hand = [](glm::vec2 p) {
        // A stroke 15 wide starting at y = 14 puts the fingertip at (40, 6.5). The atlas pivot of
        // this picture belongs on that spot, so moving the finger means moving the pivot as well.
        const float finger = Sdf::Line(p, {40.0f, 14.0f}, {40.0f, 54.0f}, 15.0f);
        const float palm = Sdf::RoundedBox(p, {30.0f, 44.0f}, {76.0f, 84.0f}, 14.0f);
        const float thumb = Sdf::Line(p, {33.0f, 70.0f}, {22.0f, 56.0f}, 13.0f);
        // The finger flows smoothly into the palm, while the thumb is added by a plain minimum and
        // keeps a visible corner.
        return std::min(ImagePainter::SmoothUnion(finger, palm, 6.0f), thumb);
    };
    painter.Outlined({14.0f, 6.0f}, {78.0f, 86.0f},
                     Paint::Vertical(glove, Color32{232, 228, 224, 255}, 6.0f, 86.0f),
                     kGlyphOutline, 3.5f, hand);
    // Knuckles of the curled fingers.
    const Color32 crease = ImagePainter::WithAlpha(kGlyphOutline, 0.55f);
    for (const float y : {56.0f, 66.0f}) {
        painter.Line({52.0f, y}, {70.0f, y}, 2.2f, crease);
    }
    // Separates the pointing finger from the curled ones; the arc after it marks the nail, just
    // below the tip.
    painter.Line({49.0f, 47.0f}, {49.0f, 78.0f}, 2.0f, crease);
    painter.Arc({40.0f, 21.0f}, 5.0f, 2.0f, 3.6f, 5.8f, crease);
    // The sleeve.
    const Color32 cuff{84, 146, 232, 255};
    // Painted last so that the cuff, from y = 81, covers the lower edge of the palm, which ends at
    // 84.
    painter.Outlined({30.0f, 80.0f}, {76.0f, 94.0f}, cuff, Style::Outline(cuff), 2.5f,
                     [](glm::vec2 p) {
                         return Sdf::RoundedBox(p, {30.0f, 81.0f}, {76.0f, 93.0f}, 4.0f);
                     });
    return image;
}

Image PlaceholderArt::FocusFrame() {
    Image image = Sized(IconSize, IconSize);
    ImagePainter painter(image);
    // Returns a distance function for a band reaching grow pixels to either side of the box's
    // edge. The inner lambda must copy grow, because the parameter is gone by the time the painter
    // calls it.
    auto frame = [](float grow) {
        return [grow](glm::vec2 p) {
            return std::abs(Sdf::RoundedBox(p, {12.0f, 12.0f}, {84.0f, 84.0f}, 16.0f)) - grow;
        };
    };
    // Widest and faintest first: the bands overlap, so the colour builds up towards the edge line.
    // The widest reaches from 3 to 21 pixels in from the border, so it fits the image, and the
    // middle stays clear.
    painter.Field({0.0f, 0.0f}, {96.0f, 96.0f}, Color32{255, 236, 120, 70}, frame(9.0f));
    painter.Field({0.0f, 0.0f}, {96.0f, 96.0f}, Color32{255, 236, 120, 110}, frame(6.0f));
    painter.Field({0.0f, 0.0f}, {96.0f, 96.0f}, Color32{255, 248, 200, 255}, frame(3.0f));
    return image;
}

// Has the same image size and centre as the lit mark, so one can replace the other without a
// shift.
Image PlaceholderArt::ComboMark() {
    Image image = Sized(IconSize, IconSize);
    ImagePainter painter(image);
    const glm::vec2 c(48.0f, 48.0f);
    // An empty socket: a sunken dark disc with a faint rim.
    painter.Disc(c, 38.0f, Color32{36, 40, 64, 220});
    painter.Ring(c, 37.0f, 3.0f, Color32{120, 130, 170, 200});
    painter.Star(c, 18.0f, 8.0f, Color32{80, 88, 124, 200});
    return image;
}

Image PlaceholderArt::ComboMarkLit() {
    Image image = Sized(IconSize, IconSize);
    ImagePainter painter(image);
    const glm::vec2 c(48.0f, 48.0f);
    const Color32 pink{255, 96, 160, 255};
    painter.Glow(c, 48.0f, Color32{255, 160, 200, 150});
    // The lit disc is about as large as the empty socket, so the difference comes from the colour,
    // the glow behind it and the bigger white star.
    painter.Outlined(
        c - 36.0f, c + 36.0f,
        Paint::Vertical(Color32{255, 200, 120, 255}, Color32{255, 80, 150, 255}, 14.0f, 82.0f),
        Style::Outline(pink), 3.0f, [c](glm::vec2 p) { return Sdf::Disc(p, c, 35.0f); });
    painter.Star(c, 24.0f, 10.5f, kWhite);
    painter.Ellipse(c + glm::vec2(-10.0f, -20.0f), {12.0f, 6.0f}, Color32{255, 255, 255, 120});
    return image;
}

Image PlaceholderArt::IconHome() {
    Image image = Sized(IconSize, IconSize);
    ImagePainter painter(image);
    RoundBadge(painter, Color32{250, 176, 56, 255});
    const std::array<glm::vec2, 3> roof{{{48.0f, 20.0f}, {74.0f, 46.0f}, {22.0f, 46.0f}}};
    Glyph(painter, {20.0f, 18.0f}, {76.0f, 72.0f}, [&roof](glm::vec2 p) {
        const float house = std::min(Sdf::Polygon(p, roof) - 2.0f,
                                     Sdf::RoundedBox(p, {30.0f, 40.0f}, {66.0f, 70.0f}, 2.0f));
        const float chimney = Sdf::RoundedBox(p, {58.0f, 22.0f}, {66.0f, 36.0f}, 1.5f);
        const float door = Sdf::RoundedBox(p, {43.0f, 52.0f}, {53.0f, 72.0f}, 3.0f);
        // Taking the maximum with the negated door cuts it out, so the badge's colour shows
        // through. At (48, 60) the door's distance is -5, which becomes +5, and the point counts
        // as outside. The door box runs 2 pixels below the wall, which leaves the doorway open at
        // the bottom.
        return std::max(std::min(house, chimney), -door);
    });
    return image;
}

Image PlaceholderArt::IconFlag() {
    Image image = Sized(IconSize, IconSize);
    ImagePainter painter(image);
    RoundBadge(painter, Color32{232, 86, 76, 255});
    const std::array<glm::vec2, 6> cloth{{{36.0f, 22.0f},
                                          {52.0f, 18.0f},
                                          {70.0f, 24.0f},
                                          {70.0f, 48.0f},
                                          {52.0f, 42.0f},
                                          {36.0f, 46.0f}}};
    Glyph(painter, {26.0f, 16.0f}, {72.0f, 76.0f}, [&cloth](glm::vec2 p) {
        // The pole covers x = 29 to 35 and the cloth, grown by 1.5, starts at 34.5, so they
        // overlap and get one common outline.
        return std::min(Sdf::Line(p, {32.0f, 18.0f}, {32.0f, 74.0f}, 6.0f),
                        Sdf::Polygon(p, cloth) - 1.5f);
    });
    return image;
}

Image PlaceholderArt::IconClose() {
    Image image = Sized(IconSize, IconSize);
    ImagePainter painter(image);
    RoundBadge(painter, Color32{228, 76, 70, 255});
    Glyph(painter, {24.0f, 22.0f}, {72.0f, 70.0f}, [](glm::vec2 p) {
        // The strokes cross at (48, 46), the centre of the badge and not of the image; the plus
        // sign does the same.
        return std::min(Sdf::Line(p, {32.0f, 30.0f}, {64.0f, 62.0f}, 12.0f),
                        Sdf::Line(p, {64.0f, 30.0f}, {32.0f, 62.0f}, 12.0f));
    });
    return image;
}

Image PlaceholderArt::IconPlus() {
    Image image = Sized(IconSize, IconSize);
    ImagePainter painter(image);
    RoundBadge(painter, Color32{96, 196, 76, 255});
    // Both bars are 40 pixels long between their end points, and half the thickness of 13 is added
    // at each end. The box leaves room for those round ends.
    Glyph(painter, {20.0f, 18.0f}, {76.0f, 74.0f}, [](glm::vec2 p) {
        return std::min(Sdf::Line(p, {48.0f, 26.0f}, {48.0f, 66.0f}, 13.0f),
                        Sdf::Line(p, {28.0f, 46.0f}, {68.0f, 46.0f}, 13.0f));
    });
    return image;
}

Image PlaceholderArt::IconAd() {
    Image image = Sized(IconSize, IconSize);
    ImagePainter painter(image);
    const Color32 orange{255, 160, 48, 255};
    // A rounded rectangle of its own in place of the round badge, with a lip 4 pixels lower.
    const glm::vec2 min(10.0f, 18.0f);
    const glm::vec2 max(86.0f, 78.0f);
    painter.RoundedBox(min + glm::vec2(0.0f, 4.0f), max + glm::vec2(0.0f, 4.0f), 14.0f,
                       ImagePainter::Shade(orange, 0.6f));
    painter.Outlined(min, max, Paint::Vertical(Style::Lighter(orange, 0.3f), orange, min.y, max.y),
                     Style::Outline(orange), 3.0f,
                     [&](glm::vec2 p) { return Sdf::RoundedBox(p, min, max, 14.0f); });
    // The corners average to (48, 48), which is also the middle of the face. A triangle centred by
    // its bounding box would look shifted to the left.
    const std::array<glm::vec2, 3> play{{{40.0f, 32.0f}, {64.0f, 48.0f}, {40.0f, 64.0f}}};
    Glyph(painter, {36.0f, 28.0f}, {68.0f, 68.0f},
          [&play](glm::vec2 p) { return Sdf::Polygon(p, play) - 3.0f; });
    return image;
}

Image PlaceholderArt::Backdrop() {
    Image image = Sized(BackdropWidth, BackdropHeight);
    ImagePainter painter(image);
    // Sky blue at the top, through a pale middle, to a soft mint at the bottom.
    const Color32 top{118, 190, 246, 255};
    const Color32 middle{196, 232, 250, 255};
    const Color32 bottom{184, 232, 196, 255};
    const auto height = static_cast<float>(BackdropHeight);
    painter.Pattern({0.0f, 0.0f}, {static_cast<float>(BackdropWidth), height}, [&](glm::vec2 p) {
        // The two blends meet at t = 0.55, about row 141, where both give the middle colour, so
        // there is no visible step. Halfway down, t = 0.5 is already 0.91 of the way from top to
        // middle. The colour depends on y alone, so stretching the picture sideways does not
        // change its look.
        const float t = p.y / height;
        return t < 0.55f ? ImagePainter::Mix(top, middle, t / 0.55f)
                         : ImagePainter::Mix(middle, bottom, (t - 0.55f) / 0.45f);
    });
    return image;
}
