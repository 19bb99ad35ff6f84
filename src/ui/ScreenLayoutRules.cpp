/*
 * Two start-up rules compare the display's height-to-width ratio with a limit and set the canvas
 * scaler's match value: 1 below 1.6, 0 above 2.1. Ratios between the limits, such as 1920 / 1080 =
 * 1.78, keep the authored value.
 */
#include "ui/ScreenLayoutRules.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/CanvasScaler.h"

namespace {
// Screen height over width, in pixels.
float AspectOf(const engine::World& world) {
    const glm::ivec2 size = world.ScreenSize();
    // A width of 0 gives ratio 0 instead of a division by zero, and 0 then counts as below 1.6.
    return size.x > 0 ? static_cast<float>(size.y) / static_cast<float>(size.x) : 0.0f;
}

constexpr float kFitHeightBelow = 1.6f;
constexpr float kFitWidthAbove = 2.1f;
constexpr float kMatchHeight = 1.0f;
constexpr float kMatchWidth = 0.0f;
}  // namespace

void AddRenderCamera2Canvas::Start() {
    auto* scaler = GetGameObject().GetComponent<engine::ui::CanvasScaler>();
    if (scaler != nullptr && AspectOf(GetWorld()) < kFitHeightBelow) {
        scaler->MatchWidthOrHeight = kMatchHeight;
    }
}

void FixResolution::Start() {
    auto* scaler = GetGameObject().GetComponent<engine::ui::CanvasScaler>();
    if (scaler != nullptr && AspectOf(GetWorld()) > kFitWidthAbove) {
        scaler->MatchWidthOrHeight = kMatchWidth;
    }
}
