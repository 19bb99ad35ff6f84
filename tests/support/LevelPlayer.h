#pragma once

// A player of a PlayedLevel: touches through the pointer queue, the way a finger reaches the
// game, and a picture of the board to compare over time.

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "flow/level/LevelData.h"
#include "foundation/EnumUtil.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/CreatorWellController.h"
#include "pieces/SpawnerManager.h"
#include "support/PlayedLevel.h"
#include "support/TestWorld.h"
#include "ui/PopupWin.h"
#include "ui/UIManager.h"
#include "ui/pfb_Result.h"

namespace playedlevel {

// What one cell shows: its type and the copy standing on it.
struct CellState {
    int X = 0;
    int Z = 0;
    ::GRID_TYPE Type = ::GRID_TYPE::NONE;
    std::string Piece;

    friend bool operator==(const CellState&, const CellState&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const CellState& cell) {
    return out << "(" << cell.X << ", " << cell.Z << ") " << EnumUtil::ToName(cell.Type) << " "
               << (cell.Piece.empty() ? "-" : cell.Piece);
}

// Plays a level through the pointer queue and the screens' buttons, as a player does.
class Player {
public:
    explicit Player(PlayedLevel& level) : m_Level(level) {}

    [[nodiscard]] TestWorld& World() { return m_Level.World(); }
    [[nodiscard]] GameManager& Manager() { return m_Level.Manager(); }
    [[nodiscard]] MapManager& Map() { return m_Level.Map(); }
    [[nodiscard]] CreatorWellController& Well() { return *Map().CreatorWellController; }
    [[nodiscard]] static const UIManager& Screens() { return *UIManager::Existing(); }

    [[nodiscard]] glm::vec2 ScreenOfCell(int x, int z) {
        return World().ScreenOf(m_Level.Cell(x, z).GetGameObject().transform.GetPosition());
    }

    // One pointer event, then one frame.
    void Push(engine::PointerPhase phase, glm::vec2 at) {
        World().World().GetInput().Push({phase, at, 0});
        World().Frame();
    }
    void TapWell() {
        const glm::vec2 at = World().ScreenOf(Well().GetGameObject().transform.GetPosition());
        Push(engine::PointerPhase::DOWN, at);
        Push(engine::PointerPhase::UP, at);
    }
    // Down on `from`, through each waypoint in a few steps, two frames a step; still held.
    void Hold(glm::vec2 from, const std::vector<glm::vec2>& through) {
        Push(engine::PointerPhase::DOWN, from);
        glm::vec2 at = from;
        for (const glm::vec2& next : through) {
            for (int step = 1; step <= 4; ++step) {
                Push(engine::PointerPhase::MOVE,
                     at + (next - at) * (static_cast<float>(step) / 4.0f));
                World().Frame();
            }
            at = next;
        }
        m_Held = at;
    }
    void Release() { Push(engine::PointerPhase::UP, m_Held); }
    void DragCell(int fromX, int fromZ, int toX, int toZ) {
        Hold(ScreenOfCell(fromX, fromZ), {ScreenOfCell(toX, toZ)});
        Release();
    }

    // A monster of `level` on (x, z), on its cell at once (no entrance).
    void Put(::MONSTER_TYPE type, int level, int x, int z) {
        BaseMonsterController* monster =
            Manager().SpawnerManager->CreateANewMonster(type, level, GridPosition(x, z));
        ASSERT_NE(monster, nullptr);
        monster->FinishEntrance();
    }

    [[nodiscard]] bool PopupShown(const engine::Component* popup) const {
        return popup != nullptr && popup->GetGameObject().ActiveInHierarchy();
    }
    // Waits, in frames, until the win popup is up (at most `seconds`).
    void WaitForWinPopup(float seconds) {
        const PopupWin* popup = Screens().pfb_Result->PopupWin;
        for (float waited = 0.0f; waited < seconds && !PopupShown(popup);
             waited += TestWorld::FrameSeconds) {
            World().Frame();
        }
        ASSERT_TRUE(PopupShown(popup)) << "the level was not won";
    }

    [[nodiscard]] std::vector<CellState> Snapshot() {
        std::vector<CellState> cells;
        const ::LevelData& data = *Manager().CurrentLevelData;
        for (int x = 1; x <= data.Width; ++x) {
            for (int z = 1; z <= data.Height; ++z) {
                const GridController& cell = m_Level.Cell(x, z);
                CellState state{x, z, cell.GridData.GridProperties->GRID_TYPE, ""};
                if (!cell.isEmpty && cell.BaseObj != nullptr) {
                    state.Piece = cell.BaseObj->GetGameObject().GetName();
                }
                cells.push_back(state);
            }
        }
        return cells;
    }

private:
    PlayedLevel& m_Level;
    glm::vec2 m_Held{0.0f};
};

}  // namespace playedlevel
