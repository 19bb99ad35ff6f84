/*
 * Writes one tweened vector to the main member and the extras; reads come from the main member
 * alone, so an extra that differs is overwritten at the next write.
 */
#include "foundation/Vector3ReflectionTween.h"

glm::vec3 Vector3ReflectionTween::GetCurrentValue() const {
    return valueVector3.Get().value_or(glm::vec3(0.0f));
}

void Vector3ReflectionTween::SetCurrentValue(const glm::vec3& value) {
    valueVector3.Set(value);
    for (const engine::MemberRef<glm::vec3>& extra : extraValue) {
        extra.Set(value);
    }
}

glm::vec3 Vector3ReflectionTween::Addictive(const glm::vec3& a, const glm::vec3& b) const {
    return a + b;
}

void Vector3ReflectionTween::Interpolate(float factor) {
    // The factor is not clamped: from 2 to 6 with factor 1.5 gives 8.
    SetCurrentValue(from + (destiny() - from) * factor);
}
