#pragma once

#include "content/ImagePainter.h"
#include "engine/Image.h"

// The look the placeholder pictures share: outlines a darker shade of their fill, highlights
// towards white, one ink for faces and cracks, and the design square standing pieces are drawn
// in (128 units across, meeting the ground at y = 112, over a soft shadow).
struct PlaceholderArtStyle {
    static constexpr float Design = 128.0f;
    static constexpr float Ground = 112.0f;
    static constexpr engine::Color32 Clear{0, 0, 0, 0};
    static constexpr engine::Color32 White{255, 255, 255, 255};
    static constexpr engine::Color32 Ink{45, 35, 60, 255};

    [[nodiscard]] static engine::Color32 Outline(engine::Color32 fill) {
        return ImagePainter::Shade(fill, 0.55f);
    }
    [[nodiscard]] static engine::Color32 Lighter(engine::Color32 color, float t) {
        return ImagePainter::Mix(color, White, t);
    }
    // A soft shadow on the ground under a standing piece.
    static void Shadow(ImagePainter& painter, float halfWidth) {
        painter.Ellipse({64.0f, Ground}, {halfWidth, halfWidth * 0.2f},
                        engine::Color32{20, 20, 40, 70});
    }
    // A painter whose design square covers the whole of `image`.
    [[nodiscard]] static ImagePainter DesignPainter(engine::Image& image) {
        ImagePainter painter(image);
        painter.SetTransform(static_cast<float>(image.Width()) / Design, {0.0f, 0.0f});
        return painter;
    }
};
