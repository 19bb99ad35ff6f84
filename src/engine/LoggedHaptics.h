#pragma once

#include <string>

#include "engine/IHaptics.h"
#include "engine/Log.h"

namespace engine {

// The desktop has no vibration motor: each request becomes one info line with its length,
// "Vibrate 40 ms".
class LoggedHaptics final : public IHaptics {
public:
    void Vibrate(int32_t milliseconds) override {
        Log::Info("Vibrate " + std::to_string(milliseconds) + " ms");
    }
};

}  // namespace engine
