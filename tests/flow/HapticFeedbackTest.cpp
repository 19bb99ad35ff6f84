#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/IHaptics.h"
#include "engine/ui/Button.h"
#include "flow/Facade.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "flow/HapticFeedback.h"
#include "flow/PlayerData.h"
#include "flow/ResultManager.h"
#include "support/LevelPlayer.h"
#include "support/PlayedLevel.h"
#include "ui/PopupAskHome.h"
#include "ui/pfb_GamePlay.h"

namespace {

using playedlevel::Board;
using playedlevel::PlayedLevel;
using playedlevel::Player;

// Every length the motor was asked for, in order.
class LengthsHaptics final : public engine::IHaptics {
public:
    explicit LengthsHaptics(std::vector<int32_t>& lengths) : m_Lengths(lengths) {}
    void Vibrate(int32_t milliseconds) override { m_Lengths.push_back(milliseconds); }

private:
    std::vector<int32_t>& m_Lengths;
};

constexpr int32_t kMerge = HapticFeedback::MillisecondsOf(HapticPulse::MERGE);
constexpr int32_t kExplosion = HapticFeedback::MillisecondsOf(HapticPulse::EXPLOSION);
constexpr int32_t kWin = HapticFeedback::MillisecondsOf(HapticPulse::WIN);

enum class Play {
    MERGE,           // two level-1 twins merged; the goal stays out of their reach
    EXPLOSION,       // two top-level twins merged: the board explodes, its droplets clean the goal
    MERGE_WINS,      // the merged slime's droplet cleans the last goal
    SURRENDER,       // the level given up through the flag's question
    TWO_MERGES_WIN,  // a merge, then a second whose droplet cleans the last goal
};

struct Case {
    const char* Name;
    Play What;
    int VibrateState;
    std::vector<int32_t> Expected;
    bool Ends;  // the play ends the level (won or lost)
};

// The board: 5 x 5 with one goal, a dry cell, that the level-2 slime merged on (2, 1) cleans and
// the one merged on (4, 5) does not reach.
Board DryBoard() {
    return Board{5, 5, {{2, 3, GRID_TYPE::DRY}}};
}

void PlayOut(PlayedLevel& level, Play what) {
    Player player(level);
    switch (what) {
        case Play::MERGE:
            player.Put(MONSTER_TYPE::SLIME, 1, 4, 5);
            player.Put(MONSTER_TYPE::SLIME, 1, 2, 5);
            player.DragCell(2, 5, 4, 5);
            break;
        case Play::EXPLOSION:
            player.Put(MONSTER_TYPE::SLIME, 5, 4, 5);
            player.Put(MONSTER_TYPE::SLIME, 5, 2, 5);
            player.DragCell(2, 5, 4, 5);
            break;
        case Play::MERGE_WINS:
            player.Put(MONSTER_TYPE::SLIME, 1, 2, 1);
            player.Put(MONSTER_TYPE::SLIME, 1, 4, 1);
            player.DragCell(4, 1, 2, 1);
            break;
        case Play::SURRENDER:
            level.World().Tap(*Player::Screens().pfb_GamePlay->btnSurrender);
            level.World().Tap(*Player::Screens().pfb_GamePlay->PopupAskHome->btnYes);
            break;
        case Play::TWO_MERGES_WIN:
            PlayOut(level, Play::MERGE);
            level.World().Advance(2.0f);  // the turn ends and the bar works again
            PlayOut(level, Play::MERGE_WINS);
            break;
    }
    level.World().Advance(2.0f);
}

TEST(HapticFeedbackTest, MergesBuzzShortlyTheExplosionAndTheWinLongerAndNothingWhenSwitchedOff) {
    const Case cases[] = {
        {"a merge", Play::MERGE, 1, {kMerge}, false},
        // The explosion is felt as itself, not as a merge as well.
        {"the board's explosion, which wins", Play::EXPLOSION, 1, {kExplosion, kWin}, true},
        {"a merge that wins", Play::MERGE_WINS, 1, {kMerge, kWin}, true},
        {"two merges, the second wins", Play::TWO_MERGES_WIN, 1, {kMerge, kMerge, kWin}, true},
        {"a loss", Play::SURRENDER, 1, {}, true},
        {"a merge, switched off", Play::MERGE, 0, {}, false},
        {"the explosion, switched off", Play::EXPLOSION, 0, {}, true},
        {"a win, switched off", Play::TWO_MERGES_WIN, 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlayedLevel level({DryBoard()});
        std::vector<int32_t> lengths;
        level.World().World().SetHaptics(std::make_unique<LengthsHaptics>(lengths));
        level.World().Root()->PlayerData->SetVibrateState(c.VibrateState);

        PlayOut(level, c.What);

        EXPECT_EQ(lengths, c.Expected);
        EXPECT_EQ(level.Manager().GetGAME_STATE() == ::GAME_STATE::END, c.Ends)
            << "the play went as the case says";
    }
}

}  // namespace
