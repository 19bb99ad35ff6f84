#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/ui/CanvasGroup.h"

namespace engine {
class World;
}

namespace engine::ui {

class Canvas;
class Graphic;

// One element as the interface sees it this moment, with the group settings over it.
struct CanvasElement {
    Graphic* Element = nullptr;
    GroupState Group;
};

// One canvas and its elements in draw order (bottom first).
struct CanvasLayer {
    Canvas* Owner = nullptr;
    std::vector<CanvasElement> Elements;
};

// Every enabled canvas on an active object, bottom to top (SortOrder, then creation), each with
// the enabled graphics of its active objects, depth first in hierarchy order. A nested canvas
// is a layer of its own; a disabled nested canvas hides what is below it. The pointers are
// good until the hierarchy changes: collect again after calling game code.
//
// The lists are kept from one collection to the next, so a collection that keeps its object
// (the draw pass, the touch dispatcher) collects every frame without allocating once warm.
class CanvasCollection {
public:
    void Collect(World& world);
    [[nodiscard]] std::span<const CanvasLayer> Layers() const { return {m_Layers.data(), m_Count}; }

private:
    std::vector<CanvasLayer> m_Layers;  // the first m_Count are this collection's
    std::size_t m_Count = 0;
};


}  // namespace engine::ui
