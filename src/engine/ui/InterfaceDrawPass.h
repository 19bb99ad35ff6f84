#pragma once

#include "engine/RenderDevice.h"
#include "engine/ui/CanvasCollection.h"

namespace engine::ui {

// Draws the screens over the world: places the layout groups, then puts every element of every
// canvas into the frame as quads, canvas by canvas from the bottom up, each canvas in its own
// interface layer. Elements with nothing to show (a group or colour alpha of 0) add nothing.
class InterfaceDrawPass final : public IDrawPass {
public:
    void Submit(World& world, DrawList& list, glm::ivec2 outputSize) override;

private:
    CanvasCollection m_Canvases;  // kept from frame to frame
};

}  // namespace engine::ui
