/*
 * Checks how the well spends summons on monsters and earns them back. A touch places one monster
 * at once and more on a timer, until the count or the free cells run out; with no summons left it
 * opens the buy-more popup. In the other direction, a collected goal on a clear cell sends a slime
 * flying to the well, and the count rises when it lands. Both ways work only while the level is in
 * START. The tests advance the world in small steps and watch the count, its text, the monster
 * list, the sprites and the sounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/RecordingAudio.h"
#include "engine/SpriteRenderer.h"
#include "engine/WorldText.h"
#include "flow/Facade.h"
#include "pieces/SpawnerTestSupport.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

namespace {

class WellControllerTest : public SpawnerBoardTest {
protected:
    [[nodiscard]] std::string CountText() { return Well().txtCreateNumber->GetText(); }

    [[nodiscard]] engine::GameObject& BuyMorePopup() {
        return UIManager::Existing()->pfb_GamePlay->PopupBuyMore->GetGameObject();
    }

    // The reward slimes flying right now.
    [[nodiscard]] std::vector<engine::GameObject*> FlyingSlimes() {
        // Slimes are recognised by picture: a renderer counts if it shows the same sprite object
        // that the facade gives for this key.
        const engine::Sprite* slime = Facade::Instance()->GetSpriteGameplay("VFXSlime");
        std::vector<engine::GameObject*> flying;
        for (engine::SpriteRenderer* picture :
             World().FindObjectsOfType<engine::SpriteRenderer>()) {
            if (picture->GetSprite() == slime) {
                flying.push_back(&picture->GetGameObject());
            }
        }
        return flying;
    }

    // Callers take this count before and after an event and compare the two. The cast to a
    // reference throws std::bad_cast if the world runs on any other audio.
    [[nodiscard]] int EffectsPlayed(const char* clip) {
        int count = 0;
        for (const auto& played :
             dynamic_cast<engine::RecordingAudio&>(World().GetAudio()).Effects()) {
            count += played.Clip == clip ? 1 : 0;
        }
        return count;
    }
};

TEST_F(WellControllerTest, StartOfLevelShowsTheLevelsSummons) {
    // The arguments are the board's width, its height and the summons the level grants.
    StartLevel(6, 6, 3);
    EXPECT_EQ(Well().GetCurrentCreateNumber(), 3);
    EXPECT_EQ(CountText(), "3");
    // No frame passes before the check, so the setter itself has to refresh the text.
    Well().SetCurrentCreateNumber(8);
    EXPECT_EQ(CountText(), "8");
}

TEST_F(WellControllerTest, TouchSummonsOneAtOnceThenOneEveryTenthOfASecondUntilOutOfSummons) {
    StartLevel(6, 6, 3);
    ASSERT_FALSE(BuyMorePopup().ActiveSelf());

    Well().OnTouchDown();
    EXPECT_EQ(Spawner().ListMonster.size(), 1u);
    EXPECT_EQ(Well().GetCurrentCreateNumber(), 2);
    EXPECT_EQ(CountText(), "2");

    // The checks sit halfway between beats, clear of frame rounding: one monster at 0.05 s, two at
    // 0.15 s, three at 0.25 s.
    m_World.Advance(0.05f);
    EXPECT_EQ(Spawner().ListMonster.size(), 1u);
    m_World.Advance(0.1f);
    EXPECT_EQ(Spawner().ListMonster.size(), 2u);
    m_World.Advance(0.1f);
    EXPECT_EQ(Spawner().ListMonster.size(), 3u);
    // Time enough for several more beats, but the three summons are spent.
    m_World.Advance(0.5f);
    EXPECT_EQ(Spawner().ListMonster.size(), 3u);
    EXPECT_EQ(MonstersOnBoard(), 3);
    for (BaseMonsterController* monster : Spawner().ListMonster) {
        EXPECT_EQ(monster->CurrentStat.Level, 1);
        EXPECT_NE(monster->CurrentStat.MONSTER_TYPE, ::MONSTER_TYPE::SLIME_TYPE5);
    }
    EXPECT_EQ(Well().GetCurrentCreateNumber(), 0);
    EXPECT_EQ(CountText(), "0");
    // Running out during the fill does not open the popup; it takes a further touch with the count
    // at 0.
    EXPECT_FALSE(BuyMorePopup().ActiveSelf());

    Well().OnTouchDown();
    EXPECT_TRUE(BuyMorePopup().ActiveSelf()) << "no summons left: the buy-more popup opens";
    EXPECT_EQ(Spawner().ListMonster.size(), 3u);
}

TEST_F(WellControllerTest, TouchOnTheWellItselfReachesIt) {
    StartLevel(6, 6, 2);
    UIManager::Existing()->DeactivateAllPopup();  // nothing of the interface in the way
    const engine::Camera* camera = engine::Camera::Main(World());
    ASSERT_NE(camera, nullptr);
    const glm::vec3 well = Well().GetGameObject().transform.GetPosition();
    // Aims one unit above the well's origin and projects that point to the screen position a
    // finger would touch.
    const glm::vec3 screen =
        camera->WorldToScreenPoint(well + glm::vec3(0.0f, 1.0f, 0.0f), World().ScreenSize());
    // Both halves of the tap are queued before the frame that handles them.
    World().GetInput().Push({engine::PointerPhase::DOWN, {screen.x, screen.y}, 0});
    World().GetInput().Push({engine::PointerPhase::UP, {screen.x, screen.y}, 0});
    m_World.Frame();
    // The bounds leave room for a timed repeat within the frame: one summon leaves 1 of the 2, two
    // leave 0.
    EXPECT_GE(Spawner().ListMonster.size(), 1u);
    EXPECT_LE(Well().GetCurrentCreateNumber(), 1);
}

TEST_F(WellControllerTest, FillStopsWhenTheBoardIsFullAndKeepsTheRest) {
    // Two cells for five summons: the fill places 2 monsters and has to keep 5 - 2 = 3.
    StartLevel(2, 1, 5);
    Well().OnTouchDown();
    m_World.Advance(0.5f);
    EXPECT_EQ(MonstersOnBoard(), 2);
    EXPECT_EQ(Well().GetCurrentCreateNumber(), 3);
    EXPECT_EQ(CountText(), "3");

    Well().OnTouchDown();
    m_World.Advance(0.3f);
    EXPECT_EQ(Spawner().ListMonster.size(), 2u);
    EXPECT_EQ(Well().GetCurrentCreateNumber(), 3) << "a full board takes no summon";
    // The popup answers to an empty count, not to a lack of room, so it stays closed with 3
    // summons left.
    EXPECT_FALSE(BuyMorePopup().ActiveSelf());
}

TEST_F(WellControllerTest, OnlySuccessfulSummonsAreCounted) {
    StartLevel(1, 1, 4);
    // Fills the only cell through the spawner, which leaves the well's count at 4.
    ASSERT_NE(Spawner().CreateANewMonster(::MONSTER_TYPE::SLIME, 2, {1, 1}), nullptr);
    // Calls a single attempt directly instead of touching the well, so exactly one "Full Grid"
    // line is expected.
    EXPECT_FALSE(Well().OnClickCreate());
    EXPECT_EQ(Log().Count(engine::LogLevel::ERROR, "Full Grid"), 1);
    EXPECT_EQ(Well().GetCurrentCreateNumber(), 4);
}

TEST_F(WellControllerTest, TouchIsIgnoredUnlessInteractableWhileTheLevelIsPlayed) {
    struct Case {
        const char* Name;
        ::GAME_STATE State;
        bool Interactable;
        int Count;
    };
    // Rows with summons left would expose a summon that should not happen; rows with none left
    // would expose a popup that should not open.
    const Case cases[] = {
        {"ended, summons left", ::GAME_STATE::END, true, 2},
        {"ended, none left", ::GAME_STATE::END, true, 0},
        {"paused", ::GAME_STATE::PAUSE, true, 0},
        {"not interactable, summons left", ::GAME_STATE::START, false, 2},
        {"not interactable, none left", ::GAME_STATE::START, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StartLevel(6, 6, c.Count);
        // StartLevel leaves the level in START, so another state can only be set after it.
        if (c.State != ::GAME_STATE::START) {
            Manager().SetGAME_STATE(c.State);
        }
        Well().SetInteractable(c.Interactable);
        Well().OnTouchDown();
        // Long enough for a fill timer started by mistake to show itself.
        m_World.Advance(0.3f);
        EXPECT_TRUE(Spawner().ListMonster.empty());
        EXPECT_EQ(Well().GetCurrentCreateNumber(), c.Count);
        EXPECT_FALSE(BuyMorePopup().ActiveSelf());
        // The rows share one world, so the flag is put back before the next one.
        Well().SetInteractable(true);
    }
}

TEST_F(WellControllerTest, CollectedGoalOnAClearCellSendsASlimeBackIntoTheWell) {
    struct Case {
        const char* Name;
        bool Monster;
        bool Target;
        ::GRID_TYPE Type;
        int Reward;
    };
    // The rule behind the rows: the cell must hold no target, and it must be NORMAL or have a
    // monster on it. A WET cell therefore earns nothing when empty but 1 under a monster.
    const Case cases[] = {
        {"empty NORMAL cell", false, false, ::GRID_TYPE::NORMAL, 1},
        {"empty WET cell", false, false, ::GRID_TYPE::WET, 0},
        {"cell under a monster", true, false, ::GRID_TYPE::WET, 1},
        {"cell holding a target", false, true, ::GRID_TYPE::NORMAL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cell gets the row's type and no target of its own, so only what the row adds stands
        // on it.
        StartLevel(6, 6, 2, {{GridPosition(3, 3), c.Type, ::TARGET_TYPE::NONE, 1}});
        if (c.Monster) {
            ASSERT_NE(Spawner().CreateANewMonster(::MONSTER_TYPE::SLIME, 2, {3, 3}), nullptr);
        }
        if (c.Target) {
            ASSERT_NE(Spawner().CreateANewTarget(::TARGET_TYPE::ROCK, 2, {3, 3}), nullptr);
        }
        m_World.Frame();  // a frame of its own: at most two of one sound start in a frame
        const int sounds = EffectsPlayed("ONE_TARGET_COMPLETE");
        EventHandler::ExecuteEvent<GridController*>(EventID::m_collect_one_target_grid,
                                                    &Cell(3, 3));
        // The sound is immediate and the same in all rows, because the cell is judged only after
        // the 0.3 s wait.
        EXPECT_EQ(EffectsPlayed("ONE_TARGET_COMPLETE"), sounds + 1);

        m_World.Advance(0.25f);
        EXPECT_TRUE(FlyingSlimes().empty()) << "nothing before 0.3 s";
        m_World.Advance(0.1f);
        // At 0.25 + 0.1 = 0.35 s the wait is over and a slime, if one was earned, is in flight.
        ASSERT_EQ(FlyingSlimes().size(), static_cast<std::size_t>(c.Reward));
        EXPECT_EQ(Well().GetCurrentCreateNumber(), 2) << "the count rises only on arrival";
        // This brings the time to 0.8 s, by when the slime has landed and been counted.
        m_World.Advance(0.45f);
        EXPECT_TRUE(FlyingSlimes().empty());
        EXPECT_EQ(Well().GetCurrentCreateNumber(), 2 + c.Reward);
        EXPECT_EQ(CountText(), std::to_string(2 + c.Reward));
    }
}

TEST_F(WellControllerTest, RewardSlimeFliesFromTheCellToTheWell) {
    StartLevel(6, 6, 0);
    EventHandler::ExecuteEvent<GridController*>(EventID::m_collect_one_target_grid, &Cell(5, 4));
    // Just past the 0.3 s wait, so the slime has flown for only about 0.02 s.
    m_World.Advance(0.32f);
    const std::vector<engine::GameObject*> flying = FlyingSlimes();
    ASSERT_EQ(flying.size(), 1u);
    const glm::vec3 cell = Cell(5, 4).GetGameObject().transform.GetPosition();
    const glm::vec3 well = Well().GetGameObject().transform.GetPosition();
    const glm::vec3 at = flying[0]->transform.GetPosition();
    EXPECT_LT(glm::distance(at, cell), glm::distance(cell, well) * 0.25f) << "just left the cell";
    m_World.Advance(0.2f);
    const glm::vec3 midway = flying[0]->transform.GetPosition();
    // The path need not be straight: the slime must have come nearer to the well without going
    // farther from the cell than the well is.
    EXPECT_LT(glm::distance(midway, well), glm::distance(at, well));
    EXPECT_LT(glm::distance(midway, cell), glm::distance(well, cell));
}

TEST_F(WellControllerTest, CollectedTargetRewardsWhenItsCellIsLeftClear) {
    StartLevel(6, 6, 1);
    BaseTargetController* standing = Spawner().CreateANewTarget(::TARGET_TYPE::ROCK, 2, {1, 1});
    BaseTargetController* gone = Spawner().CreateANewTarget(::TARGET_TYPE::ROCK, 2, {2, 1});
    ASSERT_NE(standing, nullptr);
    ASSERT_NE(gone, nullptr);
    // A dead piece keeps its pointer to its last cell, so that cell can still be found from it.
    gone->Dead();  // off the board: its NORMAL cell is empty now

    EventHandler::ExecuteEvent<BaseTargetController*>(EventID::m_collect_one_target, standing);
    EventHandler::ExecuteEvent<BaseTargetController*>(EventID::m_collect_one_target, gone);
    m_World.Advance(0.8f);
    // Only the dead rock pays: 1 + 1 = 2. The standing one still occupies its cell.
    EXPECT_EQ(Well().GetCurrentCreateNumber(), 2);
}

TEST_F(WellControllerTest, NoRewardOnceTheLevelIsNoLongerPlayed) {
    StartLevel(6, 6, 0);
    EventHandler::ExecuteEvent<GridController*>(EventID::m_collect_one_target_grid, &Cell(1, 1));
    // The first goal was accepted in START, but its reward is still waiting when the level ends,
    // so it must be dropped at the check.
    Manager().SetGAME_STATE(::GAME_STATE::END);  // before the 0.3 s check
    // Counted after the first event, whose own sound would otherwise blur the result for the
    // second.
    const int sounds = EffectsPlayed("ONE_TARGET_COMPLETE");
    EventHandler::ExecuteEvent<GridController*>(EventID::m_collect_one_target_grid, &Cell(2, 1));
    EXPECT_EQ(EffectsPlayed("ONE_TARGET_COMPLETE"), sounds) << "ignored outside START";
    // Longer than the 0.8 s within which the tests above see a reward arrive.
    m_World.Advance(1.0f);
    EXPECT_TRUE(FlyingSlimes().empty());
    EXPECT_EQ(Well().GetCurrentCreateNumber(), 0);
}

TEST_F(WellControllerTest, DestroyedWellDropsItsSubscriptions) {
    const std::string_view names[] = {
        EventID::m_start_turn, EventID::m_next_turn,          EventID::m_start_game,
        EventID::m_end_game,   EventID::m_collect_one_target, EventID::m_collect_one_target_grid};
    std::vector<std::size_t> before;
    for (std::string_view name : names) {
        const auto list = EventHandler::GetActionList(name);
        // An event may have no list at all, which counts as zero subscribers.
        before.push_back(list ? list->size() : 0u);
    }
    // No frame runs before the lists are read again, so the well has to unsubscribe during Destroy
    // itself.
    World().Destroy(Well().GetGameObject());
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(std::string(names[i]));
        const auto list = EventHandler::GetActionList(names[i]);
        // Exactly one entry must go per event, and other listeners stay. Had the well not
        // subscribed to an event nobody else uses, 0 - 1 would wrap to the largest size_t and the
        // check would fail.
        EXPECT_EQ(list ? list->size() : 0u, before[i] - 1);
    }
}

}  // namespace
