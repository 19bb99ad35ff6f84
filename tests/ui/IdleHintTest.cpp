// The hint after idling in a level: which pair it picks, when it shows and when it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Facade.h"
#include "flow/PlayerData.h"
#include "flow/TurnCounterController.h"
#include "pieces/CreatorWellController.h"
#include "support/PlayedLevel.h"
#include "ui/IdleHint.h"

namespace {

using playedlevel::Board;
using playedlevel::PlayedLevel;
using playedlevel::Record;

struct Slime {
    ::MONSTER_TYPE Type = ::MONSTER_TYPE::SLIME;
    int Level = 1;
    int X = 1;
    int Z = 1;
};

using Cells = std::pair<glm::ivec2, glm::ivec2>;

// A level of the test's own with its slimes put straight on their cells (no frame passes, so the
// wait for the hint starts with the whole board in place).
class HintedLevel {
public:
    explicit HintedLevel(const Board& board, const std::vector<Slime>& slimes = {})
        : m_Level({board}) {
        for (const Slime& slime : slimes) {
            Put(slime);
        }
    }

    [[nodiscard]] PlayedLevel& Level() { return m_Level; }
    [[nodiscard]] TestWorld& World() { return m_Level.World(); }
    [[nodiscard]] IdleHint& Hint() {
        engine::GameObject* object = World().World().Find("IdleHint");
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<IdleHint>();
    }
    [[nodiscard]] PlayerData& Profile() { return *World().Root()->PlayerData; }

    BaseMonsterController* Put(const Slime& slime) {
        BaseMonsterController* monster = m_Level.Manager().SpawnerManager->CreateANewMonster(
            slime.Type, slime.Level, GridPosition(slime.X, slime.Z));
        EXPECT_NE(monster, nullptr);
        return monster;
    }

    // The cells of the hinted pair, in board order; empty while no hint shows.
    [[nodiscard]] std::optional<Cells> Hinted() {
        IdleHint& hint = Hint();
        if (!hint.IsShowing() || hint.HintedFirst() == nullptr || hint.HintedSecond() == nullptr) {
            return std::nullopt;
        }
        return Cells{CellOf(*hint.HintedFirst()), CellOf(*hint.HintedSecond())};
    }

    // A finger down on `at` in one frame, up in the next.
    void Touch(glm::vec2 at) {
        World().World().GetInput().Push({engine::PointerPhase::DOWN, at, 0});
        World().Frame();
        World().World().GetInput().Push({engine::PointerPhase::UP, at, 0});
        World().Frame();
    }
    [[nodiscard]] glm::vec2 ScreenOfCell(int x, int z) {
        return World().ScreenOf(m_Level.Cell(x, z).GetGameObject().transform.GetPosition());
    }

    static glm::ivec2 CellOf(const BaseMonsterController& slime) {
        const GridPosition& at = slime.CurrentGridController->GridData.GridPosition;
        return {at.PosX(), at.PosZ()};
    }

private:
    PlayedLevel m_Level;
};

// Advances just short of the wait, checks nothing shows, then just past it.
void WaitOutTheIdle(HintedLevel& level) {
    level.World().Advance(IdleHint::IdleSeconds - 0.5f);
    EXPECT_EQ(level.Hinted(), std::nullopt) << "before the wait is over";
    level.World().Advance(1.0f);
}

// A 6 x 6 board whose pairs hit the goals by different amounts. The slimes' patterns from their
// cell: SLIME (0, +1) (0, +2) (-1, +1) (+1, +1); SLIME_TYPE2 the same towards -z; SLIME_TYPE4
// the four diagonals. WET has 2 hit points, DRY 1, POISONED 3.
Board GoalBoard() {
    return Board{6,
                 6,
                 {
                     Record{2, 3, ::GRID_TYPE::POISONED},
                     Record{4, 2, ::GRID_TYPE::POISONED},
                     Record{5, 4, ::GRID_TYPE::DRY},
                     Record{5, 3, ::GRID_TYPE::WET},
                     Record{3, 5, ::GRID_TYPE::WET},
                     Record{3, 3, ::GRID_TYPE::DRY},
                 }};
}

TEST(IdleHintTest, PicksTheEqualPairWhoseMergeTakesMostOffTheGoals) {
    struct Case {
        const char* Name;
        Board Layout;
        std::vector<Slime> Slimes;
        std::optional<Cells> Expected;
    } cases[] = {
        {"the pair of more goal units beats a pair of fewer, a lone slime and unequal levels",
         GoalBoard(),
         {
             // One unit: the merged slime on (2, 1) hits POISONED (2, 3) once.
             {::MONSTER_TYPE::SLIME, 1, 2, 1},
             {::MONSTER_TYPE::SLIME, 1, 6, 6},
             // Two units, merged onto (5, 5): DRY (5, 4) and WET (5, 3).
             {::MONSTER_TYPE::SLIME_TYPE2, 1, 5, 5},
             {::MONSTER_TYPE::SLIME_TYPE2, 1, 1, 6},
             // Three units but no partner: WET (3, 5), DRY (3, 3), WET (5, 3).
             {::MONSTER_TYPE::SLIME_TYPE4, 1, 4, 4},
             // Its next level hits POISONED (4, 2) twice, but it is level 2: no pair with the
             // level-1 SLIMEs.
             {::MONSTER_TYPE::SLIME, 2, 4, 1},
         },
         Cells{{1, 6}, {5, 5}}},
        {"a target of an open goal counts",
         Board{6, 6, {Record{5, 3, ::GRID_TYPE::NORMAL, ::TARGET_TYPE::ROCK, 1}}},
         {
             // Merged onto (5, 2), the slime's droplet above it hits the rock.
             {::MONSTER_TYPE::SLIME_TYPE3, 1, 5, 2},
             {::MONSTER_TYPE::SLIME_TYPE3, 1, 1, 5},
             {::MONSTER_TYPE::SLIME_TYPE3, 1, 6, 1},
         },
         // Two pairs take the rock's unit alike: the one first in board order.
         Cells{{1, 5}, {5, 2}}},
        {"no pair hits a goal: no hint, though a lone slime would",
         Board{6, 6, {Record{3, 3, ::GRID_TYPE::WET}}},
         {
             {::MONSTER_TYPE::SLIME, 1, 1, 5},
             {::MONSTER_TYPE::SLIME, 1, 5, 5},
             {::MONSTER_TYPE::SLIME_TYPE3, 1, 3, 4},
         },
         std::nullopt},
        {"a top-level pair waits while a lower pair hits a goal",
         Board{6, 6, {Record{3, 3, ::GRID_TYPE::WET}}},
         {
             {::MONSTER_TYPE::SLIME, 5, 1, 1},
             {::MONSTER_TYPE::SLIME, 5, 6, 1},
             {::MONSTER_TYPE::SLIME, 1, 3, 1},  // WET (3, 3)
             {::MONSTER_TYPE::SLIME, 1, 6, 6},
         },
         Cells{{3, 1}, {6, 6}}},
        {"a top-level pair when nothing else hits a goal",
         Board{6, 6, {Record{3, 3, ::GRID_TYPE::WET}}},
         {
             {::MONSTER_TYPE::SLIME, 5, 1, 1},
             {::MONSTER_TYPE::SLIME, 5, 6, 1},
             {::MONSTER_TYPE::SLIME, 1, 1, 6},
             {::MONSTER_TYPE::SLIME, 1, 6, 6},
         },
         Cells{{1, 1}, {6, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HintedLevel level(c.Layout, c.Slimes);
        WaitOutTheIdle(level);
        EXPECT_EQ(level.Hinted(), c.Expected);
        // Nothing else comes later on an unchanged board.
        level.World().Advance(3.0f);
        EXPECT_EQ(level.Hinted(), c.Expected);
    }
}

// Two SLIMEs whose merge onto (2, 1) cleans WET (2, 3).
const std::vector<Slime> kHintedPair{{::MONSTER_TYPE::SLIME, 1, 2, 1},
                                     {::MONSTER_TYPE::SLIME, 1, 5, 5}};
const Cells kHintedCells{{2, 1}, {5, 5}};

Board OneGoalBoard() {
    return Board{6, 6, {Record{2, 3, ::GRID_TYPE::WET}}};
}

TEST(IdleHintTest, StaysAwayWhileATurnPlaysOutAndComesBackFiveSecondsAfterIt) {
    HintedLevel level(OneGoalBoard(), kHintedPair);
    WaitOutTheIdle(level);
    ASSERT_EQ(level.Hinted(), kHintedCells);

    // A turn kept going by one effect a second, as a long chain does.
    TurnCounterController& turns = *level.Level().Manager().TurnCounterController;
    EventHandler::ExecuteEvent(EventID::m_start_turn);
    EXPECT_EQ(level.Hinted(), std::nullopt);
    for (int effect = 0; effect < 8; ++effect) {
        EventHandler::ExecuteEvent(EventID::m_do_effect);
        level.World().Advance(1.0f);
        ASSERT_TRUE(turns.IsTurnOpen());
        EXPECT_EQ(level.Hinted(), std::nullopt) << "during the turn, second " << effect + 1;
    }
    while (turns.IsTurnOpen()) {
        level.World().Frame();
    }
    WaitOutTheIdle(level);
    EXPECT_EQ(level.Hinted(), kHintedCells);
}

TEST(IdleHintTest, AnyTouchStopsItAtOnceAndItComesBackFiveSecondsLater) {
    struct Case {
        const char* Name;
        // Where the finger goes down, in screen pixels.
        glm::vec2 (*Where)(HintedLevel&);
        // Down and up within one frame (a quick tap), or up a frame later.
        bool UpInTheSameFrame;
    } cases[] = {
        {"on a hinted slime", [](HintedLevel& level) { return level.ScreenOfCell(2, 1); }, false},
        {"on an empty cell", [](HintedLevel& level) { return level.ScreenOfCell(4, 4); }, false},
        {"a quick tap on an empty cell",
         [](HintedLevel& level) { return level.ScreenOfCell(4, 4); }, true},
        {"on the level label",
         [](HintedLevel& level) {
             engine::ui::LayoutGroup::ApplyAll(level.World().World());
             return engine::ui::RectTransform::PlacementOf(
                        UIManager::Existing()->pfb_GamePlay->txtLevel->GetGameObject())
                 .Screen.Center();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HintedLevel level(OneGoalBoard(), kHintedPair);
        WaitOutTheIdle(level);
        ASSERT_EQ(level.Hinted(), kHintedCells);
        level.World().Advance(0.3f);  // part way into a pulse
        BaseMonsterController* first = level.Hint().HintedFirst();
        BaseMonsterController* second = level.Hint().HintedSecond();

        engine::InputQueue& input = level.World().World().GetInput();
        input.Push({engine::PointerPhase::DOWN, c.Where(level), 0});
        if (c.UpInTheSameFrame) {
            input.Push({engine::PointerPhase::UP, c.Where(level), 0});
        }
        level.World().Frame();
        EXPECT_EQ(level.Hinted(), std::nullopt);
        // Back to their size before the touch is handed out: a slime picked up is not swollen.
        EXPECT_EQ(first->GetGameObject().transform.LocalScale, glm::vec3(2.0f));
        EXPECT_EQ(second->GetGameObject().transform.LocalScale, glm::vec3(2.0f));
        for (engine::GameObject* glow : level.Hint().Glows) {
            EXPECT_FALSE(glow->ActiveSelf());
        }
        if (!c.UpInTheSameFrame) {
            input.Push({engine::PointerPhase::UP, c.Where(level), 0});
            level.World().Frame();
        }

        WaitOutTheIdle(level);
        EXPECT_EQ(level.Hinted(), kHintedCells);
    }
}

TEST(IdleHintTest, NoHintWhileAFingerRestsOnTheScreen) {
    HintedLevel level(OneGoalBoard(), kHintedPair);
    const glm::vec2 at = level.ScreenOfCell(4, 4);
    level.World().World().GetInput().Push({engine::PointerPhase::DOWN, at, 0});
    level.World().Advance(IdleHint::IdleSeconds + 2.0f);
    EXPECT_EQ(level.Hinted(), std::nullopt);

    level.World().World().GetInput().Push({engine::PointerPhase::UP, at, 0});
    level.World().Frame();
    WaitOutTheIdle(level);
    EXPECT_EQ(level.Hinted(), kHintedCells);
}

TEST(IdleHintTest, SwitchedOffNothingShowsUntilSwitchedOnAgain) {
    HintedLevel level(OneGoalBoard(), kHintedPair);
    level.Profile().SetHintState(0);
    level.World().Advance(IdleHint::IdleSeconds * 3.0f);
    EXPECT_EQ(level.Hinted(), std::nullopt);
    for (engine::GameObject* glow : level.Hint().Glows) {
        EXPECT_FALSE(glow->ActiveSelf());
    }
    EXPECT_EQ(level.Level().MonsterAt(2, 1)->GetGameObject().transform.LocalScale, glm::vec3(2.0f));

    level.Profile().SetHintState(1);
    WaitOutTheIdle(level);
    EXPECT_EQ(level.Hinted(), kHintedCells);
}

TEST(IdleHintTest, PulsesWithFullMotionAndStandsStillWithReducedMotion) {
    struct Case {
        const char* Name;
        int32_t ReducedMotion;
        bool Moves;
    } cases[] = {
        {"full motion", 0, true},
        {"reduced motion", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HintedLevel level(OneGoalBoard(), kHintedPair);
        level.Profile().SetReducedMotionState(c.ReducedMotion);
        WaitOutTheIdle(level);
        ASSERT_EQ(level.Hinted(), kHintedCells);

        // The glows lie on the two hinted cells either way.
        IdleHint& hint = level.Hint();
        for (std::size_t i = 0; i < hint.Glows.size(); ++i) {
            const glm::ivec2 cell = i == 0 ? kHintedCells.first : kHintedCells.second;
            const glm::vec3 under =
                level.Level().Cell(cell.x, cell.y).GetGameObject().transform.GetPosition();
            const glm::vec3 glow = hint.Glows[i]->transform.GetPosition();
            EXPECT_TRUE(hint.Glows[i]->ActiveInHierarchy());
            EXPECT_FLOAT_EQ(glow.x, under.x);
            EXPECT_FLOAT_EQ(glow.z, under.z);
        }
        // Over two whole pulses: the size the slime swells to and shrinks back from.
        const engine::Transform& slime = hint.HintedFirst()->GetGameObject().transform;
        float smallest = slime.LocalScale.x;
        float largest = slime.LocalScale.x;
        for (int frame = 0; frame < static_cast<int>(4.0f * IdleHint::PulseSeconds * 60.0f);
             ++frame) {
            level.World().Frame();
            smallest = std::min(smallest, slime.LocalScale.x);
            largest = std::max(largest, slime.LocalScale.x);
        }
        if (c.Moves) {
            EXPECT_GT(largest, 2.0f * (1.0f + (IdleHint::PulseScale - 1.0f) * 0.9f));
            EXPECT_NEAR(smallest, 2.0f, 0.01f);
        } else {
            EXPECT_EQ(smallest, 2.0f);
            EXPECT_EQ(largest, 2.0f);
        }
    }
}

// What the board holds, cell by cell: kind and level of each slime (0 for none).
std::vector<int> BoardContents(PlayedLevel& level, int side) {
    std::vector<int> contents;
    for (int x = 1; x <= side; ++x) {
        for (int z = 1; z <= side; ++z) {
            const BaseMonsterController* slime = level.MonsterAt(x, z);
            contents.push_back(slime == nullptr
                                   ? 0
                                   : static_cast<int>(slime->CurrentStat.MONSTER_TYPE) * 10 +
                                         slime->CurrentStat.Level);
        }
    }
    return contents;
}

TEST(IdleHintTest, ShowingAHintChangesNothingTheWellDrawsNext) {
    std::vector<int> boards[2];
    for (int hints = 0; hints < 2; ++hints) {
        SCOPED_TRACE(hints == 1 ? "hints on" : "hints off");
        HintedLevel level(OneGoalBoard(), kHintedPair);
        level.Profile().SetHintState(hints);
        level.World().Advance(IdleHint::IdleSeconds + 2.0f);
        EXPECT_EQ(level.Hinted().has_value(), hints == 1);

        level.Touch(level.World().ScreenOf(
            level.Level().Map().CreatorWellController->GetGameObject().transform.GetPosition()));
        level.World().Advance(5.0f);
        boards[hints] = BoardContents(level.Level(), 6);
    }
    EXPECT_EQ(boards[0], boards[1]);
    const auto slimes =
        std::count_if(boards[0].begin(), boards[0].end(), [](int cell) { return cell != 0; });
    EXPECT_GT(slimes, static_cast<std::ptrdiff_t>(kHintedPair.size())) << "the well summoned";
}

}  // namespace
