/*
 * Holds a world's tweens in one list, advances them by game or real time, and kills or counts them
 * on request. Update and Kill raise m_Busy while they walk the list by index, because callbacks
 * may add tweens or kill others in the middle of the walk. Entries leave the list in Compact
 * alone, which returns at once until the outermost walk has lowered m_Busy to 0. Nested tweens are
 * passed over here and dropped by Compact.
 */
#include "engine/Tween.h"

#include <algorithm>

#include "engine/BlockPool.h"
#include "engine/TweenCore.h"
#include "engine/TweenSequence.h"

namespace engine {

TweenManager::~TweenManager() {
    KillAll();
}

void TweenManager::Update(float gameDelta, float realDelta) {
    ++m_Busy;
    // Tweens added by callbacks during this pass wait for the next one.
    const std::size_t count = m_Tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The copied pointer keeps the tween alive through its own callbacks, and stays good when
        // an Add among them reallocates m_Tweens.
        const std::shared_ptr<detail::TweenBase> tween = m_Tweens[i];
        if (!tween->IsActive() || tween->IsNested()) {
            continue;
        }
        tween->Advance(static_cast<double>(tween->RealTime ? realDelta : gameDelta));
    }
    --m_Busy;
    Compact();
}

void TweenManager::KillAll() {
    for (const auto& tween : m_Tweens) {
        tween->Kill(false);
    }
    // When a callback of a running pass calls this, nothing is removed here; the Compact that ends
    // the pass does it.
    Compact();
}

TweenHandle TweenManager::Add(std::shared_ptr<detail::TweenBase> tween) {
    if (!tween) {
        return {};
    }
    m_Tweens.push_back(tween);
    return TweenHandle(tween);
}

SequenceHandle TweenManager::AddSequence() {
    auto sequence =
        std::allocate_shared<detail::SequenceTween>(BlockAllocator<detail::SequenceTween>());
    m_Tweens.push_back(sequence);
    return SequenceHandle(sequence);
}

int TweenManager::Kill(const void* target, bool complete) {
    if (target == nullptr) {
        return 0;
    }
    ++m_Busy;
    int killed = 0;
    // By index and re-reading the size: completion callbacks may add tweens.
    for (std::size_t i = 0; i < m_Tweens.size(); ++i) {
        const std::shared_ptr<detail::TweenBase> tween = m_Tweens[i];
        if (!tween->IsNested()) {
            killed += tween->KillWithTarget(target, complete);
        }
    }
    --m_Busy;
    Compact();
    return killed;
}

bool TweenManager::IsTweening(const void* target) const {
    return std::any_of(m_Tweens.begin(), m_Tweens.end(), [target](const auto& tween) {
        return !tween->IsNested() && tween->UsesTarget(target);
    });
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_Tweens.begin(), m_Tweens.end(),
                      [](const auto& tween) { return tween->IsActive() && !tween->IsNested(); }));
}

bool TweenManager::AnyActive() const {
    return std::any_of(m_Tweens.begin(), m_Tweens.end(),
                       [](const auto& tween) { return tween->IsActive() && !tween->IsNested(); });
}

void TweenManager::Compact() {
    if (m_Busy > 0) {
        return;
    }
    // Finished tweens are moved out first and freed once the list is consistent again: freeing a
    // tween frees its callbacks, whose captures may reach back here.
    std::vector<std::shared_ptr<detail::TweenBase>> finished = m_Finished.Take();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_Tweens.size(); ++i) {
        if (m_Tweens[i]->IsActive() && !m_Tweens[i]->IsNested()) {
            if (kept != i) {
                // Closes the gaps while keeping the order: of A, B, C with B finished, A stays, B
                // goes to the finished list, C moves to slot 1, and the resize cuts the list to
                // two.
                m_Tweens[kept] = std::move(m_Tweens[i]);
            }
            ++kept;
        } else {
            finished.push_back(std::move(m_Tweens[i]));
        }
    }
    m_Tweens.resize(kept);
    m_Finished.Give(std::move(finished));
}

}  // namespace engine
