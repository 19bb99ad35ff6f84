#pragma once

#include <functional>
#include <mutex>
#include <vector>

// Work handed over from any thread, run on the main thread when the owner drains it. Jobs posted
// while draining run at the next drain, so a job that posts again cannot loop within one frame.
class MainThreadQueue {
public:
    void Post(std::function<void()> job);
    // Runs every job posted before the call, oldest first. Main thread only.
    void Drain();
    [[nodiscard]] bool Empty() const;

private:
    mutable std::mutex m_Mutex;
    std::vector<std::function<void()>> m_Jobs;
};
