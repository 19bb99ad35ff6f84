#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"

namespace engine::ui {

// The scaling rule of a screen: how reference pixels become screen pixels.
//
// The screens are laid out for ReferenceResolution; the scale factor blends the width ratio and
// the height ratio in log space: 2 ^ lerp(log2(w / refW), log2(h / refH), MatchWidthOrHeight).
// Match 0 fits the reference width, 1 the reference height; halfway is the geometric mean.
// Only the scaler on the outermost canvas's root counts.
class CanvasScaler final : public Component {
public:
    glm::vec2 ReferenceResolution{1080.0f, 1920.0f};
    // 0 (width) .. 1 (height); values outside are clamped.
    float MatchWidthOrHeight = 0.0f;

    // For the world's drawing area.
    [[nodiscard]] float ScaleFactor() const;
    [[nodiscard]] float ScaleFactor(glm::vec2 screenSize) const;
    // 1 when a size is not positive.
    [[nodiscard]] static float Compute(glm::vec2 screenSize, glm::vec2 referenceResolution,
                                       float matchWidthOrHeight);
};

}  // namespace engine::ui
