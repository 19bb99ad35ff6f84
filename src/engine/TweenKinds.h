#pragma once

// The tweeners behind the Tweens facade: from/to values, punches and delayed calls.

#include <glm/vec3.hpp>
#include <utility>

#include "engine/TweenCore.h"

namespace engine::detail {

// Blend written so that t = 0 gives `a` and t = 1 gives `b` exactly.
template <class T>
[[nodiscard]] T Mix(const T& a, const T& b, float t) {
    return a * (1.0f - t) + b * t;
}

// Progress of loop `loopIndex` in the direction the loop type plays it.
[[nodiscard]] inline double DirectedProgress(LoopType type, int loopIndex, double progress) {
    return type == LoopType::YOYO && loopIndex % 2 == 1 ? 1.0 - progress : progress;
}

// Drives a value from its start (read through the getter when the delay ends, or given) to `to`.
template <class T>
class ValueTween final : public TweenBase {
public:
    ValueTween(Callback<T()> getter, Callback<void(const T&)> setter, const T& to, float seconds)
        : m_Getter(std::move(getter)), m_Setter(std::move(setter)), m_To(to), m_Duration(seconds) {}

    void SetFrom(const T& from) {
        m_From = from;
        m_HasFrom = true;
    }

    [[nodiscard]] double LoopDuration() const override { return static_cast<double>(m_Duration); }

protected:
    void Startup() override {
        if (!m_HasFrom && m_Getter) {
            m_From = m_Getter();
        }
    }
    void Render(int loopIndex, double progress) override {
        const double directed = DirectedProgress(Loop, loopIndex, progress);
        const float eased = EvaluateEase(EaseType, static_cast<float>(directed));
        if (m_Setter) {
            m_Setter(Mix(m_From, m_To, eased));
        }
    }

private:
    Callback<T()> m_Getter;
    Callback<void(const T&)> m_Setter;
    T m_From{};
    T m_To;
    float m_Duration;
    bool m_HasFrom = false;
};

// Shakes a vector around its start and settles back on it: the value swings to start + punch,
// then to the opposite side, each swing weaker, `vibrato` swings per second (at least two in
// all), ending exactly on the start. `elasticity` (0 to 1) scales the swings to the opposite
// side: 0 never crosses the start. The ease shapes each swing.
class PunchTween final : public TweenBase {
public:
    PunchTween(Callback<glm::vec3()> getter, Callback<void(const glm::vec3&)> setter,
               const glm::vec3& punch, float seconds, int vibrato, float elasticity);

    [[nodiscard]] double LoopDuration() const override { return static_cast<double>(m_Duration); }

protected:
    void Startup() override;
    void Render(int loopIndex, double progress) override;

private:
    // Where swing `index` ends, relative to the start, and the progress (0 to 1) at which it
    // ends. `strength` and `end` carry the running values from the swing before, so walking the
    // swings from the first gives exactly the same numbers every time.
    struct Swing {
        glm::vec3 Offset{0.0f};
        double End = 0.0;
    };
    Swing NextSwing(int index, float& strength, double& end) const;

    Callback<glm::vec3()> m_Getter;
    Callback<void(const glm::vec3&)> m_Setter;
    float m_Duration;
    glm::vec3 m_Start{0.0f};
    glm::vec3 m_Punch;
    float m_Elasticity;
    int m_Swings;
    float m_Decay;
    double m_WeightSum;
};

// Waits its delay, then runs its action once, before the completion callback.
class DelayedCallTween final : public TweenBase {
public:
    DelayedCallTween(float seconds, Callback<void()> action) : m_Action(std::move(action)) {
        Delay = seconds;
    }

    [[nodiscard]] double LoopDuration() const override { return 0.0; }

protected:
    void Render(int /*loopIndex*/, double progress) override {
        if (progress >= 1.0 && !m_Called && m_Action) {
            m_Called = true;
            m_Action();
        }
    }
    void ResetToStart() override { m_Called = false; }

private:
    Callback<void()> m_Action;
    bool m_Called = false;
};

}  // namespace engine::detail
