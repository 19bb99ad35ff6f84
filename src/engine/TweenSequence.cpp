/*
 * Keeps a timeline sorted by start time and plays it by positioning the items that are due on
 * every pass. Adding an item stretches the duration where needed; Render turns loop progress into
 * seconds, gives each due tween its own local time and fires each due callback once per loop.
 * Rewinding clears those marks for the next loop.
 */
#include "engine/TweenSequence.h"

#include <algorithm>
#include <utility>

namespace engine::detail {

void SequenceTween::Insert(Item item) {
    // Finds the first item that starts later, so equal starts keep their order: with starts 0, 1,
    // 1, 2 a new 1 goes in at index 3.
    const auto at = std::upper_bound(m_Items.begin(), m_Items.end(), item.Start,
                                     [](double start, const Item& i) { return start < i.Start; });
    m_LastStart = item.Start;
    m_Items.insert(at, std::move(item));
}

bool SequenceTween::AddTween(double at, std::shared_ptr<TweenBase> tween) {
    if (HasBegun() || !tween) {
        return false;
    }
    at = std::max(at, 0.0);
    // Measured before the move below empties `tween`. The length includes delay and loops: a 2 s
    // tween placed at 1 stretches a 2.5 s timeline to 3.
    m_Duration = std::max(m_Duration, at + tween->TotalDuration());
    Item item;
    item.Start = at;
    item.Tween = std::move(tween);
    Insert(std::move(item));
    return true;
}

bool SequenceTween::AddCallback(double at, Callback<void()> callback) {
    if (HasBegun()) {
        return false;
    }
    at = std::max(at, 0.0);
    m_Duration = std::max(m_Duration, at);
    Item item;
    item.Start = at;
    item.Action = std::move(callback);
    Insert(std::move(item));
    return true;
}

bool SequenceTween::AddInterval(double seconds) {
    if (HasBegun()) {
        return false;
    }
    m_Duration += std::max(seconds, 0.0);
    return true;
}

void SequenceTween::Render(int /*loopIndex*/, double progress) {
    // The end of the timeline is its exact duration, not a product that might fall short of it.
    const double time = progress >= 1.0 ? m_Duration : progress * m_Duration;
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        // Asked before each item, since a callback of the previous one may have killed the
        // sequence or destroyed its watched target.
        if (!KeepGoing()) {
            return;
        }
        Item& item = m_Items[i];
        if (item.Start > time + kTweenTimeTolerance) {
            break;  // items are in start order: nothing later is due yet
        }
        if (item.Tween) {
            const std::shared_ptr<TweenBase> tween =
                item.Tween;  // kept alive through its callbacks
            // Local time stops at the tween's own length: a 2 s tween that starts at 1 gets 2 when
            // the timeline is at 5.
            tween->GoTo(std::min(time - item.Start, tween->TotalDuration()));
        } else if (!item.Fired) {
            // Marked before the call, so an action that itself moves the timeline on is not run a
            // second time.
            item.Fired = true;
            if (item.Action) {
                item.Action();
            }
        }
    }
}

void SequenceTween::RewindItems() {
    // With one tween taking a value from 0 to 1 and a later one from 1 to 2, going backwards
    // writes 1 and then 0, which leaves the true start.
    for (std::size_t i = m_Items.size(); i-- > 0;) {
        Item& item = m_Items[i];
        item.Fired = false;
        if (item.Tween) {
            item.Tween->Rewind();
        }
    }
}

void SequenceTween::BeginLoop(int /*loopIndex*/) {
    RewindItems();
}

void SequenceTween::ResetToStart() {
    RewindItems();
}

void SequenceTween::OnKilled() {
    // The tweens inside end with their sequence.
    for (Item& item : m_Items) {
        if (item.Tween) {
            item.Tween->Kill(false);
        }
    }
}

int SequenceTween::KillWithTarget(const void* target, bool complete) {
    int killed = TweenBase::KillWithTarget(target, complete);
    // When the sequence itself matched, the tweens inside are neither searched nor added to the
    // count.
    if (killed > 0) {
        return killed;
    }
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        // The copy keeps the tween alive while its completion callback runs.
        if (const std::shared_ptr<TweenBase> tween = m_Items[i].Tween) {
            killed += tween->KillWithTarget(target, complete);
        }
    }
    return killed;
}

bool SequenceTween::UsesTarget(const void* target) const {
    if (TweenBase::UsesTarget(target)) {
        return true;
    }
    return std::any_of(m_Items.begin(), m_Items.end(), [target](const Item& item) {
        return item.Tween && item.Tween->UsesTarget(target);
    });
}

}  // namespace engine::detail
