/*
 * Plays a punch as a chain of swings, each moving from the offset of the one before to its own.
 * The constructor fixes the number of swings, the strength lost per swing and the sum of their
 * weights; Startup reads the value to shake around, and Render walks the swings from the first on
 * every pass, so no swing state has to be kept or rewound.
 */
#include "engine/TweenKinds.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine::detail {

namespace {
glm::vec3 ClampLength(const glm::vec3& v, float maxLength) {
    const float length = glm::length(v);
    if (length > maxLength && length > 0.0f) {
        return v * (maxLength / length);
    }
    return v;
}
}  // namespace

PunchTween::PunchTween(Callback<glm::vec3()> getter, Callback<void(const glm::vec3&)> setter,
                       const glm::vec3& punch, float seconds, int vibrato, float elasticity)
    : m_Getter(std::move(getter)),
      m_Setter(std::move(setter)),
      m_Duration(std::max(seconds, 0.0f)),
      m_Punch(punch),
      m_Elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {
    // The product is cut to a whole number: 10 per second over 0.35 s give 3 swings. Two are the
    // least that can go out and come back.
    m_Swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * m_Duration));
    // Each swing lasts longer than the one before (in proportion to its number), and the
    // strength drops by the same step each time, so the shake dies away.
    m_Decay = glm::length(punch) / static_cast<float>(m_Swings);
    // The sum 1 + 2 + ... + n. With 4 swings it is 10, and the swings end at 0.1, 0.3, 0.6 and 1.
    m_WeightSum = static_cast<double>(m_Swings) * (m_Swings + 1) / 2.0;
}

// With a punch of length 1, 4 swings and elasticity 0.5, the offsets along the punch are 1,
// -0.375, 0.5 and 0.
PunchTween::Swing PunchTween::NextSwing(int index, float& strength, double& end) const {
    Swing swing;
    if (index == m_Swings - 1) {
        swing.Offset = glm::vec3(0.0f);
    } else if (index == 0) {
        swing.Offset = m_Punch;
    } else if (index % 2 == 1) {
        swing.Offset = -ClampLength(m_Punch, strength * m_Elasticity);
    } else {
        swing.Offset = ClampLength(m_Punch, strength);
    }
    strength -= m_Decay;
    end += static_cast<double>(index + 1) / m_WeightSum;
    // Set to exactly 1, as the added fractions may miss it by rounding.
    swing.End = index == m_Swings - 1 ? 1.0 : end;
    return swing;
}

void PunchTween::Startup() {
    if (m_Getter) {
        m_Start = m_Getter();
    }
}

void PunchTween::Render(int loopIndex, double progress) {
    const double directed = DirectedProgress(Loop, loopIndex, progress);
    // Walk the swings up to the one `directed` falls in (the last one takes what is beyond).
    float strength = glm::length(m_Punch);
    double end = 0.0;
    Swing before;
    Swing current = NextSwing(0, strength, end);
    int index = 0;
    while (index + 1 < m_Swings && directed > current.End) {
        before = current;
        current = NextSwing(++index, strength, end);
    }
    const double swingStart = index == 0 ? 0.0 : before.End;
    const double swingLength = current.End - swingStart;
    const double within = swingLength > 0.0 ? (directed - swingStart) / swingLength : 1.0;
    const float eased = EvaluateEase(EaseType, static_cast<float>(within));
    const glm::vec3 from = index == 0 ? glm::vec3(0.0f) : before.Offset;
    if (m_Setter) {
        m_Setter(m_Start + Mix(from, current.Offset, eased));
    }
}

}  // namespace engine::detail
