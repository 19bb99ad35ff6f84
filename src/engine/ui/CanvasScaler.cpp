/*
 * Turns a screen size into one scale factor: the overloads fill in the world's screen size and the
 * component's settings, then pass on to the static Compute.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine::ui {

float CanvasScaler::ScaleFactor() const {
    return ScaleFactor(glm::vec2(GetGameObject().GetWorld().ScreenSize()));
}

float CanvasScaler::ScaleFactor(glm::vec2 screenSize) const {
    return Compute(screenSize, ReferenceResolution, MatchWidthOrHeight);
}

float CanvasScaler::Compute(glm::vec2 screenSize, glm::vec2 referenceResolution,
                            float matchWidthOrHeight) {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Logs let opposite ratios cancel: twice the reference width and half its height give 1 and
    // -1, so match 0.5 yields 2^0 = 1, not the plain average of 1.25.
    const float widthLog = std::log2(screenSize.x / referenceResolution.x);
    const float heightLog = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

}  // namespace engine::ui
