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
    return ClampFrameSeconds(seconds);
}

void FramePacer::WaitForFrameEnd(int targetFrameRate) const {
    const uint32_t milliseconds =
        RemainingMilliseconds(Seconds(m_FrameStart, SDL_GetPerformanceCounter()), targetFrameRate);
    if (milliseconds > 0) {
        SDL_Delay(milliseconds);
    }
}

uint32_t FramePacer::RemainingMilliseconds(double elapsedSeconds, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        return 0;
    }
    const double remaining = 1.0 / targetFrameRate - std::max(elapsedSeconds, 0.0);
    // Whole milliseconds, rounded down: sleeping a little short beats missing the frame.
    return remaining > 0.0 ? static_cast<uint32_t>(std::floor(remaining * 1000.0)) : 0u;
}

float FramePacer::ClampFrameSeconds(double seconds) {
    return static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(MAX_FRAME_SECONDS)));
}

}  // namespace engine::sdl
