/*
 * Turns the marker's movement into painted cells. CheckOverlaps samples the path from the last
 * checked point to the present one, asks CellsUnder for the cells at each sample and paints those
 * that were not overlapped at the sample before. The overlap list and the last point carry over
 * between calls, and enabling or disabling the marker clears both, so strokes stay separate.
 */
#include "editor/MapMakerPointer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "editor/MapMakerGrid.h"
#include "editor/pfb_MapMaker.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace {
// Most points one check looks at: a stroke across the whole screen in one event stays cheap.
constexpr int kMostSamples = 512;

// Strict comparisons: rectangles that only share an edge do not overlap.
bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
}
}  // namespace

void MapMakerPointer::OnEnable() {
    m_Overlapping.clear();
    // With no last point the next check looks only at where the marker stands, instead of sweeping
    // there from the end of the previous stroke.
    m_LastChecked.reset();
}

void MapMakerPointer::OnDisable() {
    m_Overlapping.clear();
    m_LastChecked.reset();
}

std::vector<MapMakerGrid*> MapMakerPointer::CellsUnder(glm::vec2 screenPoint) const {
    std::vector<MapMakerGrid*> cells;
    const pfb_MapMaker* mapMaker = pfb_MapMaker::Existing();
    if (mapMaker == nullptr) {
        return cells;
    }
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(GetGameObject());
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    // TouchAreaSize is in reference pixels and the placements are in screen pixels. At scale 2 a
    // 12 by 12 area reaches 12 screen pixels to each side of the point.
    const glm::vec2 half = TouchAreaSize * scale * 0.5f;
    const engine::ui::Rect area{screenPoint - half, screenPoint + half};
    for (MapMakerGrid* cell : mapMaker->ListMapMakerGrid) {
        if (cell == nullptr || cell->IsDestroyed() || !cell->IsActiveAndEnabled()) {
            continue;
        }
        const engine::ui::RectPlacement placement =
            engine::ui::RectTransform::PlacementOf(cell->GetGameObject());
        if (Overlap(area, placement.Screen)) {
            cells.push_back(cell);
        }
    }
    return cells;
}

void MapMakerPointer::CheckOverlaps() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    const glm::vec2 here = engine::ui::RectTransform::PlacementOf(GetGameObject()).Screen.Center();
    // Sample the way from the last check in steps of half the touch area, so no cell in between
    // is skipped.
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(GetGameObject());
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    // At least one pixel, so a tiny area or scale cannot lead to a division by zero below.
    const float step = std::max(1.0f, std::min(TouchAreaSize.x, TouchAreaSize.y) * scale * 0.5f);
    const glm::vec2 from = m_LastChecked.value_or(here);
    const float distance = glm::length(here - from);
    // With a step of 6, a move of 40 pixels gives 6.67, rounded up to 7 samples. A marker that has
    // not moved still gets one, at its own position. Beyond 512 steps the samples lie further
    // apart.
    const int samples = std::clamp(static_cast<int>(std::ceil(distance / step)), 1, kMostSamples);
    for (int i = 1; i <= samples; ++i) {
        // Starts at 1 / samples, as the previous check already covered the starting point, and
        // ends at exactly 1, the marker's position.
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        const std::vector<MapMakerGrid*> now = CellsUnder(from + (here - from) * t);
        std::vector<engine::Weak<MapMakerGrid>> entered;
        for (MapMakerGrid* cell : now) {
            const bool already = std::any_of(
                m_Overlapping.begin(), m_Overlapping.end(),
                [cell](const engine::Weak<MapMakerGrid>& w) { return w.Get() == cell; });
            if (!already) {
                entered.emplace_back(cell);
            }
        }
        // Replaced before painting, so the list is up to date when OnOverlapEnter runs. A cell
        // that was left drops out here and is painted again if the path returns to it.
        m_Overlapping.assign(now.begin(), now.end());
        for (const engine::Weak<MapMakerGrid>& cell : entered) {
            // The weak reference skips a cell that was destroyed while an earlier one was being
            // painted.
            if (MapMakerGrid* alive = cell.Get()) {
                OnOverlapEnter(*alive);
            }
        }
    }
    m_LastChecked = here;
}

void MapMakerPointer::OnOverlapEnter(MapMakerGrid& cell) {
    if (!cell.Draw(CurrentDrawItem)) {
        if (pfb_MapMaker* mapMaker = pfb_MapMaker::Existing()) {
            mapMaker->OnHoleRefusedTarget();
        }
    }
}

std::vector<MapMakerGrid*> MapMakerPointer::Overlapping() const {
    std::vector<MapMakerGrid*> cells;
    for (const engine::Weak<MapMakerGrid>& cell : m_Overlapping) {
        if (MapMakerGrid* alive = cell.Get()) {
            cells.push_back(alive);
        }
    }
    return cells;
}
