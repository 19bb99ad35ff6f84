#pragma once

#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "engine/Resources.h"

// One template the game can ask CreateController for by name.
struct ObjectPoolItem {
    // What callers ask for; matched exactly, case included.
    std::string _name;
    // Copies made when the controller is created; 0 or less makes none.
    int32_t poolAmount = 0;
    // The template copies are made from; reads as missing once the template is removed.
    engine::Weak<engine::Prefab> poolObject;
};
