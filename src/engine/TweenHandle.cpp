/*
 * Gives game code its grip on tweens it doesn't own. Calls turn the handle's weak reference into a
 * shared one through Lock, which gives nothing once the tween is inactive, and then write the
 * setting straight into the tween; only GetTarget looks past that state. The sequence half checks
 * the handles it is given, works out a start time and passes the item to the SequenceTween, which
 * refuses items itself once it has begun.
 */
#include "engine/TweenHandle.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/TweenCore.h"
#include "engine/TweenSequence.h"

namespace engine {

// The returned pointer also keeps the tween alive for as long as the caller holds it, even if its
// other owners let go of it meanwhile.
std::shared_ptr<detail::TweenBase> TweenHandle::Lock() const {
    std::shared_ptr<detail::TweenBase> tween = m_Tween.lock();
    return tween && tween->IsActive() ? tween : nullptr;
}

bool TweenHandle::IsActive() const {
    return Lock() != nullptr;
}

void TweenHandle::Kill(bool complete) const {
    // The lock keeps the tween alive while its completion callback runs.
    if (const auto tween = Lock()) {
        tween->Kill(complete);
    }
}

// Goes to the weak pointer directly instead of through Lock, so a finished or killed tween still
// reports its id while the object exists.
const void* TweenHandle::GetTarget() const {
    const auto tween = m_Tween.lock();
    return tween ? tween->TargetId : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (const auto tween = Lock()) {
        tween->EaseType = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (const auto tween = Lock()) {
        tween->Delay = std::max(seconds, 0.0f);
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (const auto tween = Lock()) {
        // Any negative count becomes -1, the endless mark, and 0 becomes 1, so a tween plays at
        // least once: -5 gives -1, 0 gives 1, 3 stays 3.
        tween->Loops = loops < 0 ? -1 : std::max(loops, 1);
        tween->Loop = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool realTime) {
    if (const auto tween = Lock()) {
        tween->RealTime = realTime;
    }
    return *this;
}

TweenHandle& TweenHandle::SetTarget(Object& target) {
    if (const auto tween = Lock()) {
        tween->TargetId = &target;
        tween->Watched = Weak<Object>(&target);
        tween->WatchesTarget = true;
    }
    return *this;
}

TweenHandle& TweenHandle::SetTargetId(const void* id) {
    if (const auto tween = Lock()) {
        // A watch set earlier by SetTarget stays in place: the tween answers to the new id but
        // still stops with the old object.
        tween->TargetId = id;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(Callback<void()> callback) {
    if (const auto tween = Lock()) {
        tween->CompleteCallback = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(Callback<void()> callback) {
    if (const auto tween = Lock()) {
        tween->UpdateCallback = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::OnStepComplete(Callback<void()> callback) {
    if (const auto tween = Lock()) {
        tween->StepCompleteCallback = std::move(callback);
    }
    return *this;
}

// --- SequenceHandle ---

namespace {
// The cast is not checked at run time. It relies on a SequenceHandle referring to nothing but a
// SequenceTween, which is why the constructor taking a tween is private and left to TweenManager.
std::shared_ptr<detail::SequenceTween> AsSequence(const std::shared_ptr<detail::TweenBase>& tween) {
    return std::static_pointer_cast<detail::SequenceTween>(tween);
}
}  // namespace

// Shared by Append, Join and Insert; `operation` only names the caller in the warnings. An
// inactive sequence is passed over silently, while a refused tween is reported and left as it was.
void SequenceHandle::AddTween(double at, const TweenHandle& tween, const char* operation) {
    const auto sequence = Lock();
    if (!sequence) {
        return;
    }
    const auto child = tween.Lock();
    // The test against the sequence itself matters because items are held by shared pointer: a
    // sequence inside itself would keep itself alive for ever.
    if (!child || child == sequence || child->IsNested() || child->HasBegun() ||
        sequence->HasBegun()) {
        Log::Warning(std::string("Tween sequence: ") + operation +
                     " refused (the tween is gone, already playing or in a sequence, or the "
                     "sequence already plays)");
        return;
    }
    // An endless tween has an infinite total duration, which would make the timeline infinite too,
    // so the count has to be cut before the sequence measures it.
    if (child->Loops < 0) {
        Log::Warning(std::string("Tween sequence: ") + operation +
                     " of an endless loop plays it once");
        child->Loops = 1;
    }
    // Marked only once the sequence has taken it, because the mark bars the tween from joining
    // another one.
    if (AsSequence(sequence)->AddTween(at, child)) {
        child->MarkNested();
    }
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    if (const auto sequence = Lock()) {
        // The current length is the next start, pauses included: after a 1 s tween and a 0.5 s
        // interval the next tween starts at 1.5.
        AddTween(sequence->LoopDuration(), tween, "Append");
    }
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (const auto sequence = Lock()) {
        // The item added last counts, not the one that starts latest: after an Append at 2 and an
        // Insert at 0.5, Join places its tween at 0.5.
        AddTween(AsSequence(sequence)->LastStart(), tween, "Join");
    }
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float seconds, const TweenHandle& tween) {
    AddTween(static_cast<double>(seconds), tween, "Insert");
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (const auto sequence = Lock()) {
        if (!AsSequence(sequence)->AddInterval(static_cast<double>(seconds))) {
            Log::Warning("Tween sequence: AppendInterval refused (the sequence already plays)");
        }
    }
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(Callback<void()> callback) {
    if (const auto sequence = Lock()) {
        // A callback at the end adds no length, so a tween appended next starts at the same moment
        // and is visited after it.
        if (!AsSequence(sequence)->AddCallback(sequence->LoopDuration(), std::move(callback))) {
            Log::Warning("Tween sequence: AppendCallback refused (the sequence already plays)");
        }
    }
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float seconds, Callback<void()> callback) {
    if (const auto sequence = Lock()) {
        if (!AsSequence(sequence)->AddCallback(static_cast<double>(seconds), std::move(callback))) {
            Log::Warning("Tween sequence: InsertCallback refused (the sequence already plays)");
        }
    }
    return *this;
}

// One loop, without the delay or the repeats. An inactive handle also gives 0, so 0 does not tell
// an empty sequence from a finished one.
float SequenceHandle::Duration() const {
    const auto sequence = Lock();
    return sequence ? static_cast<float>(sequence->LoopDuration()) : 0.0f;
}

// Calls the base setter but returns the derived type, so Append and the like can still follow in a
// chain. The setters below do the same.
SequenceHandle& SequenceHandle::SetDelay(float seconds) {
    TweenHandle::SetDelay(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::SetLoops(int loops) {
    // SequenceTween's Render ignores the loop index, so it could not play a loop backwards.
    TweenHandle::SetLoops(loops, LoopType::RESTART);
    return *this;
}

SequenceHandle& SequenceHandle::SetRealTime(bool realTime) {
    TweenHandle::SetRealTime(realTime);
    return *this;
}

SequenceHandle& SequenceHandle::SetTarget(Object& target) {
    TweenHandle::SetTarget(target);
    return *this;
}

SequenceHandle& SequenceHandle::SetTargetId(const void* id) {
    TweenHandle::SetTargetId(id);
    return *this;
}

SequenceHandle& SequenceHandle::OnComplete(Callback<void()> callback) {
    TweenHandle::OnComplete(std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::OnUpdate(Callback<void()> callback) {
    TweenHandle::OnUpdate(std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::OnStepComplete(Callback<void()> callback) {
    TweenHandle::OnStepComplete(std::move(callback));
    return *this;
}

}  // namespace engine
