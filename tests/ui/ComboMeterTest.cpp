/*
 * Tests the combo meter from outside: effect events go out, and the count, lit marks, sounds and
 * slimes on the board are read back. An effect counts only once the window of the one before has
 * run out, unless a new turn or level has reset the meter. Four steps light one mark each; the
 * fifth empties the meter and summons a special slime if the board has room. Every case builds a
 * fresh level, so no count carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "support/PlayedLevel.h"
#include "ui/UIComboItem.h"
#include "ui/UIComboZone.h"

namespace {

using playedlevel::Board;
using playedlevel::PlayedLevel;

// Longer than the combo window (six waits of 0.1 s) in whole frames.
constexpr float kPastTheWindow = 0.7f;

// Listeners run before this returns, so the tests read the meter right after it without stepping a
// frame.
void Effect() {
    EventHandler::ExecuteEvent(EventID::m_do_effect);
}

// Which marks are lit, by id.
std::vector<int> LitMarks(PlayedLevel& level) {
    // Ids come in the order of the meter's list, unsorted, so comparing with {1, 2, 3} checks that
    // order too.
    std::vector<int> lit;
    for (const UIComboItem* mark : level.Meter().ListUIComboItem) {
        if (mark->imgActive->ActiveSelf()) {
            lit.push_back(mark->id);
        }
    }
    return lit;
}

// Covers everything played since the level was built, so a later call shows whether a step added a
// sound.
std::vector<std::string> ComboSounds(PlayedLevel& level) {
    std::vector<std::string> combos;
    for (const std::string& name : level.Sounds()) {
        if (name.starts_with("COMBO_")) {
            combos.push_back(name);
        }
    }
    return combos;
}

// Special slimes on the board.
std::vector<BaseMonsterController*> SpecialSlimes(PlayedLevel& level) {
    // Goes by what the cells hold, so a slime is found even while its entrance is still running.
    std::vector<BaseMonsterController*> found;
    for (GridController* cell : level.Map().ListGridController) {
        auto* monster =
            cell->isEmpty ? nullptr : dynamic_cast<BaseMonsterController*>(cell->BaseObj);
        if (monster != nullptr && monster->CurrentStat.MONSTER_TYPE == MONSTER_TYPE::SLIME_TYPE5) {
            found.push_back(monster);
        }
    }
    return found;
}

TEST(ComboMeterTest, FiveSpacedEffectsLightFourMarksThenSummonTheSpecialSlime) {
    PlayedLevel level({Board{3, 3, {}}});
    // Row n holds the marks after n + 1 effects: at step index 2 the count is 3 and marks 1, 2 and
    // 3 are lit.
    const std::vector<std::vector<int>> litAfter{{1}, {1, 2}, {1, 2, 3}, {1, 2, 3, 4}};
    for (std::size_t step = 0; step < litAfter.size(); ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step + 1);
        Effect();
        EXPECT_EQ(level.Meter().GetCombo(), static_cast<int>(step) + 1);
        EXPECT_EQ(LitMarks(level), litAfter[step]);
        level.World().Advance(kPastTheWindow);
    }
    // The first two steps are silent.
    EXPECT_EQ(ComboSounds(level), (std::vector<std::string>{"COMBO_3", "COMBO_4"}));
    ASSERT_TRUE(SpecialSlimes(level).empty());
    // Read before the fifth effect, to prove further down that the summon moves this point.
    const glm::vec3 point = level.Meter().SlimeSpecialTransform->transform.GetPosition();

    Effect();

    EXPECT_EQ(level.Meter().GetCombo(), 0);
    EXPECT_TRUE(LitMarks(level).empty());
    EXPECT_EQ(ComboSounds(level).size(), 2u) << "the fifth step plays no sound";
    const auto special = SpecialSlimes(level);
    ASSERT_EQ(special.size(), 1u);
    EXPECT_EQ(special[0]->CurrentStat.Level, 1);
    // Its entrance starts above the meter's point on the ground.
    const glm::vec3 at = special[0]->GetGameObject().transform.GetPosition();
    // Only x and z are compared, since the height differs during the entrance.
    EXPECT_NEAR(at.x, level.Meter().SlimeSpecialTransform->transform.GetPosition().x, 1e-3f);
    EXPECT_NEAR(at.z, level.Meter().SlimeSpecialTransform->transform.GetPosition().z, 1e-3f);
    EXPECT_NE(level.Meter().SlimeSpecialTransform->transform.GetPosition(), point)
        << "placed under the meter when the slime is summoned";

    // The meter starts again from 0, but only once the window of the fifth step has run out.
    Effect();
    // Dropped, not queued: after the wait the count is 1 from the next effect alone, not 2.
    EXPECT_EQ(level.Meter().GetCombo(), 0);
    level.World().Advance(kPastTheWindow);
    Effect();
    EXPECT_EQ(level.Meter().GetCombo(), 1);
}

TEST(ComboMeterTest, EffectInsideTheWindowIsIgnored) {
    PlayedLevel level({Board{3, 3, {}}});
    Effect();
    level.World().Advance(0.5f);  // five waits: the window is still open
    Effect();
    EXPECT_EQ(level.Meter().GetCombo(), 1);
    // Now 0.7 s after the first effect but only 0.2 s after the ignored one, so the next effect
    // counts only if the ignored one did not restart the window.
    level.World().Advance(0.2f);
    Effect();
    EXPECT_EQ(level.Meter().GetCombo(), 2);
}

TEST(ComboMeterTest, NewTurnOrNewLevelEmptiesTheMeterAndTheNextEffectCountsAtOnce) {
    for (const auto event : {EventID::m_next_turn, EventID::m_pre_start_game}) {
        SCOPED_TRACE(std::string(event));
        PlayedLevel level({Board{3, 3, {}}});
        for (int step = 0; step < 3; ++step) {
            Effect();
            level.World().Advance(kPastTheWindow);
        }
        // No wait follows this fourth effect, so its window is still open when the event goes out.
        // The effect after the event can only count if the event closes the window as well as
        // clearing the count.
        Effect();
        ASSERT_EQ(level.Meter().GetCombo(), 4);

        EventHandler::ExecuteEvent(event);

        EXPECT_EQ(level.Meter().GetCombo(), 0);
        EXPECT_TRUE(LitMarks(level).empty());
        Effect();
        EXPECT_EQ(level.Meter().GetCombo(), 1);
        EXPECT_EQ(LitMarks(level), std::vector<int>{1});
    }
}

TEST(ComboMeterTest, FullBoardSummonsNothingAndStillEmptiesTheMeter) {
    PlayedLevel level({Board{1, 1, {}}});
    // Takes the board's single cell, leaving a summon nowhere to go.
    ASSERT_NE(level.Place(MONSTER_TYPE::SLIME, 2, 1, 1), nullptr);
    // Leaves only messages from the steps below to be counted.
    level.World().Log().Clear();
    for (int step = 0; step < 4; ++step) {
        Effect();
        level.World().Advance(kPastTheWindow);
    }

    Effect();

    // Exactly one error: the summon is tried on the fifth step only, and once.
    EXPECT_EQ(level.World().Log().Count(engine::LogLevel::ERROR, "Full Grid"), 1);
    EXPECT_EQ(level.Meter().GetCombo(), 0);
    EXPECT_TRUE(LitMarks(level).empty());
    EXPECT_TRUE(SpecialSlimes(level).empty());
}

}  // namespace
