#pragma once

namespace engine {

// The device's vibration motor.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    // One short default vibration.
    virtual void Vibrate() = 0;
};

// Counts requests; what a world has until a device is set, and what tests read.
class RecordingHaptics final : public IHaptics {
public:
    void Vibrate() override { ++m_Vibrations; }
    [[nodiscard]] int Vibrations() const { return m_Vibrations; }

private:
    int m_Vibrations = 0;
};

}  // namespace engine
