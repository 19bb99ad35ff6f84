#pragma once

#include <functional>

#include "engine/Component.h"

// Relays touch down and touch up on the object's collider to two callbacks.
class EventController : public engine::Component {
public:
    using Callback = std::function<void()>;

    Callback MouseDownCallback;
    Callback MouseUpCallback;

    // Each replaces any earlier callback of its kind.
    void AddMouseDownEvent(Callback callback) { MouseDownCallback = std::move(callback); }
    void AddMouseUpEvent(Callback callback) { MouseUpCallback = std::move(callback); }

    void OnTouchDown() override {
        if (MouseDownCallback) {
            MouseDownCallback();
        }
    }
    void OnTouchUp() override {
        if (MouseUpCallback) {
            MouseUpCallback();
        }
    }
};
