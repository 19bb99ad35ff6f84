#pragma once

#include <functional>

// Fire-and-forget work for the main thread.
class TaskUtils final {
public:
    TaskUtils() = delete;

    using ActionTask = std::function<void()>;

    // Runs `task` on the main thread in the next frame, through the delayed-action runner, and
    // returns at once. It runs whatever the time scale. An exception escaping it is caught and
    // logged as "Unhandled task error: <what>"; game code does not throw, so this is only the last
    // line of defence. Without a running world the task is dropped with a warning.
    static void PlayTask(ActionTask task);
};
