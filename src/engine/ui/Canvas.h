#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// The root of one screen: everything below it (down to a nested canvas, which is a screen of its
// own) is drawn by the interface pass above the world, and takes touches before the world does.
//
// Canvases draw in ascending SortOrder, then in creation order; each draws in the draw-list layer
// DrawLayer::INTERFACE + SortOrder, so keep SortOrder above -INTERFACE to stay over the world.
// Within a canvas, objects draw depth first in hierarchy order: later siblings and children on
// top. The outermost canvas's root covers the screen; its CanvasScaler (if any) sets the scale
// factor of every canvas below it.
class Canvas final : public Component {
public:
    using ListedAs = Canvas;

    Canvas();

    int SortOrder = 0;

    // Rises with every canvas made in this run of the world; ties of SortOrder draw in this order.
    [[nodiscard]] uint64_t CreationIndex() const { return m_CreationIndex; }
    [[nodiscard]] int DrawLayer() const;
    // Reference pixels to screen pixels: the outermost canvas's scaler, 1 without one.
    [[nodiscard]] float ScaleFactor() const;
    // Whether no canvas lies above this one.
    [[nodiscard]] bool IsRootCanvas() const;
    // The outermost canvas above (or this one).
    [[nodiscard]] const Canvas& RootCanvas() const;

    // Whether `a` draws below `b`.
    [[nodiscard]] static bool DrawsBefore(const Canvas& a, const Canvas& b);
    // The canvas an object is drawn by: the nearest one on the object or above it; null if none.
    [[nodiscard]] static Canvas* Of(const GameObject& object);

private:
    uint64_t m_CreationIndex;
};

}  // namespace engine::ui
