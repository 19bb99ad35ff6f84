#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Camera.h"
#include "flow/GameManager.h"
#include "meta/pfb_Home.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/BaseTargetController.h"
#include "pieces/BinController.h"
#include "pieces/CreatorWellController.h"
#include "pieces/Morv_Dragger.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

namespace {

// A simple player: merges the equal pair whose droplets hit most goals, taps the well when no
// merge hits one, merges any pair when the well is dry or the board full, and throws a slime away
// when nothing else is left; touching only through the pointer queue. Plays until the level is
// won, or until it has no move left.
class Player {
public:
    Player(int level, uint64_t seed) : m_World(WithSeed(seed)) {
        m_World.Frame();
        m_World.StartLevel(level);
        m_World.Advance(0.5f);
    }

    // The goal tracker declared the win and the level ended.
    [[nodiscard]] bool Won() {
        return Manager().GetGAME_STATE() == GAME_STATE::END &&
               m_World.Log().Count(engine::LogLevel::ERROR, "Win") == 1;
    }
    [[nodiscard]] bool ConfettiShown() {
        return Map().FXConfetti != nullptr && Map().FXConfetti->ActiveInHierarchy();
    }
    // Touches every monster on the board; true when one of them started following the pointer.
    [[nodiscard]] bool AnyMonsterPickedUp() {
        for (GridController* cell : Map().ListGridController) {
            auto* monster =
                cell->isEmpty ? nullptr : dynamic_cast<BaseMonsterController*>(cell->BaseObj);
            if (monster == nullptr || monster->Morv_Dragger == nullptr) {
                continue;
            }
            const glm::vec2 at = ScreenOf(cell->GetGameObject().transform.GetPosition());
            m_World.World().GetInput().Push({engine::PointerPhase::DOWN, at, 0});
            m_World.Frame();
            const bool picked = monster->Morv_Dragger->dragging;
            m_World.World().GetInput().Push({engine::PointerPhase::UP, at, 0});
            m_World.Frame();
            if (picked) {
                return true;
            }
        }
        return false;
    }

    // Goal units left on the board: lowering steps of goal cells and levels of enemy targets,
    // plus one per ally target still growing.
    [[nodiscard]] int GoalsLeft() {
        int left = 0;
        for (const GridController* cell : Map().ListGridController) {
            if (cell->GridData.GridProperties &&
                cell->GridData.GridProperties->GRID_TYPE != GRID_TYPE::NORMAL) {
                left += cell->GridData.GridProperties->Hp;
            }
            if (!cell->isEmpty && cell->BaseObj != nullptr) {
                if (const auto* target = dynamic_cast<const BaseTargetController*>(cell->BaseObj)) {
                    (void)target;
                    ++left;
                }
            }
        }
        return left;
    }

    // Where goal units are left, for a failure message.
    [[nodiscard]] std::string GoalCells() {
        std::string text;
        for (const GridController* cell : Map().ListGridController) {
            const bool target = !cell->isEmpty &&
                                dynamic_cast<const BaseTargetController*>(cell->BaseObj) != nullptr;
            const bool dirty = cell->GridData.GridProperties &&
                               cell->GridData.GridProperties->GRID_TYPE != GRID_TYPE::NORMAL;
            if (target || dirty) {
                text += " (" + std::to_string(cell->GridData.GridPosition.PosX()) + "," +
                        std::to_string(cell->GridData.GridPosition.PosZ()) +
                        (target ? " target" : "") + (dirty ? " cell" : "") + ")";
            }
        }
        return text;
    }

    // One move; false when there is none.
    bool Move() {
        const auto pair = EqualPair();
        if (pair && pair->Value > 0) {
            Merge(*pair);
            return true;
        }
        CreatorWellController* well = Map().CreatorWellController;
        if (well != nullptr && well->GetCurrentCreateNumber() > 0 && !Map().IsFullGrid()) {
            Tap(ScreenOf(well->GetGameObject().transform.GetPosition()));
            m_World.Advance(8.0f);  // the well fills the board
            return true;
        }
        if (pair) {
            Merge(*pair);
            return true;
        }
        // Stuck with unmatched slimes: throw one away (every third gives a summon back).
        if (Map().BinController != nullptr && m_Thrown < kMaxThrown) {
            for (GridController* cell : Map().ListGridController) {
                if (!cell->isEmpty &&
                    dynamic_cast<BaseMonsterController*>(cell->BaseObj) != nullptr) {
                    DragTo(*cell, Map().BinController->GetGameObject().transform.GetPosition());
                    m_World.Advance(0.5f);
                    ++m_Thrown;
                    return true;
                }
            }
        }
        return false;
    }

private:
    struct Pair {
        GridController* From = nullptr;
        GridController* Onto = nullptr;
        // Goal units the merged slime's droplets would hit.
        int Value = 0;
    };

    static TestWorld::Options WithSeed(uint64_t seed) {
        TestWorld::Options options;
        options.Seed = seed;
        return options;
    }

    void Merge(const Pair& pair) {
        Drag(*pair.From, *pair.Onto);
        m_World.Advance(2.5f);  // the turn plays out
    }

    GameManager& Manager() { return *m_World.LevelManager(); }
    MapManager& Map() { return *Manager().MapManager; }

    // Goal units a droplet on this cell would work on.
    static int GoalValue(const GridController& cell) {
        int value = 0;
        if (cell.GridData.GridProperties &&
            cell.GridData.GridProperties->GRID_TYPE != GRID_TYPE::NORMAL) {
            value += 1;
        }
        if (!cell.isEmpty && dynamic_cast<const BaseTargetController*>(cell.BaseObj) != nullptr) {
            value += 2;
        }
        return value;
    }

    // The equal pair whose merge would hit the most goals (the player looks at the preview).
    std::optional<Pair> EqualPair() {
        std::optional<Pair> best;
        auto& cells = Map().ListGridController;
        for (GridController* a : cells) {
            auto* ma = a->isEmpty ? nullptr : dynamic_cast<BaseMonsterController*>(a->BaseObj);
            if (ma == nullptr) {
                continue;
            }
            for (GridController* b : cells) {
                auto* mb = b == a || b->isEmpty ? nullptr
                                                : dynamic_cast<BaseMonsterController*>(b->BaseObj);
                if (mb == nullptr || mb->CurrentStat.MONSTER_TYPE != ma->CurrentStat.MONSTER_TYPE ||
                    mb->CurrentStat.Level != ma->CurrentStat.Level) {
                    continue;
                }
                int value = 0;
                for (const GridController* hit : mb->GetListToDoEffectForNextLevel()) {
                    value += hit != nullptr ? GoalValue(*hit) : 0;
                }
                if (!best || value > best->Value) {
                    best = Pair{a, b, value};
                }
            }
        }
        return best;
    }

    glm::vec2 ScreenOf(const glm::vec3& p) { return m_World.ScreenOf(p); }

    void Tap(glm::vec2 at) {
        m_World.World().GetInput().Push({engine::PointerPhase::DOWN, at, 0});
        m_World.Frame();
        m_World.World().GetInput().Push({engine::PointerPhase::UP, at, 0});
        m_World.Frame();
    }

    void Drag(GridController& from, GridController& to) {
        DragTo(from, to.GetGameObject().transform.GetPosition());
    }

    void DragTo(GridController& from, const glm::vec3& place) {
        const glm::vec2 a = ScreenOf(from.GetGameObject().transform.GetPosition());
        const glm::vec2 b = ScreenOf(place);
        m_World.World().GetInput().Push({engine::PointerPhase::DOWN, a, 0});
        m_World.Frame();
        for (int step = 1; step <= 6; ++step) {
            m_World.World().GetInput().Push(
                {engine::PointerPhase::MOVE, a + (b - a) * (static_cast<float>(step) / 6.0f), 0});
            m_World.Frame();
            m_World.Frame();
        }
        m_World.World().GetInput().Push({engine::PointerPhase::UP, b, 0});
        m_World.Frame();
    }

    static constexpr int kMaxThrown = 60;
    int m_Thrown = 0;
    TestWorld m_World;
};

// The first shipped levels, all easy, can be cleared with their summons by a player who merges
// where the preview shows the most goals. Easy means the level bot wins nine plays in ten, so a
// play may be lost: the player has a few, each with its own seed, and must win one of them.
class PlaythroughTest : public ::testing::TestWithParam<int> {};

TEST_P(PlaythroughTest, APlayerWhoAimsAtTheGoalsWinsTheLevel) {
    constexpr uint64_t kPlays = 3;
    std::string losses;
    for (uint64_t seed = 1; seed <= kPlays; ++seed) {
        Player player(GetParam(), seed);
        const int start = player.GoalsLeft();
        ASSERT_GT(start, 0);
        int moves = 0;
        while (!player.Won() && moves < 300 && player.Move()) {
            ++moves;
        }
        if (!player.Won()) {
            losses += "\nseed " + std::to_string(seed) + ": stuck after " + std::to_string(moves) +
                      " moves with " + std::to_string(start) +
                      " goal units at the start; left:" + player.GoalCells();
            continue;
        }
        EXPECT_TRUE(player.ConfettiShown());
        // The board has stopped: no slime can be picked up any more.
        EXPECT_FALSE(player.AnyMonsterPickedUp());
        return;
    }
    FAIL() << "lost every play:" << losses;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, PlaythroughTest, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param);
                         });

}  // namespace
