// A drop does what its preview showed: the slime merges with the equal slime the board marks,
// however many equal slimes the held one brushes on its way; and a slime is only ever put back on
// its own cell.

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "board/GridController.h"
#include "flow/GameManager.h"
#include "flow/ResultManager.h"
#include "pieces/BaseMonsterController.h"
#include "support/LevelPlayer.h"
#include "support/PlayedLevel.h"

namespace {

using playedlevel::Board;
using playedlevel::PlayedLevel;
using playedlevel::Player;

struct Cell {
    int X;
    int Z;
};

class DropPreviewTest : public testing::Test {
protected:
    DropPreviewTest() : m_Level({Board{7, 7, {}}}), m_Player(m_Level) {}

    [[nodiscard]] glm::vec2 Screen(Cell c) { return m_Player.ScreenOfCell(c.X, c.Z); }
    // `share` of the way from a to b on the screen.
    [[nodiscard]] glm::vec2 Towards(Cell a, Cell b, float share) {
        return Screen(a) + (Screen(b) - Screen(a)) * share;
    }
    [[nodiscard]] int LevelOn(Cell c) {
        const BaseMonsterController* monster = m_Level.MonsterAt(c.X, c.Z);
        return monster != nullptr ? monster->CurrentStat.Level : 0;
    }
    [[nodiscard]] bool MarkedForMerge(Cell c) {
        return m_Level.Cell(c.X, c.Z).canMergeObj->ActiveSelf();
    }
    [[nodiscard]] bool OnItsCell(Cell c) {
        const BaseMonsterController* monster = m_Level.MonsterAt(c.X, c.Z);
        if (monster == nullptr) {
            return false;
        }
        const glm::vec3 at = monster->GetGameObject().transform.GetPosition();
        const glm::vec3 home = m_Level.Cell(c.X, c.Z).GetGameObject().transform.GetPosition();
        return glm::length(at - home) < 0.01f;
    }

    PlayedLevel m_Level;
    Player m_Player;
};

TEST(DropOnATwinTest, MergesWithTheTwinThePreviewMarks) {
    const Cell dragged{4, 1};
    const Cell partner{4, 4};
    const Cell left{3, 4};
    const Cell right{5, 4};
    const Cell above{4, 5};
    struct Case {
        const char* Name;
        std::vector<Cell> Twins;   // equal slimes around the partner
        std::vector<Cell> Others;  // unequal slimes around it
        std::vector<Cell> Nudges;  // the finger leans 60 % towards each of these, then returns
        bool EndOnPartner;         // false: released leaning towards the last nudge
    };
    // One world at a time: each case plays its own level.
    const Case cases[] = {
        {"no twin beside the partner", {}, {}, {}, true},
        {"one twin brushed on the way", {right}, {}, {right}, true},
        {"two twins brushed on the way", {left, right}, {}, {right, left}, true},
        {"three twins, the last one brushed twice",
         {left, right, above},
         {},
         {above, left, above},
         true},
        {"an unequal slime brushed on the way", {}, {right}, {right}, true},
        {"released leaning towards a twin", {right}, {}, {right}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlayedLevel level({Board{7, 7, {}}});
        Player player(level);
        auto screen = [&](Cell cell) { return player.ScreenOfCell(cell.X, cell.Z); };
        player.Put(::MONSTER_TYPE::SLIME, 1, dragged.X, dragged.Z);
        player.Put(::MONSTER_TYPE::SLIME, 1, partner.X, partner.Z);
        for (const Cell& twin : c.Twins) {
            player.Put(::MONSTER_TYPE::SLIME, 1, twin.X, twin.Z);
        }
        for (const Cell& other : c.Others) {
            player.Put(::MONSTER_TYPE::SLIME_TYPE2, 1, other.X, other.Z);
        }
        std::vector<glm::vec2> path{screen(partner)};
        for (const Cell& nudge : c.Nudges) {
            path.push_back(screen(partner) + (screen(nudge) - screen(partner)) * 0.6f);
            if (c.EndOnPartner || &nudge != &c.Nudges.back()) {
                path.push_back(screen(partner));
            }
        }
        player.Hold(screen(dragged), path);

        std::vector<Cell> marked;
        std::vector<Cell> candidates = c.Twins;
        candidates.push_back(partner);
        for (const Cell& cell : candidates) {
            if (level.Cell(cell.X, cell.Z).canMergeObj->ActiveSelf()) {
                marked.push_back(cell);
            }
        }
        ASSERT_EQ(marked.size(), 1u) << "one slime is marked as the merge";
        const Cell expected = c.EndOnPartner ? partner : c.Nudges.back();
        EXPECT_EQ(marked[0].X, expected.X);
        EXPECT_EQ(marked[0].Z, expected.Z);

        player.Release();
        level.World().Advance(0.5f);
        const BaseMonsterController* merged = level.MonsterAt(marked[0].X, marked[0].Z);
        ASSERT_NE(merged, nullptr);
        EXPECT_EQ(merged->CurrentStat.Level, 2) << "the marked slime took the merge";
        EXPECT_EQ(level.MonsterAt(dragged.X, dragged.Z), nullptr) << "the dragged slime is gone";
        for (const Cell& cell : candidates) {
            if (cell.X != marked[0].X || cell.Z != marked[0].Z) {
                const BaseMonsterController* untouched = level.MonsterAt(cell.X, cell.Z);
                ASSERT_NE(untouched, nullptr);
                EXPECT_EQ(untouched->CurrentStat.Level, 1);
            }
        }
    }
}

TEST_F(DropPreviewTest, SlimePickedUpDuringItsEntranceIsDroppedBackOnItsCell) {
    m_Player.TapWell();  // one slime at once, the next every 0.1 s, each flying in for 0.7 s
    GridController* first = nullptr;
    for (GridController* cell : m_Level.Map().ListGridController) {
        if (!cell->isEmpty) {
            first = cell;
        }
    }
    ASSERT_NE(first, nullptr);
    const Cell home{first->GridData.GridPosition.PosX(), first->GridData.GridPosition.PosZ()};
    ASSERT_FALSE(OnItsCell(home)) << "still flying in";

    // Picked on its cell mid-flight, held past the end of the flight, dropped on nothing.
    const Cell away{home.X == 1 ? 3 : 1, home.Z};
    m_Player.Hold(Screen(home), {Towards(home, away, 0.5f)});
    m_Level.World().Advance(1.0f);
    m_Player.Release();
    m_Level.World().Advance(0.2f);
    EXPECT_TRUE(OnItsCell(home));
    EXPECT_EQ(LevelOn(home), 1);
}

TEST_F(DropPreviewTest, NoTouchMovesASlimeOnceTheLevelHasEnded) {
    const Cell a{2, 2};
    const Cell twin{4, 2};
    const Cell b{2, 5};
    const Cell bTwin{4, 5};
    for (const Cell& cell : {a, twin, b, bTwin}) {
        m_Player.Put(::MONSTER_TYPE::SLIME, 1, cell.X, cell.Z);
    }
    // Held over its twin when the level ends.
    m_Player.Hold(Screen(a), {Screen(twin)});
    ASSERT_TRUE(MarkedForMerge(twin));
    m_Level.Manager().ResultManager->SetWin();
    m_Level.World().Frame();
    EXPECT_TRUE(OnItsCell(a)) << "put back when the level ended";
    EXPECT_FALSE(MarkedForMerge(twin));
    m_Player.Release();

    // After the end: a drag onto a twin, a drag into nothing, a tap.
    m_Player.DragCell(b.X, b.Z, bTwin.X, bTwin.Z);
    m_Player.Hold(Screen(twin), {Towards(twin, Cell{6, 2}, 0.7f)});
    m_Player.Release();
    m_Player.Push(engine::PointerPhase::DOWN, Screen(b));
    m_Player.Push(engine::PointerPhase::UP, Screen(b));
    m_Level.World().Advance(0.5f);

    for (const Cell& cell : {a, twin, b, bTwin}) {
        EXPECT_TRUE(OnItsCell(cell)) << cell.X << ", " << cell.Z;
        EXPECT_EQ(LevelOn(cell), 1) << cell.X << ", " << cell.Z;
    }
}

}  // namespace
