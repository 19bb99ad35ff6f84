#pragma once

#include <memory>

#include "engine/Callback.h"
#include "engine/Ease.h"

namespace engine {

class Object;
class TweenManager;

namespace detail {
class TweenBase;
}

// What a tween does at the end of one loop when more loops follow: jump back to its start
// (RESTART) or play the next loop backwards (YOYO). Sequences always restart.
enum class LoopType { RESTART, YOYO };

// A small, copyable reference to a tween owned by a world's TweenManager. It reads inactive once
// the tween has finished, been killed or its world is gone; every call on an inactive handle does
// nothing. Settings return the handle so they chain:
//     Tweens::Move(slime, cell, 0.7f).SetEase(Ease::OUT_BACK).OnComplete([] { ... });
// Settings are meant to be given right after creation; they take effect from the next tween pass.
class TweenHandle {
public:
    TweenHandle() = default;

    // The tween is still running (waiting in its delay counts as running). False at once when its
    // watched target is destroyed.
    [[nodiscard]] bool IsActive() const;
    // Stops the tween where it is. With `complete` it first jumps to its end: the end values are
    // applied and its completion callback runs (an endless loop ends its current loop). Safe from
    // inside any tween callback, the tween's own included.
    void Kill(bool complete = false) const;

    // The id used by kill-by-target (null when none).
    [[nodiscard]] const void* GetTarget() const;

    // Default OUT_QUAD. Ignored by sequences (ease the tweens inside them).
    TweenHandle& SetEase(Ease ease);
    // Seconds to wait before the first loop; the start value is read when the wait ends.
    TweenHandle& SetDelay(float seconds);
    // Number of plays; -1 loops forever. The delay is waited once, before the first loop.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::RESTART);
    // Real-time tweens advance by real seconds and ignore the time scale; the default is game time.
    // A tween inside a sequence follows its sequence's clock.
    TweenHandle& SetRealTime(bool realTime = true);
    // Kill-by-target id plus a watch: once `target` is destroyed the tween stops silently.
    TweenHandle& SetTarget(Object& target);
    // Kill-by-target id only (any address: a component, a widget, a field).
    TweenHandle& SetTargetId(const void* id);
    // Runs once when the tween reaches its end (after its last loop), not when killed without
    // `complete`.
    TweenHandle& OnComplete(Callback<void()> callback);
    // Runs after each pass that applied a new value.
    TweenHandle& OnUpdate(Callback<void()> callback);
    // Runs at the end of every loop.
    TweenHandle& OnStepComplete(Callback<void()> callback);

    // Handles compare by the tween they refer to; empty handles are equal to each other.
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return !a.m_Tween.owner_before(b.m_Tween) && !b.m_Tween.owner_before(a.m_Tween);
    }
    friend bool operator<(const TweenHandle& a, const TweenHandle& b) {
        return a.m_Tween.owner_before(b.m_Tween);
    }

protected:
    explicit TweenHandle(std::weak_ptr<detail::TweenBase> tween) : m_Tween(std::move(tween)) {}
    [[nodiscard]] std::shared_ptr<detail::TweenBase> Lock() const;

private:
    friend class TweenManager;
    friend class SequenceHandle;

    std::weak_ptr<detail::TweenBase> m_Tween;
};

// A timeline of tweens, pauses and callbacks. Tweens put into a sequence leave the manager's own
// list and play on the sequence's clock; they must not have started yet, and are best configured
// (delay, loops) before they are added, since their length is taken when they are added. An
// endless tween plays once inside a sequence. Items can only be added before the sequence's first
// pass. A tween inside a sequence reads inactive once it has played to its end (until a restarting
// loop of the sequence rewinds it) and when the sequence is killed.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;

    // After everything added so far.
    SequenceHandle& Append(const TweenHandle& tween);
    // At the same time as the item added last (at 0 when there is none).
    SequenceHandle& Join(const TweenHandle& tween);
    // At `seconds` from the start of the sequence.
    SequenceHandle& Insert(float seconds, const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(Callback<void()> callback);
    SequenceHandle& InsertCallback(float seconds, Callback<void()> callback);

    // Seconds of one loop of the timeline.
    [[nodiscard]] float Duration() const;

    SequenceHandle& SetDelay(float seconds);
    SequenceHandle& SetLoops(int loops);
    SequenceHandle& SetRealTime(bool realTime = true);
    SequenceHandle& SetTarget(Object& target);
    SequenceHandle& SetTargetId(const void* id);
    SequenceHandle& OnComplete(Callback<void()> callback);
    SequenceHandle& OnUpdate(Callback<void()> callback);
    SequenceHandle& OnStepComplete(Callback<void()> callback);

private:
    friend class TweenManager;
    explicit SequenceHandle(std::weak_ptr<detail::TweenBase> tween)
        : TweenHandle(std::move(tween)) {}
    void AddTween(double at, const TweenHandle& tween, const char* operation);
};

}  // namespace engine
