#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Facade.h"
#include "foundation/EnumUtil.h"
#include "meta/PlayerData.h"
#include "pieces/Carrot.h"
#include "support/PlayedLevel.h"
#include "ui/FX_Target.h"
#include "ui/TargetStorageZone.h"

namespace {

using playedlevel::Board;
using playedlevel::PlayedLevel;
using G = GRID_TYPE;
using T = TARGET_TYPE;

struct Shown {
    std::string Kind;
    int Number = 0;
    std::string Text;
    std::string Icon;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << shown.Kind << " " << shown.Number << " \"" << shown.Text << "\" icon "
               << shown.Icon;
}

// The shown items of the tracker in their order: kind, count, text and icon.
std::vector<Shown> ShownItems(PlayedLevel& level) {
    std::vector<Shown> items;
    for (const UIWinTargetItem* item : level.Tracker().ListUIWinTargetItem) {
        if (!item->GetGameObject().ActiveSelf()) {
            continue;
        }
        const std::string kind(item->CollectItem.TARGET_TYPE != T::NONE
                                   ? EnumUtil::ToName(item->CollectItem.TARGET_TYPE)
                                   : EnumUtil::ToName(item->CollectItem.GRID_TYPE));
        const engine::Sprite* icon = item->imgIcon->GetSprite();
        items.push_back({kind, item->CollectItem.Number, item->txtNum->GetText(),
                         icon != nullptr ? icon->GetName() : ""});
    }
    return items;
}

int WinLines(PlayedLevel& level) {
    return level.World().Log().Count(engine::LogLevel::ERROR, "Win");
}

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

TEST(GoalTrackerTest, LoweringAPoisonedCellMovesOneUnitToTheWetGoal) {
    PlayedLevel level({Board{2, 1, {{1, 1, G::POISONED}, {2, 1, G::WET}}}});
    ASSERT_EQ(ShownItems(level),
              (std::vector<Shown>{{"POISONED", 1, "1", "POISONED"}, {"WET", 1, "1", "WET"}}));

    level.Cell(1, 1).Downgrade();
    level.World().Frame();

    EXPECT_EQ(ShownItems(level),
              (std::vector<Shown>{{"POISONED", 0, "0", "POISONED"}, {"WET", 2, "2", "WET"}}));
    EXPECT_EQ(level.Events().Count("complete_one_target_grid POISONED"), 1);
    EXPECT_EQ(WinLines(level), 0);
}

TEST(GoalTrackerTest, CellThatPassesThroughANewGoalInOneFrameLeavesThatGoalAtZero) {
    // A cell listed twice in one pattern takes two droplets in the same frame: WET, DRY, NORMAL.
    // The DRY goal is made by the first and must hear the second.
    PlayedLevel level({Board{2, 1, {{1, 1, G::WET}, {2, 1, G::WET}}}});

    level.Cell(1, 1).Downgrade();
    level.Cell(1, 1).Downgrade();
    level.World().Frame();

    EXPECT_EQ(ShownItems(level),
              (std::vector<Shown>{{"WET", 1, "1", "WET"}, {"DRY", 0, "0", "DRY"}}));
}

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
    const auto collected = std::find(trace.begin(), trace.end(), "complete_one_target ROCK");
    ASSERT_NE(collected, trace.end());
    EXPECT_NE(std::find(collected, trace.end(), "create_new_target ROCK"), trace.end())
        << "the level-1 copy is counted after the hit";
    EXPECT_EQ(level.Events().Count("end_game WIN"), 0);
    EXPECT_EQ(WinLines(level), 0);
    EXPECT_EQ(level.Manager().GetGAME_STATE(), GAME_STATE::START);
    EXPECT_EQ(rock->CollectItem.Number, 1);
    EXPECT_EQ(rock->txtNum->GetText(), "1");
}

TEST(GoalTrackerTest, LastGoalWinsTheLevelOnceAndRaisesTheSavedLevel) {
    PlayedLevel level({Board{2, 1, {{1, 1, G::DRY}, {2, 1, G::DRY}}}});
    PlayerData& profile = *level.World().Root()->PlayerData;
    ASSERT_EQ(profile.GetCurrentLevel(), 1);

    level.Cell(1, 1).Downgrade();
    level.World().Frame();
    EXPECT_EQ(level.Events().Count("end_game WIN"), 0);
    level.Cell(2, 1).Downgrade();
    level.World().Frame();

    EXPECT_EQ(level.Events().Count("end_game WIN"), 1);
    EXPECT_EQ(level.Events().StateAtEndGame, std::vector<GAME_STATE>{GAME_STATE::START})
        << "the listeners of the end still see the level being played";
    EXPECT_EQ(level.Manager().GetGAME_STATE(), GAME_STATE::END);
    EXPECT_EQ(WinLines(level), 1);
    EXPECT_EQ(level.SoundCount("CLEAR_MAP"), 1);
    EXPECT_EQ(profile.GetCurrentLevel(), 2);
    EXPECT_EQ(level.World().Preferences().GetInt("CurrentLevel", 0), 2);

    // Another DRY collection in the same level changes the count but declares nothing more.
    level.Cell(1, 1).TransformByType(G::DRY);
    EventHandler::ExecuteEvent<GridController*>(EventID::m_collect_grid, &level.Cell(1, 1));
    level.World().Frame();
    EXPECT_EQ(level.Events().Count("complete_one_target_grid DRY"), 3) << "the item heard it";
    EXPECT_EQ(level.Events().Count("end_game WIN"), 1);
    EXPECT_EQ(WinLines(level), 1);
    EXPECT_EQ(profile.GetCurrentLevel(), 2);
}

TEST(GoalTrackerTest, HiddenItemOfAnEarlierLevelStillCountsAndPublishes) {
    PlayedLevel level({Board{2, 1, {{1, 1, G::WET}, {2, 1, G::NORMAL, T::CARROT, 1}}},
                       Board{2, 1, {{1, 1, G::WET}}}});
    UIWinTargetItem* carrots = level.Item(T::CARROT);
    ASSERT_NE(carrots, nullptr);
    ASSERT_EQ(carrots->txtNum->GetText(), "1");

    level.Start(2);
    ASSERT_FALSE(carrots->GetGameObject().ActiveSelf());
    ASSERT_EQ(ShownItems(level), (std::vector<Shown>{{"WET", 1, "1", "WET"}}));

    // A carrot collected in a level without carrot goals still reaches the hidden item.
    engine::GameObject& object = level.World().World().CreateObject("Carrot");
    auto& carrot = object.AddComponent<Carrot>();
    carrot.CurrentStat.TARGET_TYPE = T::CARROT;
    EventHandler::ExecuteEvent<BaseTargetController*>(EventID::m_collect_target, &carrot);
    level.World().Frame();

    EXPECT_EQ(carrots->CollectItem.Number, -1);
    EXPECT_EQ(carrots->txtNum->GetText(), "1") << "a negative count keeps the last number shown";
    EXPECT_FALSE(carrots->GetGameObject().ActiveSelf());
    EXPECT_EQ(level.Events().Count("complete_one_target CARROT"), 1);
    EXPECT_EQ(WinLines(level), 0) << "the shown WET goal is not done";
}

TEST(GoalTrackerTest, CollectedTargetSendsItsIconFromTheBoardToItsGoal) {
    PlayedLevel level({Board{3, 1, {{1, 1, G::WET}, {3, 1, G::NORMAL, T::CARROT, 1}}}});
    UIWinTargetItem* goal = level.Item(T::CARROT);
    BaseTargetController* carrot = level.TargetAt(3, 1);
    ASSERT_NE(goal, nullptr);
    ASSERT_NE(carrot, nullptr);
    const engine::Camera& camera = *level.World().Root()->CAM_Main;
    const glm::vec3 onScreen = camera.WorldToScreenPoint(
        carrot->GetGameObject().transform.GetPosition(), level.World().World().ScreenSize());
    const glm::vec2 start{onScreen.x, onScreen.y};

    EventHandler::ExecuteEvent<BaseTargetController*>(EventID::m_collect_target, carrot);

    auto* layer = level.World().World().FindObjectOfType<TargetStorageZone>();
    ASSERT_NE(layer, nullptr);
    FX_Target* icon = nullptr;
    for (engine::GameObject* child : layer->GetGameObject().GetChildren()) {
        if (child->ActiveSelf() && child->GetName().starts_with("FX_CARROT")) {
            icon = child->GetComponent<FX_Target>();
        }
    }
    ASSERT_NE(icon, nullptr) << "no carrot icon over the gameplay screen";
    ASSERT_NE(icon->imgTarget->GetSprite(), nullptr);
    EXPECT_EQ(icon->imgTarget->GetSprite()->GetName(), "CARROT");
    const auto iconAt = [icon] { return icon->rect->GetScreenPosition(); };
    EXPECT_NEAR(glm::distance(iconAt(), start), 0.0f, 1.0f);

    // It bounces where the carrot was until the flight starts.
    level.World().Advance(0.85f);
    EXPECT_LT(glm::distance(iconAt(), start), 40.0f);
    const glm::vec2 end =
        engine::ui::RectTransform::PlacementOf(goal->GetGameObject()).Screen.Center();
    level.World().Advance(0.5f);
    EXPECT_LT(glm::distance(iconAt(), end), glm::distance(start, end) * 0.5f)
        << "most of the way to its goal near the end of the flight";
    level.World().Advance(0.15f);
    EXPECT_FALSE(icon->GetGameObject().ActiveInHierarchy()) << "back in its pool";
}

}  // namespace
