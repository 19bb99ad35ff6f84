#pragma once

#include <ctime>

// Processor seconds of the calling thread.
[[nodiscard]] inline double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Adds the CPU time from its making to its end to `into`.
class CpuSpan {
public:
    explicit CpuSpan(double& into) : m_Into(into), m_Start(CpuSeconds()) {}
    ~CpuSpan() { m_Into += CpuSeconds() - m_Start; }
    CpuSpan(const CpuSpan&) = delete;
    CpuSpan& operator=(const CpuSpan&) = delete;

private:
    double& m_Into;
    double m_Start;
};
