#pragma once

#include "engine/Ease.h"

namespace engine {

// One property track of an authored tween player: a from/to pair over a value type. The player
// hands `Interpolate` the eased progress (Evaluate does that from raw progress); a derived track
// says how to read, write and add values of its type. With `relative` the end value is `to` added
// to `from`.
template <class V>
class TweenTrack {
public:
    virtual ~TweenTrack() = default;

    V from{};
    V to{};
    bool relative = false;
    Ease ease = Ease::LINEAR;

    // The value the track ends on.
    [[nodiscard]] V destiny() const { return relative ? Addictive(from, to) : to; }

    [[nodiscard]] virtual V GetCurrentValue() const = 0;
    virtual void SetCurrentValue(const V& value) = 0;
    [[nodiscard]] virtual V Addictive(const V& a, const V& b) const = 0;
    // Applies the value at `factor`, the eased progress (0 at `from`, 1 at `destiny`).
    virtual void Interpolate(float factor) = 0;

    // Applies raw progress (0 to 1) through the track's ease.
    void Evaluate(float progress) { Interpolate(EvaluateEase(ease, progress)); }
    // Starts the track from wherever its target is now.
    void CaptureFromCurrent() { from = GetCurrentValue(); }
};

}  // namespace engine
