#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "flow/level/MapTargetData.h"

// The drawing as the undo of the map maker keeps it: the board's size and every cell's record,
// in the map maker's cell order.
struct MapMakerSnapshot {
    int Width = 0;
    int Height = 0;
    std::vector<MapTargetData> Cells;

    bool operator==(const MapMakerSnapshot&) const = default;
};

// The map maker's undo: the drawings before each step since the level was opened, newest last.
//
// The history holds the drawing as it was after the last step (the committed one). Commit is
// given the drawing as it is now and, when it differs, makes it a step: the committed drawing
// goes onto the list with the name of the step that changed it. Undo takes the newest one off
// the list, and it becomes the committed drawing again. At most MaxSteps are kept; the oldest
// goes first.
class MapMakerHistory {
public:
    static constexpr std::size_t MaxSteps = 100;

    // One step undone: the drawing to go back to and what the step was ("stroke", "reset").
    struct Undone {
        MapMakerSnapshot Drawing;
        std::string_view Step;
    };

    // Forgets every step; `drawing` is the committed one.
    void Reset(MapMakerSnapshot drawing);
    // True when `now` differs from the committed drawing and was made a step named `step` (a
    // name with static storage, such as a string literal).
    bool Commit(MapMakerSnapshot now, std::string_view step);
    // The drawing before the newest step, which is forgotten; empty when there is none.
    [[nodiscard]] std::optional<Undone> Undo();

    [[nodiscard]] std::size_t Steps() const { return m_Before.size(); }
    [[nodiscard]] const MapMakerSnapshot& Committed() const { return m_Committed; }

private:
    struct Entry {
        MapMakerSnapshot Drawing;
        std::string_view Step;
    };

    std::deque<Entry> m_Before;
    MapMakerSnapshot m_Committed;
};
