#pragma once

#include <cstdint>
#include <memory>

#include "engine/IHaptics.h"

// Told of every vibration a TracingHaptics is asked for.
class IVibrationListener {
public:
    virtual ~IVibrationListener() = default;
    virtual void OnVibrate(int32_t milliseconds) = 0;
};

// The link from a device to its listener. The listener sets it to null before it dies, so the
// device (owned by the world) may outlive it and simply stops reporting.
using VibrationListenerLink = std::shared_ptr<IVibrationListener*>;

// A vibration motor that reports each request to its listener, then passes it to the real one.
class TracingHaptics final : public engine::IHaptics {
public:
    // A null `inner` is replaced by a recording motor, so the decorator is always usable.
    TracingHaptics(std::unique_ptr<engine::IHaptics> inner, VibrationListenerLink listener);

    [[nodiscard]] engine::IHaptics& Inner() { return *m_Inner; }

    void Vibrate(int32_t milliseconds) override;

private:
    std::unique_ptr<engine::IHaptics> m_Inner;
    VibrationListenerLink m_Listener;
};
