/*
 * Compares a freshly started level with its own data and gathers one sentence for each mismatch.
 * AfterStart builds a Checker for a single pass: Run takes the level from GameManager, then looks
 * at the board, the pieces, the pools, the well, the goals and the turn. CheckBoard has to go
 * first, because it fills m_Cells, which the piece, pool and goal checks use to tell this board
 * from leftovers. Findings pile up in m_Problems, and a failed check does not keep the later ones
 * from running; only a missing level, map or level data ends the pass early.
 */
#include "harness/LevelInvariants.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/WorldText.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/GameManager.h"
#include "flow/TurnCounterController.h"
#include "flow/level/LevelData.h"
#include "foundation/EnumUtil.h"
#include "foundation/LevelScope.h"
#include "foundation/PoolIdentify.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/BaseTargetController.h"
#include "pieces/CreatorWellController.h"
#include "pieces/Morv_Dragger.h"
#include "ui/UIManager.h"
#include "ui/UITargetWinZone.h"
#include "ui/UIWinTargetItem.h"
#include "ui/pfb_GamePlay.h"

namespace {

// How far a piece may stand from its cell's centre on the ground.
constexpr float kOnCellTolerance = 0.01f;

// Names a cell by PosX and PosZ, the same pair CheckBoard tests for duplicates, so a message
// points at the position that was compared.
std::string At(const GridController& cell) {
    return "(" + std::to_string(cell.GridData.GridPosition.PosX()) + ", " +
           std::to_string(cell.GridData.GridPosition.PosZ()) + ")";
}

// Every object of the world, active or not, depth first from the roots.
template <class Visit>
void ForEachObject(const engine::World& world, Visit&& visit) {
    // The roots go in reversed because the stack is taken from its back: the first root is then
    // visited first.
    std::vector<engine::GameObject*> stack(world.RootObjects().rbegin(),
                                           world.RootObjects().rend());
    while (!stack.empty()) {
        engine::GameObject* object = stack.back();
        stack.pop_back();
        // The children are read after the visit, so a visitor must leave the object alive.
        visit(*object);
        const auto& children = object->GetChildren();
        // Pushed last to first: with children A and B the stack ends in B, A, so A and everything
        // below it is done before B.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            stack.push_back(*child);
        }
    }
}

// A goal kind: a cell type or a target type.
using GoalKind = std::pair<::WIN_TARGET_TYPE, int>;

// The number in a GoalKind means nothing without its first half, which picks the enum to read it
// in; whatever is not GRID is read as a TARGET_TYPE, just as CheckGoals builds it.
std::string KindName(const GoalKind& kind) {
    return kind.first == ::WIN_TARGET_TYPE::GRID
               ? std::string(EnumUtil::ToName(static_cast<::GRID_TYPE>(kind.second)))
               : std::string(EnumUtil::ToName(static_cast<::TARGET_TYPE>(kind.second)));
}

// Meant for one Run: m_Cells and m_Problems are never cleared, so a second one would repeat old
// findings and mix two boards. The world is held by reference and must outlive the checker.
class Checker {
public:
    explicit Checker(engine::World& world) : m_World(world) {}

    std::vector<std::string> Run() {
        const GameManager* level = GameManager::Existing();
        // The checks below dereference the map and the level data, so this finding returns at
        // once. A wrong game state is merely noted, since the checks can still do their work then.
        if (level == nullptr || level->MapManager == nullptr ||
            level->CurrentLevelData == nullptr) {
            m_Problems.emplace_back("no level is being played");
            return m_Problems;
        }
        if (level->GetGAME_STATE() != ::GAME_STATE::START) {
            m_Problems.emplace_back("the level flow is not in START");
        }
        CheckBoard(*level->MapManager, *level->CurrentLevelData);
        CheckPieces();
        CheckPooledCopies();
        CheckWell(level->MapManager->CreatorWellController, *level->CurrentLevelData);
        CheckGoals();
        CheckTurn(level->TurnCounterController);
        if (const std::size_t running = LevelScope::RunningCount(); running != 0) {
            m_Problems.push_back(std::to_string(running) +
                                 " routines or tweens of a level are already running");
        }
        return m_Problems;
    }

private:
    void CheckBoard(const MapManager& map, const ::LevelData& data) {
        // Sizes are widened before multiplying, and a zero or negative side gives 0 instead of
        // wrapping to a huge unsigned number: 7 by 9 expects 63 cells, -1 by 9 expects none.
        const std::size_t expected =
            data.Width > 0 && data.Height > 0
                ? static_cast<std::size_t>(data.Width) * static_cast<std::size_t>(data.Height)
                : 0;
        if (map.ListGridController.size() != expected) {
            m_Problems.push_back("the board has " + std::to_string(map.ListGridController.size()) +
                                 " cells instead of " + std::to_string(expected));
        }
        std::set<std::pair<int, int>> seen;
        for (GridController* cell : map.ListGridController) {
            // A null entry still counts towards the size compared above, but it stays out of
            // m_Cells, so the later checks can dereference what they find there without testing
            // it.
            if (cell == nullptr) {
                m_Problems.emplace_back("the board lists a missing cell");
                continue;
            }
            m_Cells.insert(cell);
            if (!cell->GetGameObject().ActiveInHierarchy()) {
                m_Problems.push_back("cell " + At(*cell) + " is not active");
            }
            // The set refuses a pair it already has, so three cells at one position give two
            // messages. Each of them is still in m_Cells, which goes by address and not by
            // position.
            if (!seen.emplace(cell->GridData.GridPosition.PosX(),
                              cell->GridData.GridPosition.PosZ())
                     .second) {
                m_Problems.push_back("two cells at " + At(*cell));
            }
            if (cell->isTransformed) {
                m_Problems.push_back("cell " + At(*cell) + " starts transformed");
            }
            CheckCellPiece(*cell);
        }
    }

    // Follows the link from the cell to its piece; CheckPieces follows it from the piece back to
    // the cell, so a link broken on one side shows up whichever side is wrong. A cell marked empty
    // ends here, without a look at its BaseObj.
    void CheckCellPiece(const GridController& cell) {
        if (cell.isEmpty) {
            return;
        }
        const BaseMainController* piece = cell.BaseObj;
        if (piece == nullptr) {
            m_Problems.push_back("cell " + At(cell) + " is occupied by no piece");
            return;
        }
        if (!piece->GetGameObject().ActiveInHierarchy()) {
            m_Problems.push_back("cell " + At(cell) + " holds a piece that is back in its pool");
        }
        if (piece->CurrentGridController != &cell) {
            m_Problems.push_back("the piece on cell " + At(cell) + " stands on another cell");
        }
        // Height is left out, so a piece may stand above its cell. Each axis has its own
        // tolerance: 0.008 off on both x and z passes, 0.02 off on x alone is reported.
        const glm::vec3 a = piece->GetGameObject().transform.GetPosition();
        const glm::vec3 b = cell.GetGameObject().transform.GetPosition();
        if (std::abs(a.x - b.x) > kOnCellTolerance || std::abs(a.z - b.z) > kOnCellTolerance) {
            m_Problems.push_back("the piece on cell " + At(cell) + " stands off its cell");
        }
    }

    // Every active piece stands on a cell of this board that names it, one piece a cell.
    void CheckPieces() {
        std::map<const GridController*, int> perCell;
        for (BaseMainController* piece : m_World.FindObjectsOfType<BaseMainController>()) {
            const GridController* cell = piece->CurrentGridController;
            const std::string name = piece->GetGameObject().GetName();
            // The lookup compares addresses only. A cell outside m_Cells may belong to a board
            // that is gone, so the loop moves on before anything is read from it.
            if (cell == nullptr || m_Cells.count(cell) == 0) {
                m_Problems.push_back("piece " + name + " is active off this board");
                continue;
            }
            if (cell->isEmpty || cell->BaseObj != piece) {
                m_Problems.push_back("piece " + name + " is active on cell " + At(*cell) +
                                     ", which does not hold it");
            }
            // The count starts at 0 for a new cell, and testing for exactly 2 reports a crowded
            // cell once, even when three or more pieces name it.
            if (++perCell[cell] == 2) {
                m_Problems.push_back("two pieces share cell " + At(*cell));
            }
        }
    }

    // Out of the pools: only this board's cells and the pieces on them. Back in the pools:
    // nothing still moving, nothing still held.
    void CheckPooledCopies() {
        // Pieces get in here only through a cell that says it is occupied. A pooled piece left
        // active on a cell marked empty is therefore reported as out of its pool.
        std::set<const engine::GameObject*> onBoard;
        for (const GridController* cell : m_Cells) {
            onBoard.insert(&cell->GetGameObject());
            if (!cell->isEmpty && cell->BaseObj != nullptr) {
                onBoard.insert(&cell->BaseObj->GetGameObject());
            }
        }
        engine::TweenManager& tweens = m_World.GetTweens();
        ForEachObject(m_World, [&](engine::GameObject& object) {
            // The two pool tests read different flags: a copy whose own flag is on while the
            // hierarchy counts it as inactive passes both. Objects without PoolIdentify skip these
            // tests but still go through the two below.
            if (object.GetComponent<PoolIdentify>() != nullptr) {
                if (object.ActiveInHierarchy() && onBoard.count(&object) == 0) {
                    m_Problems.push_back(object.GetName() + " is still out of its pool");
                }
                if (!object.ActiveSelf() && tweens.IsTweening(&object)) {
                    m_Problems.push_back(object.GetName() + " is still tweening in its pool");
                }
            }
            // This test and the next ignore whether the object is active, so a flag left over on a
            // copy resting in its pool is found before that copy is used again.
            if (const auto* dragger = object.GetComponent<Morv_Dragger>();
                dragger != nullptr && dragger->dragging) {
                m_Problems.push_back(object.GetName() + " is still being dragged");
            }
            if (const auto* monster = object.GetComponent<BaseMonsterController>();
                monster != nullptr && !monster->CanDoEffect) {
                m_Problems.push_back(object.GetName() + " may not act in the first turn");
            }
        });
    }

    // The counter and its label are compared with the level data separately, so a well that holds
    // 20 but shows "19" gives one message, about the label. The label must match the plain number
    // exactly; a well without a label passes.
    void CheckWell(const CreatorWellController* well, const ::LevelData& data) {
        if (well == nullptr) {
            m_Problems.emplace_back("the board has no summoning well");
            return;
        }
        if (well->GetCurrentCreateNumber() != data.CreateNumber) {
            m_Problems.push_back("the well holds " +
                                 std::to_string(well->GetCurrentCreateNumber()) +
                                 " summons instead of " + std::to_string(data.CreateNumber));
        }
        if (well->txtCreateNumber != nullptr &&
            well->txtCreateNumber->GetText() != std::to_string(data.CreateNumber)) {
            m_Problems.push_back("the well shows \"" + well->txtCreateNumber->GetText() +
                                 "\" instead of " + std::to_string(data.CreateNumber));
        }
    }

    // Each goal counts what the board holds: cells of each type other than NORMAL and the holes
    // (NONE), targets of each type at level 1.
    void CheckGoals() {
        // Counts are keyed by kind, and one cell can add to two of them: once for its own type and
        // once for the target standing on it.
        std::map<GoalKind, int> onBoard;
        for (const GridController* cell : m_Cells) {
            if (cell->GridData.GridProperties &&
                cell->GridData.GridProperties->GRID_TYPE != ::GRID_TYPE::NORMAL &&
                cell->GridData.GridProperties->GRID_TYPE != ::GRID_TYPE::NONE) {
                ++onBoard[{::WIN_TARGET_TYPE::GRID,
                           static_cast<int>(cell->GridData.GridProperties->GRID_TYPE)}];
            }
            // MAIN_TYPE has to be tested before the cast, because static_cast does not check what
            // the object really is.
            const auto* target = !cell->isEmpty && cell->BaseObj != nullptr &&
                                         cell->BaseObj->MAIN_TYPE() == ::MAIN_TYPE::TARGET
                                     ? static_cast<const BaseTargetController*>(cell->BaseObj)
                                     : nullptr;
            if (target != nullptr && target->CurrentStat.Level == 1) {
                ++onBoard[{::WIN_TARGET_TYPE::TARGET,
                           static_cast<int>(target->CurrentStat.TARGET_TYPE)}];
            }
        }
        const UIManager* screens = UIManager::Existing();
        const UITargetWinZone* tracker = screens != nullptr && screens->pfb_GamePlay != nullptr
                                             ? screens->pfb_GamePlay->UITargetWinZone
                                             : nullptr;
        if (tracker == nullptr) {
            m_Problems.emplace_back("the gameplay screen has no goal tracker");
            return;
        }
        std::set<GoalKind> shown;
        for (const UIWinTargetItem* item : tracker->ListUIWinTargetItem) {
            const ::CollectItem& goal = item->CollectItem;
            // Built the same way as the keys of onBoard, or the lookup below would miss. The type
            // field that does not belong to the goal's kind is ignored.
            const GoalKind kind =
                goal.WIN_TARGET_TYPE == ::WIN_TARGET_TYPE::GRID
                    ? GoalKind{goal.WIN_TARGET_TYPE, static_cast<int>(goal.GRID_TYPE)}
                    : GoalKind{goal.WIN_TARGET_TYPE, static_cast<int>(goal.TARGET_TYPE)};
            const auto found = onBoard.find(kind);
            // A kind the board lacks expects 0, so a visible goal at 0 is accepted for it. A
            // hidden goal must be at 0 whatever the board holds; the loop after this one reports a
            // kind left without a visible goal.
            const int expected = found != onBoard.end() ? found->second : 0;
            if (item->GetGameObject().ActiveSelf()) {
                shown.insert(kind);
                if (goal.Number != expected) {
                    m_Problems.push_back("the " + KindName(kind) + " goal shows " +
                                         std::to_string(goal.Number) + ", the board holds " +
                                         std::to_string(expected));
                }
            } else if (goal.Number != 0) {
                m_Problems.push_back("the hidden " + KindName(kind) + " goal counts " +
                                     std::to_string(goal.Number));
            }
        }
        // The opposite direction: with 5 cells of a type on the board and its goal hidden at 0,
        // the loop above has nothing to say, and the gap is found here.
        for (const auto& [kind, count] : onBoard) {
            if (shown.count(kind) == 0) {
                m_Problems.push_back("the board holds " + std::to_string(count) + " " +
                                     KindName(kind) + " but no goal shows them");
            }
        }
    }

    // A good start is turn 1 with no turn open, and gameplay buttons that respond. A missing turn
    // counter, screen or canvas is passed over without a message.
    void CheckTurn(const TurnCounterController* turns) {
        if (turns != nullptr && (turns->IsTurnOpen() || turns->CurrentTurn != 1)) {
            m_Problems.emplace_back("the level starts inside a turn");
        }
        const UIManager* screens = UIManager::Existing();
        const pfb_GamePlay* gamePlay = screens != nullptr ? screens->pfb_GamePlay : nullptr;
        if (gamePlay != nullptr && gamePlay->CanvasComponent != nullptr &&
            !gamePlay->CanvasComponent->Interactable) {
            m_Problems.emplace_back("the gameplay screen's buttons are resting");
        }
    }

    engine::World& m_World;
    std::set<const GridController*> m_Cells;
    std::vector<std::string> m_Problems;
};

}  // namespace

std::vector<std::string> LevelInvariants::AfterStart(engine::World& world) {
    return Checker(world).Run();
}
