#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/MemberRef.h"
#include "engine/TweenTrack.h"

// A tween player track over a vector member picked in authored data: `valueVector3` is the main
// member, `extraValue` further members that receive the same value.
class Vector3ReflectionTween : public engine::TweenTrack<glm::vec3> {
public:
    engine::MemberRef<glm::vec3> valueVector3;
    std::vector<engine::MemberRef<glm::vec3>> extraValue;
    // Per-axis switches kept with the authored data; the interpolation does not read them.
    std::array<bool, 3> toggle{true, true, true};

    // The main member's value, or (0, 0, 0) when its target is missing.
    [[nodiscard]] glm::vec3 GetCurrentValue() const override;
    // Writes the main member (if its target exists), then every extra member whose target
    // exists, in order.
    void SetCurrentValue(const glm::vec3& value) override;
    [[nodiscard]] glm::vec3 Addictive(const glm::vec3& a, const glm::vec3& b) const override;
    // from + (destiny - from) * factor on all three components.
    void Interpolate(float factor) override;
};
