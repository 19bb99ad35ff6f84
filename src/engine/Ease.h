#pragma once

namespace engine {

// Shapes of a tween's progress over time. IN_ starts slowly, OUT_ ends slowly, IN_OUT_ does both;
// BACK overshoots (below 0 for IN, above 1 for OUT) and ELASTIC rings around the end points.
enum class Ease {
    LINEAR,
    IN_SINE,
    OUT_SINE,
    IN_OUT_SINE,
    IN_QUAD,
    OUT_QUAD,
    IN_OUT_QUAD,
    IN_CUBIC,
    OUT_CUBIC,
    IN_OUT_CUBIC,
    IN_QUART,
    OUT_QUART,
    IN_OUT_QUART,
    IN_EXPO,
    OUT_EXPO,
    IN_OUT_EXPO,
    IN_CIRC,
    OUT_CIRC,
    IN_OUT_CIRC,
    IN_BACK,
    OUT_BACK,
    IN_OUT_BACK,
    IN_ELASTIC,
    OUT_ELASTIC,
    IN_OUT_ELASTIC,
    IN_BOUNCE,
    OUT_BOUNCE,
    IN_OUT_BOUNCE,
};

// The eased value of `progress` (0 at the start, 1 at the end). Progress is clamped to [0, 1] and
// the end points are exact for every ease: 0 gives 0 and 1 gives 1, so a tween lands on its end
// value exactly.
[[nodiscard]] float EvaluateEase(Ease ease, float progress);

}  // namespace engine
