#pragma once

#include "engine/IHaptics.h"
#include "engine/Log.h"

namespace engine {

// The desktop has no vibration motor: each request becomes one info line.
class LoggedHaptics final : public IHaptics {
public:
    void Vibrate() override { Log::Info("Vibrate"); }
};

}  // namespace engine
