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

PunchTween::PunchTween(std::function<glm::vec3()> getter,
                       std::function<void(const glm::vec3&)> setter, const glm::vec3& punch,
                       float seconds, int vibrato, float elasticity)
    : m_Getter(std::move(getter)),
      m_Setter(std::move(setter)),
      m_Duration(std::max(seconds, 0.0f)) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    const int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * m_Duration));
    // Each swing lasts longer than the one before (in proportion to its number), and the
    // strength drops by the same step each time, so the shake dies away.
    float strength = glm::length(punch);
    const float decay = strength / static_cast<float>(swings);
    const double weightSum = static_cast<double>(swings) * (swings + 1) / 2.0;
    double end = 0.0;
    m_Offsets.reserve(static_cast<std::size_t>(swings));
    m_SwingEnds.reserve(static_cast<std::size_t>(swings));
    for (int i = 0; i < swings; ++i) {
        if (i == swings - 1) {
            m_Offsets.emplace_back(0.0f);
        } else if (i == 0) {
            m_Offsets.push_back(punch);
        } else if (i % 2 == 1) {
            m_Offsets.push_back(-ClampLength(punch, strength * elasticity));
        } else {
            m_Offsets.push_back(ClampLength(punch, strength));
        }
        strength -= decay;
        end += static_cast<double>(i + 1) / weightSum;
        m_SwingEnds.push_back(i == swings - 1 ? 1.0 : end);
    }
}

void PunchTween::Startup() {
    if (m_Getter) {
        m_Start = m_Getter();
    }
}

void PunchTween::Render(int loopIndex, double progress) {
    const double directed = DirectedProgress(Loop, loopIndex, progress);
    std::size_t swing = 0;
    while (swing + 1 < m_SwingEnds.size() && directed > m_SwingEnds[swing]) {
        ++swing;
    }
    const double swingStart = swing == 0 ? 0.0 : m_SwingEnds[swing - 1];
    const double swingLength = m_SwingEnds[swing] - swingStart;
    const double within = swingLength > 0.0 ? (directed - swingStart) / swingLength : 1.0;
    const float eased = EvaluateEase(EaseType, static_cast<float>(within));
    const glm::vec3 from = swing == 0 ? glm::vec3(0.0f) : m_Offsets[swing - 1];
    if (m_Setter) {
        m_Setter(m_Start + Mix(from, m_Offsets[swing], eased));
    }
}

}  // namespace engine::detail
