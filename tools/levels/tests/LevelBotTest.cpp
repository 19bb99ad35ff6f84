#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "LevelBot.h"
#include "RunSeeds.h"
#include "flow/ScratchDirectory.h"
#include "support/LevelFiles.h"

namespace {

using playedlevel::Board;
using playedlevel::Record;

// A level of the test's own, alone in a data folder of its own, played by the bot.
class LevelBotTest : public testing::Test {
protected:
    BotRunOptions Level(const Board& board, int summons, BotPolicy policy, uint64_t seed) {
        const std::vector<Board> boards{board};
        playedlevel::WriteLevels(m_Data.Path(), boards, summons);
        BotRunOptions options;
        options.DataRoot = m_Data.Path();
        options.Level = 1;
        const RunSeeds seeds = SeedsForRun(seed, 1, 0);
        options.GameSeed = seeds.Game;
        options.BotSeed = seeds.Bot;
        options.Policy = policy;
        options.CapSeconds = 300.0;
        return options;
    }

    ScratchDirectory m_Data;
};

// A board one cell wide and two high: slimes on (1, 1) and (1, 2), the goal cell on (1, 1).
Board TwoCells(::GRID_TYPE goalCell) {
    return Board{1, 2, {Record{1, 1, goalCell}}};
}

std::string GoalsText(const std::vector<GoalCount>& goals) {
    std::string text;
    for (const GoalCount& goal : goals) {
        text += goal.Name + " " + std::to_string(goal.Number) + "; ";
    }
    return text;
}

// Levels whose end is known whatever the summons bring.
struct KnownEnd {
    const char* Name;
    Board Level;
    int Summons;
    BotPolicy Policy;
    RunOutcome Outcome;
    // Merges the bot made; any number when empty.
    std::optional<int> Turns;
    // Slimes the bot threw into the bin, at least.
    int LeastBins;
    std::vector<GoalCount> GoalsAtStart;
    std::vector<GoalCount> GoalsLeft;
};

std::ostream& operator<<(std::ostream& out, const KnownEnd& known) {
    return out << known.Name;
}

class KnownEndTest : public LevelBotTest, public testing::WithParamInterface<KnownEnd> {};

TEST_P(KnownEndTest, EndsAsTheRulesSay) {
    const KnownEnd& known = GetParam();
    // The slimes the well brings differ from seed to seed; the end must not.
    for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const BotRunResult result =
            PlayLevel(Level(known.Level, known.Summons, known.Policy, seed));
        EXPECT_EQ(result.Error, "");
        EXPECT_EQ(RunOutcomeName(result.Outcome), RunOutcomeName(known.Outcome));
        if (known.Turns) {
            EXPECT_EQ(result.Turns, *known.Turns);
        }
        EXPECT_GE(result.Bins, known.LeastBins);
        EXPECT_EQ(GoalsText(result.GoalsAtStart), GoalsText(known.GoalsAtStart));
        EXPECT_EQ(GoalsText(result.GoalsLeft), GoalsText(known.GoalsLeft));
    }
}

INSTANTIATE_TEST_SUITE_P(
    LevelBot, KnownEndTest,
    testing::Values(
        // The first merge lowers the DRY cell, either as the partner's cell or under the merged
        // slime's droplets, and the aiming bot always takes a merge that does: one turn wins. Two
        // slimes that differ fill the board: the bin makes room for the next summon.
        KnownEnd{"OneMergeWins",
                 TwoCells(::GRID_TYPE::DRY),
                 30,
                 BotPolicy::AIM,
                 RunOutcome::WON,
                 1,
                 0,
                 {{"DRY", 1}},
                 {{"DRY", 0}}},
        // One summon: one slime, nothing to merge it with, and a single deletion brings no summon
        // back.
        KnownEnd{"OneSummonCannotWinAiming",
                 TwoCells(::GRID_TYPE::DRY),
                 1,
                 BotPolicy::AIM,
                 RunOutcome::LOST,
                 0,
                 0,
                 {{"DRY", 1}},
                 {{"DRY", 1}}},
        KnownEnd{"OneSummonCannotWinAtRandom",
                 TwoCells(::GRID_TYPE::DRY),
                 1,
                 BotPolicy::RANDOM,
                 RunOutcome::LOST,
                 0,
                 0,
                 {{"DRY", 1}},
                 {{"DRY", 1}}},
        // A WET cell takes two lowerings (WET, then DRY). After the first merge the level-2 slime
        // and the next level-1 summon fill the board and can never merge: only the bin goes on.
        KnownEnd{"SecondMergeNeedsTheBin",
                 TwoCells(::GRID_TYPE::WET),
                 30,
                 BotPolicy::AIM,
                 RunOutcome::WON,
                 2,
                 1,
                 {{"WET", 1}},
                 {{"WET", 0}, {"DRY", 0}}}),
    [](const testing::TestParamInfo<KnownEnd>& param) { return std::string(param.param.Name); });

// A board with room for chains: goals of both kinds, targets and cells.
Board ChainBoard() {
    return Board{
        4,
        5,
        {Record{1, 1, ::GRID_TYPE::WET}, Record{2, 3, ::GRID_TYPE::NORMAL, ::TARGET_TYPE::ROCK, 2},
         Record{3, 5, ::GRID_TYPE::NORMAL, ::TARGET_TYPE::CARROT, 1},
         Record{4, 2, ::GRID_TYPE::DRY}}};
}

TEST_F(LevelBotTest, SameSeedPlaysAlikeFirstOrAfterOtherRuns) {
    for (const BotPolicy policy : {BotPolicy::AIM, BotPolicy::RANDOM}) {
        SCOPED_TRACE(std::string(BotPolicyName(policy)));
        const BotRunOptions first = Level(ChainBoard(), 12, policy, 7);
        const BotRunOptions other = Level(ChainBoard(), 12, policy, 8);
        const BotRunResult alone = PlayLevel(first);
        const BotRunResult between = PlayLevel(other);
        const BotRunResult again = PlayLevel(first);
        EXPECT_EQ(alone, again);
        EXPECT_GT(alone.Turns + alone.WellTaps, 0) << "the bot made no move";
        // Another seed is another game (the seeds reach the game at all).
        EXPECT_FALSE(between == alone);
    }
}

TEST_F(LevelBotTest, CapStopsARunThatGoesOn) {
    const BotRunOptions options = [&] {
        BotRunOptions capped = Level(ChainBoard(), 12, BotPolicy::AIM, 7);
        capped.CapSeconds = 2.0;
        return capped;
    }();
    const BotRunResult result = PlayLevel(options);
    EXPECT_EQ(RunOutcomeName(result.Outcome), "capped");
    EXPECT_GE(result.GameSeconds, 2.0);
    EXPECT_LT(result.GameSeconds, 3.0);
}

TEST_F(LevelBotTest, MissingLevelIsAnErrorNotAnotherLevel) {
    BotRunOptions options = Level(TwoCells(::GRID_TYPE::DRY), 5, BotPolicy::AIM, 1);
    options.Level = 7;
    const BotRunResult result = PlayLevel(options);
    EXPECT_EQ(RunOutcomeName(result.Outcome), "stuck");
    EXPECT_NE(result.Error.find("7.json"), std::string::npos) << result.Error;
}

}  // namespace
