#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/SpareList.h"
#include "engine/TweenHandle.h"

namespace engine {

namespace detail {
class TweenBase;
}

// Runs the tweens of one world, in frame step 7, after the routines. Game code creates tweens
// through Tweens (engine/Tweens.h) and keeps TweenHandles; the manager owns the tweens.
//
// Timing: a tween's clock starts at the first tween pass after its creation, and that pass already
// advances it by the frame's delta. So a one-second tween made in a component's Update (or before
// a Step) sits on its end value after sixty 1/60 s frames. Tweens made during the tween pass (in a
// tween callback) get their first pass in the next frame. The start value of a tween is read when
// its delay is over.
//
// Callbacks may create and kill any tweens, their own included: a killed tween is skipped at once
// and freed after the pass.
class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances game-time tweens by `gameDelta` and real-time tweens by `realDelta` seconds.
    void Update(float gameDelta, float realDelta);
    // Stops every tween without running callbacks (world teardown).
    void KillAll();

    // Takes ownership of a new tween.
    TweenHandle Add(std::shared_ptr<detail::TweenBase> tween);
    SequenceHandle AddSequence();

    // Kills every tween whose target id is `target`, including those inside sequences; returns
    // how many.
    int Kill(const void* target, bool complete = false);
    [[nodiscard]] bool IsTweening(const void* target) const;
    // Running tweens of the manager's own list (a sequence counts once).
    [[nodiscard]] std::size_t ActiveCount() const;
    // Whether any tween still runs (one waiting in its delay included); stops at the first.
    [[nodiscard]] bool AnyActive() const;

private:
    void Compact();

    std::vector<std::shared_ptr<detail::TweenBase>> m_Tweens;
    // Kept between compactions so a warm one allocates nothing.
    SpareList<std::shared_ptr<detail::TweenBase>> m_Finished;
    // Nesting depth of passes over m_Tweens (Update, Kill): entries are only removed at depth 0.
    int m_Busy = 0;
};

}  // namespace engine
