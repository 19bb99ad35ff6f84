#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/GameObject.h"

// One mark of the combo meter: lit at the step `id`.
class UIComboItem : public engine::Component {
public:
    // The step at which this mark lights, 1 to 5; authored with the screen.
    int32_t id = 0;
    // The lit picture of the mark.
    engine::GameObject* imgActive = nullptr;

    void Active(bool b) {
        if (imgActive != nullptr) {
            imgActive->SetActive(b);
        }
    }
};
