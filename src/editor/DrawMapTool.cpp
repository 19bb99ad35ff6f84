/*
 * Follows one finger from press to release, using IsDrag and m_PointerId to decide whose events
 * count, and has the marker look for cells after each move.
 */
#include "editor/DrawMapTool.h"

#include "editor/MapMakerPointer.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void DrawMapTool::OnPointerDown(const engine::ui::PointerData& pointer) {
    // A repeated press by the drawing finger gets through, but only moves the marker: starts is
    // then false, so StrokeStarted does not run twice.
    if (IsDrag && pointer.PointerId != m_PointerId) {
        return;
    }
    const bool starts = !IsDrag;
    m_PointerId = pointer.PointerId;
    if (starts) {
        StrokeStarted.Invoke();
    }
    // Moved before it is shown, so the marker does not appear at the last stroke's end.
    MoveMarker(pointer);
    if (Pointer != nullptr) {
        Pointer->SetActive(true);
    }
    IsDrag = true;
    if (MapMakerPointer != nullptr) {
        MapMakerPointer->CheckOverlaps();
    }
}

void DrawMapTool::OnDrag(const engine::ui::PointerData& pointer) {
    if (!IsDrag || pointer.PointerId != m_PointerId) {
        return;
    }
    MoveMarker(pointer);
    if (MapMakerPointer != nullptr) {
        MapMakerPointer->CheckOverlaps();
    }
}

void DrawMapTool::OnPointerUp(const engine::ui::PointerData& pointer) {
    if (!IsDrag || pointer.PointerId != m_PointerId) {
        return;
    }
    if (Pointer != nullptr) {
        Pointer->SetActive(false);
    }
    // Cleared before StrokeEnded runs, so listeners already see the stroke as over.
    IsDrag = false;
    StrokeEnded.Invoke();
}

void DrawMapTool::SetCursor(const engine::Sprite* sprite) {
    if (MapMakerPointer != nullptr && MapMakerPointer->imgPointer != nullptr) {
        MapMakerPointer->imgPointer->SetSprite(sprite);
    }
}

void DrawMapTool::MoveMarker(const engine::ui::PointerData& pointer) {
    // Recorded even when there is no marker object to move.
    mousePos = glm::vec3(pointer.Position.x, pointer.Position.y, 0.0f);
    if (Pointer == nullptr) {
        return;
    }
    if (auto* rect = Pointer->GetComponent<engine::ui::RectTransform>()) {
        rect->SetScreenPosition(pointer.Position);
    }
}
