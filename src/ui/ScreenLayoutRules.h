#pragma once

#include "engine/Component.h"

// On a screen root: on a display shorter than 1.6 : 1 (height over width) the screen fits the
// reference height. Runs once, on the first frame, and only when the root has a scaling rule.
class AddRenderCamera2Canvas : public engine::Component {
protected:
    void Start() override;
};

// On a screen root: on a display taller than 2.1 : 1 the screen fits the reference width.
class FixResolution : public engine::Component {
protected:
    void Start() override;
};
