/*
 * Counts down the quiet time that closes a turn. OnStartTurn launches the routine, OnResetTurn
 * refills the TimeTurning it drains, and NextTurn runs when that reaches zero or when EndWithLevel
 * finds a turn open.
 */
#include "flow/TurnCounterController.h"

#include "engine/Delegate.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/LevelScope.h"
#include "foundation/WaitForSecondCache.h"

namespace {
using NoArgument = engine::Delegate<void()>;
// The count-down's step, in seconds: the waits below are this long.
constexpr float kStepSeconds = 0.1f;
}  // namespace

void TurnCounterController::Awake() {
    m_Events.Add<>(EventID::m_do_effect,
                   NoArgument::Bind<&TurnCounterController::OnResetTurn>(this));
    m_Events.Add<>(EventID::m_start_turn,
                   NoArgument::Bind<&TurnCounterController::OnStartTurn>(this));
}

void TurnCounterController::OnDestroy() {
    m_Events.RemoveAll();
}

void TurnCounterController::OnStartTurn() {
    m_TurnOpen = true;
    // Two routines draining the same TimeTurning would end the turn in half the time, so the old
    // one goes first.
    StopAllRoutines();
    LevelScope::Start(*this, CheckTurnRoutine());
}

void TurnCounterController::EndWithLevel() {
    if (m_TurnOpen) {
        NextTurn();
    }
}

void TurnCounterController::OnResetTurn() {
    m_TurnOpen = true;
    TimeTurning = TurnSeconds;
}

void TurnCounterController::NextTurn() {
    // State is settled and the routine stopped before the event goes out; a listener that opens a
    // new turn would otherwise have it closed again.
    m_TurnOpen = false;
    TimeTurning = TurnSeconds;
    StopAllRoutines();
    ++CurrentTurn;
    EventHandler::ExecuteEvent(EventID::m_next_turn);
}

engine::Routine TurnCounterController::CheckTurnRoutine() {
    while (TimeTurning > 0.0f) {
        co_await WaitForSecondCache::WAIT_TIME_ZERO_POINT_ONE;
        TimeTurning -= kStepSeconds;
    }
    // NextTurn stops this very routine; nothing may follow it.
    NextTurn();
}
