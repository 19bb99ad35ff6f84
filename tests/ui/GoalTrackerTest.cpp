/*
 * Checks the goal tracker against small boards: how goals are counted when a level is built, how
 * counts, ticks and chimes follow changes of cells and targets, and when the level counts as won.
 * PlayedLevel builds the board and records events, sounds and log lines; the helpers turn the
 * tracker's items into plain values that can be compared as whole lists. Tests change the board
 * directly or raise a collect event, then usually let a frame pass, because the win is expected
 * after a change has settled while the tick must be right at once. The layout tests measure the
 * items on screen, and the final test follows a collected target's icon to its goal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RecordingAudio.h"
#include "engine/RenderDevice.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/WorldDrawPass.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Facade.h"
#include "flow/PlayerData.h"
#include "flow/ResultManager.h"
#include "foundation/EnumUtil.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/Carrot.h"
#include "support/PlayedLevel.h"
#include "ui/FX_Target.h"
#include "ui/TargetStorageZone.h"

namespace {

using playedlevel::Board;
using playedlevel::PlayedLevel;
using G = GRID_TYPE;
using T = TARGET_TYPE;

// One goal as a value. The count and its text are kept apart because they can differ: a count
// below 0 leaves the last text standing.
struct Shown {
    std::string Kind;
    int Number = 0;
    std::string Text;
    std::string Icon;
    // Memberwise equality lets a test compare a whole vector, which checks the order of the goals
    // and the absence of extra ones too.
    bool operator==(const Shown&) const = default;
};

// Found by gtest when a comparison fails, so the message shows readable goals instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << shown.Kind << " " << shown.Number << " \"" << shown.Text << "\" icon "
               << shown.Icon;
}

// The tracker's items that are shown, in their order.
std::vector<const UIWinTargetItem*> ShownGoals(PlayedLevel& level) {
    std::vector<const UIWinTargetItem*> shown;
    for (const UIWinTargetItem* item : level.Tracker().ListUIWinTargetItem) {
        // Uses the item's own flag, so the result does not depend on whether a parent of the
        // tracker is active.
        if (item->GetGameObject().ActiveSelf()) {
            shown.push_back(item);
        }
    }
    return shown;
}

// The name of what a goal counts: its target kind, else its cell kind.
std::string KindOf(const UIWinTargetItem& item) {
    // The target kind wins when it is set: an item with CARROT gives "CARROT", and one with NONE
    // and a WET cell kind gives "WET".
    return std::string(item.CollectItem.TARGET_TYPE != T::NONE
                           ? EnumUtil::ToName(item.CollectItem.TARGET_TYPE)
                           : EnumUtil::ToName(item.CollectItem.GRID_TYPE));
}

// The shown items of the tracker in their order: kind, count, text and icon.
std::vector<Shown> ShownItems(PlayedLevel& level) {
    std::vector<Shown> items;
    for (const UIWinTargetItem* item : ShownGoals(level)) {
        const engine::Sprite* icon = item->imgIcon->GetSprite();
        // A missing sprite becomes an empty icon name, so it shows up as a plain mismatch instead
        // of a null access.
        items.push_back({KindOf(*item), item->CollectItem.Number, item->txtNum->GetText(),
                         icon != nullptr ? icon->GetName() : ""});
    }
    return items;
}

// Each shown item's kind and whether it shows its tick; the count must show exactly when the
// tick does not.
std::vector<std::pair<std::string, bool>> Ticks(PlayedLevel& level) {
    std::vector<std::pair<std::string, bool>> ticks;
    for (const UIWinTargetItem* item : ShownGoals(level)) {
        const std::string kind = KindOf(*item);
        const bool tick = item->imgTick->GetGameObject().ActiveInHierarchy();
        // On two bools, "not equal" means exactly one of them is true: the number or the tick, but
        // not both and not neither.
        EXPECT_NE(item->txtNum->GetGameObject().ActiveInHierarchy(), tick) << kind;
        ticks.emplace_back(kind, tick);
    }
    return ticks;
}

// The win is looked for as a log line at ERROR level, which gives a second count beside the
// "end_game WIN" event. Declaring a win twice shows up in either.
int WinLines(PlayedLevel& level) {
    return level.World().Log().Count(engine::LogLevel::ERROR, "Win");
}

// A board is given as width, height and records; a record holds x, y, the cell kind and optionally
// a target with its level. Here three WET cells and two level-1 carrots make two goals, with the
// cell goal first although a carrot's record comes second.
TEST(GoalTrackerTest, GoalsAreCountedAsTheBoardIsBuiltCellsFirst) {
    // Cells are laid out column by column; the targets are placed after the whole board.
    PlayedLevel level({Board{3,
                             2,
                             {{1, 1, G::WET},
                              {2, 1, G::NORMAL, T::CARROT, 1},
                              {3, 1, G::WET},
                              {1, 2, G::WET},
                              {2, 2, G::NORMAL, T::CARROT, 1},
                              {3, 2, G::NORMAL, T::ROCK, 2}}}});

    // The level-2 rock is no goal of its own: only targets placed at level 1 count.
    EXPECT_EQ(ShownItems(level),
              (std::vector<Shown>{{"WET", 3, "3", "WET"}, {"CARROT", 2, "2", "CARROT"}}));
}

// Uses three cell goals and three target goals at once, the largest number these layout tests put
// in the panel.
TEST(GoalTrackerTest, SixGoalsFitSideBySideInThePanel) {
    PlayedLevel level({Board{6,
                             2,
                             {{1, 1, G::WET},
                              {2, 1, G::DRY},
                              {3, 1, G::POISONED},
                              {4, 1, G::NORMAL, T::ROCK, 1},
                              {5, 1, G::NORMAL, T::SMALL_FLAME, 1},
                              {6, 1, G::NORMAL, T::CARROT, 1}}}});
    ASSERT_EQ(ShownItems(level).size(), 6u);
    // No frame is played before measuring, so the layout is applied by hand; otherwise the
    // rectangles could still be those from before the items were arranged.
    engine::ui::LayoutGroup::ApplyAll(level.World().World());
    const engine::ui::Rect panel =
        engine::ui::RectTransform::PlacementOf(*level.Tracker().ContentParent).Screen;
    for (const UIWinTargetItem* item : level.Tracker().ListUIWinTargetItem) {
        SCOPED_TRACE(std::string(EnumUtil::ToName(item->CollectItem.GRID_TYPE)) + " " +
                     std::string(EnumUtil::ToName(item->CollectItem.TARGET_TYPE)));
        const engine::ui::Rect shown =
            engine::ui::RectTransform::PlacementOf(item->GetGameObject()).Screen;
        // Tests the left and right edges, since a row that is too long would spill over sideways.
        EXPECT_GE(shown.Min.x, panel.Min.x);
        EXPECT_LE(shown.Max.x, panel.Max.x);
    }
}

// Builds a board for each count from 1 to 6, taking that many entries from the front of the list.
// With 2, the board has a WET and a DRY cell and four plain ones, and the panel shows two goals.
TEST(GoalTrackerTest, OneToSixGoalsAreCentredAndEvenlySpacedInThePanel) {
    const std::vector<playedlevel::Record> kinds = {{1, 1, G::WET},
                                                    {2, 1, G::DRY},
                                                    {3, 1, G::POISONED},
                                                    {4, 1, G::NORMAL, T::ROCK, 1},
                                                    {5, 1, G::NORMAL, T::SMALL_FLAME, 1},
                                                    {6, 1, G::NORMAL, T::CARROT, 1}};
    for (std::size_t count = 1; count <= kinds.size(); ++count) {
        SCOPED_TRACE(std::to_string(count) + " goals");
        std::vector<playedlevel::Record> records(kinds.begin(), kinds.begin() + count);
        // Plain cells fill the rest of the row, so every board is as wide.
        for (std::size_t x = count + 1; x <= kinds.size(); ++x) {
            records.push_back({static_cast<int>(x), 1, G::NORMAL});
        }
        PlayedLevel level({Board{static_cast<int>(kinds.size()), 1, records}});
        // Fatal, as front and back are taken from the items below and the margins make sense just
        // for the expected number.
        ASSERT_EQ(ShownItems(level).size(), count);
        engine::ui::LayoutGroup::ApplyAll(level.World().World());
        const engine::ui::Rect panel =
            engine::ui::RectTransform::PlacementOf(*level.Tracker().ContentParent).Screen;
        std::vector<engine::ui::Rect> shown;
        for (const UIWinTargetItem* item : level.Tracker().ListUIWinTargetItem) {
            shown.push_back(engine::ui::RectTransform::PlacementOf(item->GetGameObject()).Screen);
        }
        // Centring is checked by comparing the free space before the first item with that after
        // the last, which works for one item as well as for six.
        const float left = shown.front().Min.x - panel.Min.x;
        const float right = panel.Max.x - shown.back().Max.x;
        EXPECT_NEAR(left, right, 1.0f) << "centred";
        // Equal margins alone would also hold for a row that sticks out equally on both sides, so
        // the margin must be positive too.
        EXPECT_GT(left, 0.0f) << "inside the panel";
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_NEAR(shown[i].Center().y, panel.Center().y, 1.0f) << i;
            if (i > 0) {
                // Gaps are compared with the first one, between items 0 and 1. The test for i
                // above 0 keeps shown[1] from being read when there is a single item.
                EXPECT_NEAR(shown[i].Min.x - shown[i - 1].Max.x, shown[1].Min.x - shown[0].Max.x,
                            0.5f)
                    << "even gaps";
                // Even gaps could still be evenly negative, so overlap is ruled out separately.
                EXPECT_GT(shown[i].Min.x, shown[i - 1].Max.x) << "side by side";
            }
        }
    }
}

// Chimes of goals done so far.
int GoalChimes(PlayedLevel& level) {
    // The cast to a reference throws if the world's audio is not the recording kind, so a wrong
    // setup fails loudly instead of counting 0. The count covers the effects recorded so far and
    // does not start anew between checks.
    const auto& audio = dynamic_cast<engine::RecordingAudio&>(level.World().World().GetAudio());
    return static_cast<int>(std::count_if(
        audio.Effects().begin(), audio.Effects().end(),
        [](const engine::RecordingAudio::Played& played) { return played.Clip == "GOAL_DONE"; }));
}

// Follows the counts through three changes. It starts with POISONED 1 and WET 2; lowering (2,1)
// gives WET 1 and DRY 1, lowering (3,1) gives WET 0 and DRY 2, and lowering (1,1) gives POISONED 0
// and WET 1. A tick must therefore be able to go away again.
TEST(GoalTrackerTest, GoalShowsItsTickAndChimesFromTheMomentNothingIsLeftUntilItHasMoreAgain) {
    // A WET cell lowered becomes DRY (a new goal); a POISONED one becomes WET (one more WET).
    PlayedLevel level({Board{3, 1, {{1, 1, G::POISONED}, {2, 1, G::WET}, {3, 1, G::WET}}}});
    using Ticks_ = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(Ticks(level), (Ticks_{{"POISONED", false}, {"WET", false}}));

    level.Cell(2, 1).Downgrade();
    // Read before the next frame, like the other tick checks here, so the items have to update as
    // part of the change itself.
    EXPECT_EQ(Ticks(level), (Ticks_{{"POISONED", false}, {"WET", false}, {"DRY", false}}))
        << "one WET left";
    // Going from 2 to 1 is progress but not completion, so there is no chime yet.
    EXPECT_EQ(GoalChimes(level), 0);
    level.World().Frame();
    level.Cell(3, 1).Downgrade();
    EXPECT_EQ(Ticks(level), (Ticks_{{"POISONED", false}, {"WET", true}, {"DRY", false}}))
        << "at once, not a frame later";
    EXPECT_EQ(GoalChimes(level), 1);
    level.World().Frame();
    level.Cell(1, 1).Downgrade();
    EXPECT_EQ(Ticks(level), (Ticks_{{"POISONED", true}, {"WET", false}, {"DRY", false}}))
        << "the WET goal has one again";
    EXPECT_EQ(GoalChimes(level), 2) << "the POISONED goal chimes; the WET goal's new unit does not";
    // The number is visible again and must show the new count, not the 0 it had when it was hidden
    // behind the tick.
    EXPECT_EQ(level.Item(G::WET)->txtNum->GetText(), "1");
}

// One change takes a unit from one goal and gives it to another: POISONED goes from 1 to 0 and WET
// from 1 to 2. The total left is still 2, so nothing may be declared won.
TEST(GoalTrackerTest, LoweringAPoisonedCellMovesOneUnitToTheWetGoal) {
    PlayedLevel level({Board{2, 1, {{1, 1, G::POISONED}, {2, 1, G::WET}}}});
    ASSERT_EQ(ShownItems(level),
              (std::vector<Shown>{{"POISONED", 1, "1", "POISONED"}, {"WET", 1, "1", "WET"}}));

    level.Cell(1, 1).Downgrade();
    level.World().Frame();

    EXPECT_EQ(ShownItems(level),
              (std::vector<Shown>{{"POISONED", 0, "0", "POISONED"}, {"WET", 2, "2", "WET"}}));
    // A single lowering publishes a single completed unit for the kind the cell has left.
    EXPECT_EQ(level.Events().Count("complete_one_target_grid POISONED"), 1);
    EXPECT_EQ(WinLines(level), 0);
}

// The second WET cell keeps the level going, so the test is about the counts alone: WET goes from
// 2 to 1, and DRY goes to 1 and back to 0.
TEST(GoalTrackerTest, CellThatPassesThroughANewGoalInOneFrameLeavesThatGoalAtZero) {
    // A cell listed twice in one pattern takes two droplets in the same frame: WET, DRY, NORMAL.
    // The DRY goal is made by the first and must hear the second.
    PlayedLevel level({Board{2, 1, {{1, 1, G::WET}, {2, 1, G::WET}}}});

    // No frame between the two calls; a goal that began listening a frame after it was made would
    // miss the second and stay at 1.
    level.Cell(1, 1).Downgrade();
    level.Cell(1, 1).Downgrade();
    level.World().Frame();

    EXPECT_EQ(ShownItems(level),
              (std::vector<Shown>{{"WET", 1, "1", "WET"}, {"DRY", 0, "0", "DRY"}}));
}

// The level-2 rock is not counted at first, so the goal stands at 1 for the other rock. Hitting
// the higher one briefly makes it 0, which must not be taken for the end of the level.
TEST(GoalTrackerTest, HitOnTheHigherRockCountsItsLevelOneCopyBeforeAnyWinIsDecided) {
    PlayedLevel level(
        {Board{2, 1, {{1, 1, G::NORMAL, T::ROCK, 1}, {2, 1, G::NORMAL, T::ROCK, 2}}}});
    ASSERT_EQ(ShownItems(level), (std::vector<Shown>{{"ROCK", 1, "1", "ROCK"}}));
    UIWinTargetItem* rock = level.Item(T::ROCK);
    ASSERT_NE(rock, nullptr);
    BaseTargetController* higher = level.TargetAt(2, 1);
    ASSERT_NE(higher, nullptr);

    higher->Damage();
    level.World().Frame();

    // The hit takes the goal to 0 and the level-1 copy brings it back to 1; the level is judged
    // on the board after both, with two rocks standing.
    const auto& trace = level.Events().Entries;
    // The second search starts at the collected entry, so it succeeds only if the new target is
    // announced after the hit. Searching from the beginning would accept either order.
    const auto collected = std::find(trace.begin(), trace.end(), "complete_one_target ROCK");
    ASSERT_NE(collected, trace.end());
    EXPECT_NE(std::find(collected, trace.end(), "create_new_target ROCK"), trace.end())
        << "the level-1 copy is counted after the hit";
    EXPECT_EQ(level.Events().Count("end_game WIN"), 0);
    EXPECT_EQ(WinLines(level), 0);
    // The state is checked besides the events, since a level marked as ended would stop play even
    // without a win being announced.
    EXPECT_EQ(level.Manager().GetGAME_STATE(), GAME_STATE::START);
    EXPECT_EQ(rock->CollectItem.Number, 1);
    EXPECT_EQ(rock->txtNum->GetText(), "1");
}

// Two DRY cells are cleaned one frame apart. The first leaves the count at 1 and declares nothing,
// the second wins. The rest of the test makes sure that the win happens once, however often the
// goal hears of more units.
TEST(GoalTrackerTest, LastGoalWinsTheLevelOnceAndRaisesTheSavedLevel) {
    PlayedLevel level({Board{2, 1, {{1, 1, G::DRY}, {2, 1, G::DRY}}}});
    PlayerData& profile = *level.World().Root()->PlayerData;
    // Fixes the starting point, so that 2 at the end proves a raise by one and 3 would reveal a
    // second one.
    ASSERT_EQ(profile.GetCurrentLevel(), 1);

    level.Cell(1, 1).Downgrade();
    level.World().Frame();
    EXPECT_EQ(level.Events().Count("end_game WIN"), 0);
    level.Cell(2, 1).Downgrade();
    level.World().Frame();

    EXPECT_EQ(level.Events().Count("end_game WIN"), 1);
    // Recorded at the moment the event went out. Listeners run while the state is still START, and
    // END is set after them; reversing that order would change what they see.
    EXPECT_EQ(level.Events().StateAtEndGame, std::vector<GAME_STATE>{GAME_STATE::START})
        << "the listeners of the end still see the level being played";
    EXPECT_EQ(level.Manager().GetGAME_STATE(), GAME_STATE::END);
    EXPECT_EQ(WinLines(level), 1);
    EXPECT_EQ(level.SoundCount("CLEAR_MAP"), 1);
    EXPECT_EQ(profile.GetCurrentLevel(), 2);
    // Reads the stored value as well as the profile in memory. The fallback is 0, so a level that
    // was not saved cannot pass for 2.
    EXPECT_EQ(level.World().Preferences().GetInt("CurrentLevel", 0), 2);

    // Another DRY collection in the same level changes the count but declares nothing more.
    level.Cell(1, 1).TransformByType(G::DRY);
    // The event is raised by hand, so the cell is first given the DRY type that the item listens
    // for.
    EventHandler::ExecuteEvent<GridController*>(EventID::m_collect_grid, &level.Cell(1, 1));
    level.World().Frame();
    // Two of the three come from the lowerings and the third from the event raised by hand. It
    // shows that the goal did react, so the unchanged win counts below are not due to the event
    // being missed.
    EXPECT_EQ(level.Events().Count("complete_one_target_grid DRY"), 3) << "the item heard it";
    EXPECT_EQ(level.Events().Count("end_game WIN"), 1);
    EXPECT_EQ(WinLines(level), 1);
    EXPECT_EQ(profile.GetCurrentLevel(), 2);
}

// Items are kept and hidden between levels instead of being removed, so one from an earlier level
// goes on listening. Its count then goes below 0, and such an item must neither come back into
// view nor help to win the level.
TEST(GoalTrackerTest, HiddenItemOfAnEarlierLevelStillCountsAndPublishes) {
    PlayedLevel level({Board{2, 1, {{1, 1, G::WET}, {2, 1, G::NORMAL, T::CARROT, 1}}},
                       Board{2, 1, {{1, 1, G::WET}}}});
    // The pointer is used after the next level has started, which relies on the item surviving the
    // change.
    UIWinTargetItem* carrots = level.Item(T::CARROT);
    ASSERT_NE(carrots, nullptr);
    ASSERT_EQ(carrots->txtNum->GetText(), "1");

    level.Start(2);
    ASSERT_FALSE(carrots->GetGameObject().ActiveSelf());
    ASSERT_EQ(ShownItems(level), (std::vector<Shown>{{"WET", 1, "1", "WET"}}));

    // A carrot collected in a level without carrot goals still reaches the hidden item.
    engine::GameObject& object = level.World().World().CreateObject("Carrot");
    // This carrot is made by hand and is not part of the board, so its target type has to be set
    // before the event carries it to the items.
    auto& carrot = object.AddComponent<Carrot>();
    carrot.CurrentStat.TARGET_TYPE = T::CARROT;
    EventHandler::ExecuteEvent<BaseTargetController*>(EventID::m_collect_target, &carrot);
    level.World().Frame();

    // One collection ends at -1, so the new level had already set the old count of 1 to 0. The
    // text was not touched by that and still shows the 1 of the first level.
    EXPECT_EQ(carrots->CollectItem.Number, -1);
    EXPECT_EQ(carrots->txtNum->GetText(), "1") << "a negative count keeps the last number shown";
    EXPECT_FALSE(carrots->GetGameObject().ActiveSelf());
    // The hidden item still publishes its completion, so listeners of this event can hear of goals
    // that the current level does not have.
    EXPECT_EQ(level.Events().Count("complete_one_target CARROT"), 1);
    EXPECT_EQ(WinLines(level), 0) << "the shown WET goal is not done";
}

// The last unit of a goal done by one change of the board. A change can take one goal away and
// add another in the same breath (a cell lowered into a type that is a goal, a rock dropping to a
// level-1 copy, a flame leaving a scorched cell), so whether the level is won must be read off the
// board once the change is over: a won level never shows a goal above 0.
struct LastUnitCase {
    // Becomes part of the gtest test name, so it has to be unique in the table and made of letters
    // and digits, without spaces.
    const char* Name;
    Board Level;
    // Each step is played, then one frame passes.
    std::vector<void (*)(PlayedLevel&)> Steps;
    // Decides whether exactly one win or none is expected, for the event, the log line and the
    // sound alike.
    bool Won;
    std::vector<Shown> Goals;  // the shown items at the end, in order
};

// Picked up by gtest through the argument's type. Without it, a failing case would be printed as
// the raw bytes of the struct.
void PrintTo(const LastUnitCase& c, std::ostream* out) {
    *out << c.Name;
}

// The steps are plain functions with one signature, so the table can list them in the order they
// are played.
void LowerFirstCell(PlayedLevel& level) {
    level.Cell(1, 1).Downgrade();
}
void LowerSecondCell(PlayedLevel& level) {
    level.Cell(2, 1).Downgrade();
}
void LowerFirstCellTwice(PlayedLevel& level) {
    // Two droplets of one pattern landing on the same cell in the same frame.
    level.Cell(1, 1).Downgrade();
    level.Cell(1, 1).Downgrade();
}
// The fatal assertion returns from this helper alone, and the test that called it goes on with the
// failure recorded. The return still keeps the null target from being used.
void HitSecondTarget(PlayedLevel& level) {
    BaseTargetController* target = level.TargetAt(2, 1);
    ASSERT_NE(target, nullptr);
    target->Damage();
}
void HitFirstTarget(PlayedLevel& level) {
    BaseTargetController* target = level.TargetAt(1, 1);
    ASSERT_NE(target, nullptr);
    target->Damage();
}
// A droplet from a slime on (2, 1) onto (1, 1), played until it has landed.
void ShootFirstCell(PlayedLevel& level) {
    // A slime from an earlier step is used again if it still stands on (2,1); placing one each
    // time would put a second one on the same cell.
    BaseMonsterController* shooter = level.MonsterAt(2, 1);
    if (shooter == nullptr) {
        shooter = level.Place(MONSTER_TYPE::SLIME, 1, 2, 1);
    }
    ASSERT_NE(shooter, nullptr);
    level.Cell(1, 1).FireDroplet(shooter);
    // The droplet needs time to fly, so this step plays 1.5 seconds itself instead of leaving it
    // to the single frame that follows each step.
    level.World().Advance(1.5f);
}

// Gives gtest the case's own name, so a failure names the situation instead of an index.
std::string CaseName(const testing::TestParamInfo<LastUnitCase>& row) {
    return row.param.Name;
}

// Has no members of its own; it ties the table's row type to the tests written with TEST_P.
class GoalTrackerLastUnitTest : public testing::TestWithParam<LastUnitCase> {};

// Plays the steps of one row and compares the final goals and the number of wins. A frame follows
// every step, so changes that must fall into the same frame have to sit in one step, as in
// LowerFirstCellTwice.
TEST_P(GoalTrackerLastUnitTest, LevelIsWonOnlyWhenTheSettledBoardLeavesNoGoal) {
    const LastUnitCase& c = GetParam();
    PlayedLevel level({c.Level});

    for (auto* step : c.Steps) {
        step(level);
        level.World().Frame();
    }
    // Nothing is declared late either.
    level.World().Advance(0.5f);

    EXPECT_EQ(ShownItems(level), c.Goals);
    EXPECT_EQ(level.Events().Count("end_game WIN"), c.Won ? 1 : 0);
    EXPECT_EQ(WinLines(level), c.Won ? 1 : 0);
    EXPECT_EQ(level.SoundCount("CLEAR_MAP"), c.Won ? 1 : 0);
    // Independent of the goals written in the row: a row that wrongly expected a win with a unit
    // left would fail here even if the game agreed with it.
    if (c.Won) {
        for (const Shown& shown : ShownItems(level)) {
            EXPECT_LE(shown.Number, 0) << shown << " on a won level";
        }
    }
}

// The first row shows the trap: cleaning (2,1) takes DRY to 0, then lowering the WET cell takes
// WET to 0 and DRY back to 1, so there is no win. The flame rows work the same way: the dying
// flame leaves a DRY cell, on a WET cell as on a NORMAL one, and that new goal of 1 keeps the
// level open. Rows that win end with every listed goal at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoalTrackerLastUnitTest,
    testing::Values(LastUnitCase{"WetLoweredToDryWhileTheDryGoalIsDone",
                                 Board{2, 1, {{1, 1, G::WET}, {2, 1, G::DRY}}},
                                 {LowerSecondCell, LowerFirstCell},
                                 false,
                                 {{"WET", 0, "0", "WET"}, {"DRY", 1, "1", "DRY"}}},
                    LastUnitCase{"LastWetLoweredToDryThenToNormal",
                                 Board{2, 1, {{1, 1, G::WET}}},
                                 {LowerFirstCell, LowerFirstCell},
                                 true,
                                 {{"WET", 0, "0", "WET"}, {"DRY", 0, "0", "DRY"}}},
                    LastUnitCase{"LastWetLoweredTwiceInOneFrame",
                                 Board{2, 1, {{1, 1, G::WET}}},
                                 {LowerFirstCellTwice},
                                 true,
                                 {{"WET", 0, "0", "WET"}, {"DRY", 0, "0", "DRY"}}},
                    LastUnitCase{"LastDryLoweredToNormal",
                                 Board{2, 1, {{1, 1, G::DRY}, {2, 1, G::DRY}}},
                                 {LowerFirstCell, LowerSecondCell},
                                 true,
                                 {{"DRY", 0, "0", "DRY"}}},
                    LastUnitCase{
                        "HitOnALevelTwoRockBesideALevelOneRock",
                        Board{2, 1, {{1, 1, G::NORMAL, T::ROCK, 1}, {2, 1, G::NORMAL, T::ROCK, 2}}},
                        {HitSecondTarget},
                        false,
                        {{"ROCK", 1, "1", "ROCK"}}},
                    LastUnitCase{"LastRockBroken",
                                 Board{2, 1, {{1, 1, G::NORMAL, T::ROCK, 1}}},
                                 {HitFirstTarget},
                                 true,
                                 {{"ROCK", 0, "0", "ROCK"}}},
                    LastUnitCase{"SmallFlameDyingOnAWetCell",
                                 Board{2, 1, {{1, 1, G::WET, T::SMALL_FLAME, 1}}},
                                 {HitFirstTarget},
                                 false,
                                 {{"WET", 0, "0", "WET"},
                                  {"SMALL_FLAME", 0, "0", "SMALL_FLAME"},
                                  {"DRY", 1, "1", "DRY"}}},
                    LastUnitCase{"SmallFlameDyingOnANormalCell",
                                 Board{2, 1, {{1, 1, G::NORMAL, T::SMALL_FLAME, 1}}},
                                 {HitFirstTarget},
                                 false,
                                 {{"SMALL_FLAME", 0, "0", "SMALL_FLAME"}, {"DRY", 1, "1", "DRY"}}},
                    // Through real droplets: the one that kills the flame leaves the scorched cell
                    // alone, the next clears its mark, the third cleans it.
                    LastUnitCase{"SmallFlameShotOnAWetCellThenItsScorchedCellCleaned",
                                 Board{2, 1, {{1, 1, G::WET, T::SMALL_FLAME, 1}}},
                                 {ShootFirstCell, ShootFirstCell, ShootFirstCell},
                                 true,
                                 {{"WET", 0, "0", "WET"},
                                  {"SMALL_FLAME", 0, "0", "SMALL_FLAME"},
                                  {"DRY", 0, "0", "DRY"}}}),
    CaseName);

// The win is decided after the change has settled, which leaves a gap in which the level can stop
// being played. A check still waiting at that point must be dropped, whether the level was lost or
// replaced by the next one.
TEST(GoalTrackerTest, LastGoalDoneAsTheLevelStopsBeingPlayedDeclaresNoWin) {
    struct Case {
        const char* Name;
        void (*Stop)(PlayedLevel&);  // in the same frame as the last collection
    };
    const Case cases[] = {
        {"the player gives up",
         [](PlayedLevel& level) { level.Manager().ResultManager->SetEndGame(END_STATE::LOSE); }},
        // The next level has no goal at all, so a check carried over would win it.
        {"the next level starts", [](PlayedLevel& level) { level.Start(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The second board has an empty record list and thus no goal at all, the easiest level for
        // a stale check to declare won. The first case does not use it.
        PlayedLevel level({Board{2, 1, {{1, 1, G::DRY}}}, Board{2, 1, {}}});

        level.Cell(1, 1).Downgrade();
        // Called before a frame has passed since the last DRY cell was cleaned, so the waiting
        // check has not been settled yet.
        c.Stop(level);
        // Half a second covers many frames, so a win declared late would be seen as well.
        level.World().Advance(0.5f);

        EXPECT_EQ(level.Events().Count("end_game WIN"), 0);
        EXPECT_EQ(WinLines(level), 0);
        EXPECT_EQ(level.SoundCount("CLEAR_MAP"), 0);
        // The saved level is the lasting effect of a win, so it must still be the 1 it started
        // with.
        EXPECT_EQ(level.World().Root()->PlayerData->GetCurrentLevel(), 1);
    }
}

TEST(GoalTrackerTest, CollectedTargetSendsItsIconFromTheBoardToItsGoal) {
    PlayedLevel level({Board{3, 1, {{1, 1, G::WET}, {3, 1, G::NORMAL, T::CARROT, 1}}}});
    UIWinTargetItem* goal = level.Item(T::CARROT);
    BaseTargetController* carrot = level.TargetAt(3, 1);
    ASSERT_NE(goal, nullptr);
    ASSERT_NE(carrot, nullptr);
    // Where the carrot's picture is drawn on the board, as the world's drawing puts it.
    const engine::Camera& camera = *level.World().Root()->CAM_Main;
    engine::DrawList list;
    carrot->GetGameObject().GetComponent<engine::SpriteRenderer>()->Submit(
        engine::WorldView(camera, level.World().World().ScreenSize()), list);
    // One sprite gives one quad. Vertices 0 and 2 are used as opposite corners below, so another
    // number would make the size and the centre meaningless.
    ASSERT_EQ(list.Vertices().size(), 4u);
    const glm::vec2 pictureMin = list.Vertices()[0].Position;
    const glm::vec2 pictureSize = list.Vertices()[2].Position - pictureMin;
    // The centre of the drawn picture is used and not the carrot's position, because a sprite need
    // not be centred on its object.
    const glm::vec2 start = pictureMin + pictureSize * 0.5f;

    // Raised by hand without damaging the carrot, so the test covers just what the collection sets
    // off.
    EventHandler::ExecuteEvent<BaseTargetController*>(EventID::m_collect_target, carrot);

    auto* layer = level.World().World().FindObjectOfType<TargetStorageZone>();
    ASSERT_NE(layer, nullptr);
    FX_Target* icon = nullptr;
    // Icons are kept in a pool under this layer, so inactive children are passed over. The prefix
    // is compared because the object's full name may go on after it.
    for (engine::GameObject* child : layer->GetGameObject().GetChildren()) {
        if (child->ActiveSelf() && child->GetName().starts_with("FX_CARROT")) {
            icon = child->GetComponent<FX_Target>();
        }
    }
    ASSERT_NE(icon, nullptr) << "no carrot icon over the gameplay screen";
    ASSERT_NE(icon->imgTarget->GetSprite(), nullptr);
    EXPECT_EQ(icon->imgTarget->GetSprite()->GetName(), "CARROT");
    // Position and size are read through lambdas, so the later checks see the current values after
    // time has moved on and not those from the start.
    const auto iconAt = [icon] { return icon->rect->GetScreenPosition(); };
    const auto iconSize = [icon] {
        return engine::ui::RectTransform::PlacementOf(icon->GetGameObject()).Screen.Size();
    };
    EXPECT_NEAR(glm::distance(iconAt(), start), 0.0f, 1.0f) << "over the carrot's picture";
    EXPECT_NEAR(iconSize().x, pictureSize.x, 1.0f) << "at the carrot's size on the board";
    EXPECT_NEAR(iconSize().y, pictureSize.y, 1.0f);

    // It bounces where the carrot was until the flight starts.
    level.World().Advance(0.85f);
    // Allows some distance for the bounce but not for a flight that has already begun.
    EXPECT_LT(glm::distance(iconAt(), start), 40.0f);
    // The flight aims at the centre of the whole goal item, while the size is compared with the
    // icon inside it.
    const glm::vec2 end =
        engine::ui::RectTransform::PlacementOf(goal->GetGameObject()).Screen.Center();
    const glm::vec2 goalIcon =
        engine::ui::RectTransform::PlacementOf(goal->imgIcon->GetGameObject()).Screen.Size();
    // With nearly equal sizes, the check on shrinking or growing below would pass without the icon
    // changing at all.
    ASSERT_GT(glm::distance(pictureSize, goalIcon), 10.0f) << "the two sizes differ here";
    EXPECT_NEAR(iconSize().x, pictureSize.x, 1.0f) << "still the board's size while it bounces";
    // Now 1.35 seconds after the collection. Less than half of the way and less than half of the
    // size difference may be left, which fixes the direction of the flight without tying the test
    // to an exact easing curve.
    level.World().Advance(0.5f);
    EXPECT_LT(glm::distance(iconAt(), end), glm::distance(start, end) * 0.5f)
        << "most of the way to its goal near the end of the flight";
    EXPECT_LT(glm::distance(iconSize(), goalIcon), glm::distance(pictureSize, goalIcon) * 0.5f)
        << "most of the way to the goal's icon size";
    // Brings the total to 1.5 seconds, by which time the icon must have been switched off so that
    // it does not stay lying over the goal.
    level.World().Advance(0.15f);
    EXPECT_FALSE(icon->GetGameObject().ActiveInHierarchy()) << "back in its pool";
}

}  // namespace
