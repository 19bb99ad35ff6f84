// The check of a clean level start on levels laid out as the stored ones are.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GameEnums.h"
#include "harness/LevelInvariants.h"
#include "support/PlayedLevel.h"

namespace {

using playedlevel::Board;
using playedlevel::PlayedLevel;

struct Case {
    const char* Name;
    Board Layout;
};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.Name;
}

class LevelInvariantsTest : public testing::TestWithParam<Case> {};

TEST_P(LevelInvariantsTest, AFreshStartHolds) {
    PlayedLevel level({GetParam().Layout});
    EXPECT_EQ(LevelInvariants::AfterStart(level.World().World()), std::vector<std::string>{});
}

// Holes (NONE cells) are no goal: the goals show none of them, and neither must the check ask
// for them.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LevelInvariantsTest,
    testing::Values(Case{"GoalCellsAndATarget",
                         Board{5,
                               5,
                               {{2, 2, ::GRID_TYPE::WET},
                                {3, 3, ::GRID_TYPE::DRY},
                                {4, 4, ::GRID_TYPE::NORMAL, ::TARGET_TYPE::ROCK, 1}}}},
                    Case{"HolesBesideAGoal", Board{5,
                                                   5,
                                                   {{1, 1, ::GRID_TYPE::NONE},
                                                    {5, 5, ::GRID_TYPE::NONE},
                                                    {3, 3, ::GRID_TYPE::POISONED}}}}),
    CaseName);

}  // namespace
