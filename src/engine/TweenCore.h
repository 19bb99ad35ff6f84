#pragma once

// The tween objects behind TweenHandle. Game code uses Tweens and the handles; only the tween
// library includes this header.

#include "engine/Callback.h"
#include "engine/Ease.h"
#include "engine/Object.h"
#include "engine/TweenHandle.h"

namespace engine::detail {

// Times within this many seconds of an end count as the end, so frame deltas that add up to a
// duration only up to float rounding still finish on the expected frame.
inline constexpr double kTweenTimeTolerance = 1e-6;

// One tween or sequence. Time is measured from its creation, the delay included. A tween is
// positioned absolutely with GoTo (later times only, except through Rewind), which is what lets a
// sequence drive the tweens inside it.
class TweenBase {
public:
    virtual ~TweenBase() = default;
    TweenBase(const TweenBase&) = delete;
    TweenBase& operator=(const TweenBase&) = delete;

    // --- settings (see TweenHandle) ---
    float Delay = 0.0f;
    int Loops = 1;  // -1: forever
    LoopType Loop = LoopType::RESTART;
    Ease EaseType = Ease::OUT_QUAD;
    bool RealTime = false;
    const void* TargetId = nullptr;
    Weak<Object> Watched;
    bool WatchesTarget = false;
    Callback<void()> CompleteCallback;
    Callback<void()> UpdateCallback;
    Callback<void()> StepCompleteCallback;

    [[nodiscard]] bool IsKilled() const { return m_Killed; }
    [[nodiscard]] bool IsComplete() const { return m_Complete; }
    // Neither finished nor killed, and its watched target (if any) still exists.
    [[nodiscard]] bool IsActive() const { return !m_Killed && !m_Complete && !TargetLost(); }
    [[nodiscard]] bool IsNested() const { return m_Nested; }
    // Positioned at least once (a tween that has begun can no longer join a sequence).
    [[nodiscard]] bool HasBegun() const { return m_Begun; }
    [[nodiscard]] double Elapsed() const { return m_Elapsed; }
    // The watched target is gone.
    [[nodiscard]] bool TargetLost() const { return WatchesTarget && !Watched; }

    [[nodiscard]] virtual double LoopDuration() const = 0;
    // Delay plus every loop; infinite for an endless loop.
    [[nodiscard]] double TotalDuration() const;

    void Advance(double seconds) { GoTo(m_Elapsed + seconds); }
    // Puts the tween at `time` seconds since its creation, applying values and running the
    // callbacks whose moment has passed. Stops silently when the watched target is gone.
    void GoTo(double time);
    void Kill(bool complete);
    // Back to the state before its first pass, the start values applied again (a restarting
    // sequence does this to the tweens inside it). No callbacks run.
    void Rewind();
    void MarkNested() { m_Nested = true; }

    // Kills this tween (and, for a sequence, the tweens inside it) whose target id is `target`;
    // returns how many were killed.
    virtual int KillWithTarget(const void* target, bool complete);
    [[nodiscard]] virtual bool UsesTarget(const void* target) const;

protected:
    TweenBase() = default;

    // Reads the start values; runs once, when the delay is over.
    virtual void Startup() {}
    // Applies `progress` (0 to 1, not eased) of loop `loopIndex`.
    virtual void Render(int loopIndex, double progress) = 0;
    // Loop `loopIndex` begins after the previous one ended.
    virtual void BeginLoop(int /*loopIndex*/) {}
    // Applies the start values again (Rewind).
    virtual void ResetToStart() { Render(0, 0.0); }
    virtual void OnKilled() {}
    // False once killed or the target is gone; a lost target kills the tween silently.
    bool KeepGoing();

private:
    bool m_Killed = false;
    bool m_Complete = false;
    bool m_Nested = false;
    bool m_Begun = false;
    bool m_StartedUp = false;
    bool m_Rendered = false;
    bool m_Finishing = false;
    double m_Elapsed = 0.0;
    int m_LoopIndex = 0;
};

}  // namespace engine::detail
