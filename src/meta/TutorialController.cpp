/*
 * Starts a tutorial by number and runs actions after a realtime delay.
 */
#include "meta/TutorialController.h"

#include <utility>

#include "meta/Tutorial_01.h"

namespace {
// Takes the action by value so the coroutine owns it across the wait.
engine::Routine CallAfterRealtime(float seconds, std::function<void()> action) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (action) {
        action();
    }
}
}  // namespace

void TutorialController::Play(int Idx) {
    if (Idx == 1) {
        Tutorial_01::Init();
    }
}

engine::RoutineHandle TutorialController::DelayRealtime(float seconds,
                                                        std::function<void()> action) {
    return StartRoutine(CallAfterRealtime(seconds, std::move(action)));
}
