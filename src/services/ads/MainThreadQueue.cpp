/*
 * Hands callbacks between threads through one mutex-guarded vector.
 */
#include "services/ads/MainThreadQueue.h"

#include <utility>

void MainThreadQueue::Post(std::function<void()> job) {
    const std::lock_guard lock(m_Mutex);
    m_Jobs.push_back(std::move(job));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> jobs;
    {
        const std::lock_guard lock(m_Mutex);
        // Swapping empties the queue under the lock, so the jobs run unlocked and may call Post
        // without deadlock.
        jobs.swap(m_Jobs);
    }
    for (std::function<void()>& job : jobs) {
        if (job) {
            job();
        }
    }
}

bool MainThreadQueue::Empty() const {
    const std::lock_guard lock(m_Mutex);
    return m_Jobs.empty();
}
