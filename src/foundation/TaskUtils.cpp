/*
 * Defers a callable by one frame: PlayTask wraps it in a coroutine that waits, runs it and logs
 * whatever it throws.
 */
#include "foundation/TaskUtils.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "foundation/DelayedActionRunner.h"

namespace {

// The task is taken by value so that the coroutine owns it across the wait.
engine::Routine RunTaskNextFrame(TaskUtils::ActionTask task) {
    co_await engine::NextFrame();
    try {
        task();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Unhandled task error: ") + e.what());
    } catch (...) {
        engine::Log::Error("Unhandled task error: unknown error");
    }
}

}  // namespace

void TaskUtils::PlayTask(ActionTask task) {
    if (!task) {
        return;
    }
    DelayedActionRunner::Begin(RunTaskNextFrame(std::move(task)));
}
