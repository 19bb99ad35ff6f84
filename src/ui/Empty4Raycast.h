#pragma once

#include "engine/ui/Graphic.h"

// An invisible area that still catches touches.
class Empty4Raycast : public engine::ui::EmptyGraphic {};
