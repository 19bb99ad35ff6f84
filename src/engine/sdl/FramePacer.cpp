#include "engine/sdl/FramePacer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

FramePacer::FramePacer()
    : m_FrequencyHz(SDL_GetPerformanceFrequency()), m_FrameStart(SDL_GetPerformanceCounter()) {}

double FramePacer::Seconds(uint64_t from, uint64_t to) const {
    return to > from ? static_cast<double>(to - from) / static_cast<double>(m_FrequencyHz) : 0.0;
}

float FramePacer::NextFrameSeconds() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = Seconds(m_FrameStart, now);
    m_FrameStart = now;
    const double waited = m_GrantedWait;
    m_GrantedWait = 0.0;
    return ClampFrameSeconds(seconds, waited);
}

void FramePacer::WaitForFrameEnd(int targetFrameRate) const {
    const uint32_t milliseconds =
        RemainingMilliseconds(Seconds(m_FrameStart, SDL_GetPerformanceCounter()), targetFrameRate);
    if (milliseconds > 0) {
        SDL_Delay(milliseconds);
    }
}

uint32_t FramePacer::IdleMilliseconds(bool busy, double secondsUntilDue) {
    if (busy || secondsUntilDue <= 0.0) {
        m_QuietFrames = 0;
        return 0;
    }
    if (++m_QuietFrames < QUIET_FRAMES_BEFORE_WAIT) {
        return 0;
    }
    // A wait that ends with no event leads to one frame (the timer's, or a look at the clock):
    // when that frame is quiet too the loop waits again at once. An event starts the count over.
    m_QuietFrames = QUIET_FRAMES_BEFORE_WAIT - 1;
    const uint32_t milliseconds = WaitMilliseconds(secondsUntilDue);
    m_GrantedWait += milliseconds / 1000.0;
    return milliseconds;
}

uint32_t FramePacer::RemainingMilliseconds(double elapsedSeconds, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        return 0;
    }
    const double remaining = 1.0 / targetFrameRate - std::max(elapsedSeconds, 0.0);
    // Whole milliseconds, rounded down: sleeping a little short beats missing the frame.
    return remaining > 0.0 ? static_cast<uint32_t>(std::floor(remaining * 1000.0)) : 0u;
}

float FramePacer::ClampFrameSeconds(double seconds, double waitedSeconds) {
    const double longest = static_cast<double>(MAX_FRAME_SECONDS) + std::max(waitedSeconds, 0.0);
    return static_cast<float>(std::clamp(seconds, 0.0, longest));
}

uint32_t FramePacer::WaitMilliseconds(double secondsUntilDue) {
    if (!(secondsUntilDue > 0.0)) {
        return 0;
    }
    // Rounded up: waking a little late finds the timer due; waking early would cost a frame.
    const double seconds = std::min(secondsUntilDue, MAX_IDLE_WAIT_SECONDS);
    return static_cast<uint32_t>(std::ceil(seconds * 1000.0));
}

}  // namespace engine::sdl
