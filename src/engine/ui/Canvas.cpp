/*
 * Orders canvases for drawing and finds the canvas that governs an object by walking up its
 * parents. Layer and scale come from different places: DrawLayer uses this canvas's own SortOrder,
 * while ScaleFactor asks the outermost canvas.
 */
#include "engine/ui/Canvas.h"

#include "engine/GameObject.h"
#include "engine/RenderDevice.h"
#include "engine/StaticTables.h"
#include "engine/ui/CanvasScaler.h"

namespace engine::ui {

namespace {
uint64_t g_NextCanvasIndex = 0;

void ResetCanvasIndex() {
    g_NextCanvasIndex = 0;
}
}  // namespace

Canvas::Canvas() : m_CreationIndex(g_NextCanvasIndex++) {
    RegisterStaticReset(&ResetCanvasIndex);
}

int Canvas::DrawLayer() const {
    return engine::DrawLayer::INTERFACE + SortOrder;
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    // The walk goes on past the first canvas found, so the last one kept is the outermost.
    for (const GameObject* o = GetGameObject().GetParent(); o != nullptr; o = o->GetParent()) {
        if (const Canvas* above = o->GetComponent<Canvas>()) {
            root = above;
        }
    }
    return *root;
}

bool Canvas::IsRootCanvas() const {
    return &RootCanvas() == this;
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    const CanvasScaler* scaler = root.GetGameObject().GetComponent<CanvasScaler>();
    // A disabled scaler counts as none.
    return scaler != nullptr && scaler->IsEnabled() ? scaler->ScaleFactor() : 1.0f;
}

bool Canvas::DrawsBefore(const Canvas& a, const Canvas& b) {
    if (a.SortOrder != b.SortOrder) {
        return a.SortOrder < b.SortOrder;
    }
    // With both at SortOrder 0, the canvas with index 3 draws below the one with index 5.
    return a.m_CreationIndex < b.m_CreationIndex;
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->GetParent()) {
        if (Canvas* canvas = o->GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

}  // namespace engine::ui
