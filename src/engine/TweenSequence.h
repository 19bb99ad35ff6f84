#pragma once

#include <memory>
#include <vector>

#include "engine/Callback.h"
#include "engine/TweenCore.h"

namespace engine::detail {

// A timeline of tweens and callbacks. Items are kept in order of their start time (ties in the
// order they were added) and are visited in that order on every pass; a restarting loop rewinds
// the tweens latest first, so the earliest start value wins where two tweens drive one value.
class SequenceTween final : public TweenBase {
public:
    SequenceTween() { EaseType = Ease::LINEAR; }

    // False (nothing added) once the sequence has begun.
    bool AddTween(double at, std::shared_ptr<TweenBase> tween);
    bool AddCallback(double at, Callback<void()> callback);
    // Lengthens the timeline without adding anything at its end.
    bool AddInterval(double seconds);

    // Start of the item added last (0 when none): where Join places the next one.
    [[nodiscard]] double LastStart() const { return m_LastStart; }
    [[nodiscard]] double LoopDuration() const override { return m_Duration; }

    int KillWithTarget(const void* target, bool complete) override;
    [[nodiscard]] bool UsesTarget(const void* target) const override;

protected:
    void Render(int loopIndex, double progress) override;
    void BeginLoop(int loopIndex) override;
    void ResetToStart() override;
    void OnKilled() override;

private:
    struct Item {
        double Start = 0.0;
        std::shared_ptr<TweenBase> Tween;  // or
        engine::Callback<void()> Action;
        bool Fired = false;  // the callback ran in this loop
    };

    void Insert(Item item);
    void RewindItems();

    std::vector<Item> m_Items;
    double m_Duration = 0.0;
    double m_LastStart = 0.0;
};

}  // namespace engine::detail
