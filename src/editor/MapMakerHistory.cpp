/*
 * Moves whole drawings between a bounded deque and the committed one. Call Reset first with the
 * opened drawing, since Commit compares against it.
 */
#include "editor/MapMakerHistory.h"

#include <utility>

void MapMakerHistory::Reset(MapMakerSnapshot drawing) {
    m_Before.clear();
    m_Committed = std::move(drawing);
}

bool MapMakerHistory::Commit(MapMakerSnapshot now, std::string_view step) {
    if (now == m_Committed) {
        return false;
    }
    m_Before.push_back({std::move(m_Committed), step});
    // The 101st step drops the oldest drawing.
    if (m_Before.size() > MaxSteps) {
        m_Before.pop_front();
    }
    m_Committed = std::move(now);
    return true;
}

std::optional<MapMakerHistory::Undone> MapMakerHistory::Undo() {
    if (m_Before.empty()) {
        return std::nullopt;
    }
    Entry last = std::move(m_Before.back());
    m_Before.pop_back();
    // Copied, because the same drawing is also moved into the result.
    m_Committed = last.Drawing;
    return Undone{std::move(last.Drawing), last.Step};
}
