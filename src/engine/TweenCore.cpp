/*
 * Turns a time on a tween's clock into a loop number and a progress within that loop, and carries
 * the tween through delay, startup, loops and completion. GoTo does the work: Kill reuses it to
 * jump to the end, and Rewind clears its state for another run. Callbacks may kill the tween or
 * lose its target, so GoTo asks KeepGoing again between its steps.
 */
#include "engine/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {
// A frame that skips more loops than this (a tiny loop and a long frame) jumps over the rest
// without playing their ends one by one.
constexpr int kMaxLoopsPerPass = 10000;
}  // namespace

// A loop within the tolerance counts as no length, so even an endless one lasts just its delay.
// Otherwise a Delay of 0.5 with three loops of 2 gives 6.5; Loops of 0 plays once.
double TweenBase::TotalDuration() const {
    const double duration = LoopDuration();
    if (duration <= kTweenTimeTolerance) {
        return static_cast<double>(Delay);
    }
    if (Loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(Delay) + duration * static_cast<double>(std::max(Loops, 1));
}

bool TweenBase::KeepGoing() {
    if (m_Killed) {
        return false;
    }
    if (TargetLost()) {
        // Set before OnKilled, so a Kill made from inside it returns at once.
        m_Killed = true;
        OnKilled();
        return false;
    }
    return true;
}

void TweenBase::GoTo(double time) {
    if (m_Killed || m_Complete || !KeepGoing()) {
        return;
    }
    m_Begun = true;
    if (m_Rendered && time == m_Elapsed) {
        return;
    }
    m_Elapsed = time;
    const double local = time - static_cast<double>(Delay);
    if (local < -kTweenTimeTolerance) {
        return;
    }
    if (!m_StartedUp) {
        m_StartedUp = true;
        Startup();
        if (!KeepGoing()) {
            return;
        }
    }

    const double duration = LoopDuration();
    int loop = 0;
    double progress = 1.0;
    bool finished = true;
    if (duration > kTweenTimeTolerance) {
        const bool endless = Loops < 0;
        const int loops = std::max(Loops, 1);
        if (endless || local < duration * loops - kTweenTimeTolerance) {
            double loopsDone = std::max(local, 0.0) / duration;
            const double nearest = std::round(loopsDone);
            // Rounding can leave a time a hair short of a loop boundary; a loopsDone just under 3
            // is snapped to 3, giving loop 3 at progress 0 rather than the end of loop 2.
            if (std::abs(loopsDone - nearest) * duration < kTweenTimeTolerance) {
                loopsDone = nearest;
            }
            const double whole = std::floor(loopsDone);
            loop = static_cast<int>(
                std::min(whole, static_cast<double>(std::numeric_limits<int>::max() - 1)));
            progress = loopsDone - whole;
            finished = false;
        } else {
            loop = loops - 1;
        }
    }

    if (loop - m_LoopIndex > kMaxLoopsPerPass) {
        m_LoopIndex = loop - kMaxLoopsPerPass;
    }
    // Plays the end of each loop passed: with loops of 1 and a local time of 2.5, a tween at loop
    // 0 renders the ends of loops 0 and 1, then loop 2 at 0.5.
    while (m_LoopIndex < loop) {
        Render(m_LoopIndex, 1.0);
        if (!KeepGoing()) {
            return;
        }
        if (StepCompleteCallback) {
            StepCompleteCallback();
            if (!KeepGoing()) {
                return;
            }
        }
        ++m_LoopIndex;
        BeginLoop(m_LoopIndex);
        if (!KeepGoing()) {
            return;
        }
    }

    Render(loop, progress);
    m_Rendered = true;
    if (!KeepGoing()) {
        return;
    }
    if (UpdateCallback) {
        UpdateCallback();
        if (!KeepGoing() || m_Complete) {
            return;  // killed, or completed by a Kill(true) from the callback
        }
    }
    if (finished) {
        // Set before the callbacks, so a GoTo made from them returns at once instead of completing
        // twice.
        m_Complete = true;
        if (StepCompleteCallback) {
            StepCompleteCallback();
            if (m_Killed) {
                return;
            }
        }
        if (CompleteCallback) {
            CompleteCallback();
        }
    }
}

void TweenBase::Kill(bool complete) {
    // A kill from a callback while the tween is already being completed changes nothing: it ends
    // with its completion either way.
    if (m_Killed || m_Finishing) {
        return;
    }
    if (complete && !m_Complete) {
        m_Finishing = true;
        if (Loops < 0) {
            // An endless loop ends with the loop it is playing.
            Loops = m_LoopIndex + 1;
        }
        GoTo(std::max(TotalDuration(), m_Elapsed));
        m_Finishing = false;
        if (m_Killed) {
            return;
        }
    }
    m_Killed = true;
    OnKilled();
}

void TweenBase::Rewind() {
    if (m_Killed) {
        return;
    }
    // Nothing needs undoing before Startup has run. The flag stays set, so a replay skips Startup.
    if (m_StartedUp && !TargetLost()) {
        ResetToStart();
    }
    m_Elapsed = 0.0;
    m_LoopIndex = 0;
    m_Complete = false;
    m_Rendered = false;
}

int TweenBase::KillWithTarget(const void* target, bool complete) {
    if (target == nullptr || TargetId != target || !IsActive()) {
        return 0;
    }
    Kill(complete);
    return 1;
}

bool TweenBase::UsesTarget(const void* target) const {
    return target != nullptr && TargetId == target && IsActive();
}

}  // namespace engine::detail
