/*
 * Reports each vibration request to a listener, if one is still linked, then hands the same length
 * in milliseconds to the wrapped motor.
 */
#include "harness/TracingHaptics.h"

#include <utility>

TracingHaptics::TracingHaptics(std::unique_ptr<engine::IHaptics> inner,
                               VibrationListenerLink listener)
    : m_Inner(inner != nullptr ? std::move(inner) : std::make_unique<engine::RecordingHaptics>()),
      m_Listener(std::move(listener)) {}

void TracingHaptics::Vibrate(int32_t milliseconds) {
    if (m_Listener != nullptr && *m_Listener != nullptr) {
        (*m_Listener)->OnVibrate(milliseconds);
    }
    m_Inner->Vibrate(milliseconds);
}
