#pragma once

#include <cstdint>

namespace engine {

// The device's vibration motor.
class IHaptics {
public:
    // The length of a plain tap's buzz, for callers that want no particular one.
    static constexpr int32_t DefaultMilliseconds = 40;

    virtual ~IHaptics() = default;
    // One vibration of `milliseconds` (a device may round it to what its motor can do; a length
    // of 0 or less asks for nothing).
    virtual void Vibrate(int32_t milliseconds) = 0;
};

// Counts requests and keeps the last length and the sum of all lengths; what a world has until
// a device is set, and what tests read. Keeps no list, so a request never allocates.
class RecordingHaptics final : public IHaptics {
public:
    void Vibrate(int32_t milliseconds) override {
        ++m_Vibrations;
        m_LastMilliseconds = milliseconds;
        m_TotalMilliseconds += milliseconds;
    }
    [[nodiscard]] int Vibrations() const { return m_Vibrations; }
    // 0 before the first request.
    [[nodiscard]] int32_t LastMilliseconds() const { return m_LastMilliseconds; }
    [[nodiscard]] int64_t TotalMilliseconds() const { return m_TotalMilliseconds; }

private:
    int m_Vibrations = 0;
    int32_t m_LastMilliseconds = 0;
    int64_t m_TotalMilliseconds = 0;
};

}  // namespace engine
