/*
 * Runs the interface's share of a frame in a fixed order: layout, then collection, then drawing.
 * The collected layers are walked in the order the collection holds them, and each element gets a
 * freshly filled context. Scale and draw layer are read once per canvas, as its elements share
 * them.
 */
#include "engine/ui/InterfaceDrawPass.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasCollection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

void InterfaceDrawPass::Submit(World& world, DrawList& list, glm::ivec2 /*outputSize*/) {
    // Rectangles follow World::ScreenSize, which is the device's output size while one is set.
    LayoutGroup::ApplyAll(world);
    m_Canvases.Collect(world);
    for (const CanvasLayer& layer : m_Canvases.Layers()) {
        const float scale = layer.Owner->ScaleFactor();
        const int drawLayer = layer.Owner->DrawLayer();
        for (const CanvasElement& element : layer.Elements) {
            if (element.Group.Alpha <= 0.0f) {
                continue;
            }
            const glm::vec4 color = element.Element->DrawColor(element.Group.Alpha);
            // Catches elements whose own colour or state tint is transparent although the group is
            // visible.
            if (color.a <= 0.0f) {
                continue;
            }
            GraphicDrawContext context;
            context.List = &list;
            context.Layer = drawLayer;
            context.Placement = RectTransform::PlacementOf(element.Element->GetGameObject());
            context.CanvasScale = scale;
            context.Color = color;
            element.Element->Draw(context);
        }
    }
}

}  // namespace engine::ui
