/*
 * Sends buzzes to the root's Vibrate, both for direct calls of Pulse and for a won level heard
 * through the event system. Awake binds OnEndGame to this object, so OnDestroy has to take the
 * subscription back before the object is gone.
 */
#include "flow/HapticFeedback.h"

#include "engine/Delegate.h"
#include "flow/Facade.h"
#include "foundation/EventID.h"

// The big moments must feel bigger than the merges that happen all the time.
static_assert(HapticFeedback::MillisecondsOf(HapticPulse::MERGE) > 0);
// 320 against 35 today; a table edit that breaks the order stops the build.
static_assert(HapticFeedback::MillisecondsOf(HapticPulse::EXPLOSION) >
              HapticFeedback::MillisecondsOf(HapticPulse::MERGE));
static_assert(HapticFeedback::MillisecondsOf(HapticPulse::WIN) >
              HapticFeedback::MillisecondsOf(HapticPulse::MERGE));

void HapticFeedback::Pulse(HapticPulse pulse) {
    if (Facade* root = Facade::Existing()) {
        root->Vibrate(MillisecondsOf(pulse));
    }
}

void HapticFeedback::Awake() {
    m_Events.Add<::END_STATE>(
        EventID::m_end_game,
        engine::Delegate<void(::END_STATE)>::Bind<&HapticFeedback::OnEndGame>(this));
}

void HapticFeedback::OnDestroy() {
    m_Events.RemoveAll();
}

void HapticFeedback::OnEndGame(::END_STATE state) {
    if (state == ::END_STATE::WIN) {
        Pulse(HapticPulse::WIN);
    }
}
