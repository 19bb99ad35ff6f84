// Leaving a level at any moment, by any way out, leaves nothing of it in the next level: the next
// board starts clean, stays as it was laid out while nobody touches it, and plays normally.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "content/ArtKeys.h"
#include "content/MapMakerTemplates.h"
#include "editor/LevelEditor.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/Constant.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "flow/level/LevelData.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "harness/LevelInvariants.h"
#include "meta/pfb_Home.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/CreatorWellController.h"
#include "pieces/SpawnerManager.h"
#include "support/LevelPlayer.h"
#include "support/PlayedLevel.h"
#include "support/SeededChances.h"
#include "ui/PopupLose.h"
#include "ui/PopupWin.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

namespace {

using playedlevel::Board;
using playedlevel::CellState;
using playedlevel::PlayedLevel;
using playedlevel::Player;
using playedlevel::Record;

constexpr int kBigSide = 9;
// The shipped slimes' highest level: two of them merged set off the board's explosion.
constexpr int kTopLevel = ArtKeys::MaxMonsterLevel;

// How the level is left, and how the next one is started.
enum class Way {
    HOME,                  // the gameplay screen's home button, then start on the home screen
    SURRENDER_PLAY_AGAIN,  // surrender, then the lose popup's play again
    SURRENDER_HOME,        // surrender, the lose popup's home, then start
    WIN_NEXT_LEVEL,        // the win popup's next level
    WIN_HOME,              // the win popup's home, then start
    MAP_MAKER_ESCAPE,      // Escape back to the map maker, then its play button
};

// What the level is doing when it is left.
enum class Moment { MID_FILL, MID_ENTRANCE, EXPLOSION, GIANT, MID_CHAIN, HELD_SLIME };

struct Cell {
    int X;
    int Z;
};

struct Case {
    const char* Name;
    Moment When;
    Way How;
};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.Name;
}

// The level the boards below are left for: a few goals of each kind, so that anything acting on
// it from the level before shows.
const Board kNextBoard{6,
                       6,
                       {{2, 2, ::GRID_TYPE::NORMAL, ::TARGET_TYPE::ROCK, 1},
                        {5, 5, ::GRID_TYPE::NORMAL, ::TARGET_TYPE::ROCK, 2},
                        {3, 3, ::GRID_TYPE::WET},
                        {4, 4, ::GRID_TYPE::POISONED},
                        {1, 6, ::GRID_TYPE::NORMAL, ::TARGET_TYPE::CARROT, 1}}};

// A level whose only goal is the DRY cell at (x, z): merging onto it wins at the drop.
Board WonAtTheDrop(int side, int x, int z) {
    return Board{side, side, {{x, z, ::GRID_TYPE::DRY}}};
}

// A busy level: goals of each kind, a small flame (its death transforms its cell), a rock.
Board Busy(int side) {
    return Board{side,
                 side,
                 {{1, 1, ::GRID_TYPE::NORMAL, ::TARGET_TYPE::SMALL_FLAME, 1},
                  {side, side, ::GRID_TYPE::NORMAL, ::TARGET_TYPE::ROCK, 1},
                  {2, 2, ::GRID_TYPE::WET}}};
}

class LevelBoundaryTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const Case& c = GetParam();
        const bool fromMapMaker = c.How == Way::MAP_MAKER_ESCAPE;
        const int summons = c.When == Moment::MID_ENTRANCE ? 3 : 40;
        // No interstitial covers the result screen's popups.
        m_Ads->Fill = false;
        m_Level = std::make_unique<PlayedLevel>(
            std::initializer_list<Board>{FirstBoard(c), kNextBoard}, summons, !fromMapMaker, m_Ads);
        m_Player = std::make_unique<Player>(*m_Level);
        if (fromMapMaker) {
            RegisterMapMakerTemplates(m_Level->World().World());
            m_Editor = LevelEditor::Open(m_Level->World().World(), {1});
            ASSERT_NE(m_Editor, nullptr);
            m_Level->World().Frame();
            m_Level->World().Tap(*m_Editor->btnPlay);
            ASSERT_TRUE(m_Editor->IsPlaying());
        }
        ASSERT_EQ(m_Level->Manager().GetGAME_STATE(), ::GAME_STATE::START);
    }

    static Board FirstBoard(const Case& c) {
        switch (c.When) {
            case Moment::EXPLOSION:
                return c.How == Way::MAP_MAKER_ESCAPE ? Busy(kBigSide)
                                                      : WonAtTheDrop(kBigSide, 5, 5);
            case Moment::GIANT:
                return WonAtTheDrop(3, 2, 2);
            case Moment::MID_CHAIN:
                return c.How == Way::MAP_MAKER_ESCAPE ? Busy(6) : WonAtTheDrop(6, 3, 3);
            case Moment::MID_FILL:
            case Moment::MID_ENTRANCE:
            case Moment::HELD_SLIME:
                return Busy(kBigSide);
        }
        return Busy(kBigSide);
    }

    // Brings the level to the moment.
    void Reach(Moment when) {
        Player& p = *m_Player;
        switch (when) {
            case Moment::MID_FILL:
                p.TapWell();
                p.World().Advance(0.25f);
                ASSERT_GT(p.Well().GetCurrentCreateNumber(), 0) << "the fill is still running";
                break;
            case Moment::MID_ENTRANCE:
                p.TapWell();
                p.World().Advance(0.45f);
                ASSERT_EQ(p.Well().GetCurrentCreateNumber(), 0) << "every summon is out";
                break;
            case Moment::EXPLOSION:
            case Moment::GIANT: {
                const int centre = when == Moment::GIANT ? 2 : 5;
                p.Put(::MONSTER_TYPE::SLIME, kTopLevel, centre, centre);
                p.Put(::MONSTER_TYPE::SLIME, kTopLevel, centre, centre - 1);
                p.DragCell(centre, centre - 1, centre, centre);
                p.World().Advance(when == Moment::GIANT ? 2.0f : 1.0f);
                break;
            }
            case Moment::MID_CHAIN: {
                // A full board of level-2 slimes of the four kinds, two equal SLIMEs side by side.
                const ::MONSTER_TYPE kinds[] = {::MONSTER_TYPE::SLIME_TYPE2,
                                                ::MONSTER_TYPE::SLIME_TYPE3,
                                                ::MONSTER_TYPE::SLIME_TYPE4};
                for (int x = 1; x <= 6; ++x) {
                    for (int z = 1; z <= 6; ++z) {
                        const bool pair = x == 3 && (z == 3 || z == 4);
                        if (m_Level->Cell(x, z).isEmpty) {
                            p.Put(pair ? ::MONSTER_TYPE::SLIME : kinds[(x + z) % 3], 2, x, z);
                        }
                    }
                }
                p.DragCell(3, 4, 3, 3);
                p.World().Advance(0.6f);
                break;
            }
            case Moment::HELD_SLIME:
                p.Put(::MONSTER_TYPE::SLIME, 1, 4, 4);
                p.Put(::MONSTER_TYPE::SLIME, 1, 6, 4);
                p.Hold(p.ScreenOfCell(4, 4), {p.ScreenOfCell(6, 4)});
                break;
        }
    }

    // Leaves the level and starts the next one the way `how` says.
    void Leave(Way how) {
        Player& p = *m_Player;
        TestWorld& world = p.World();
        const UIManager& screens = Player::Screens();
        switch (how) {
            case Way::HOME:
                world.Tap(*screens.pfb_GamePlay->btnHome);
                world.Tap(*screens.pfb_GamePlay->PopupAskHome->btnYes);  // it asks first
                world.Tap(*screens.pfb_Home->btnStart);
                break;
            case Way::SURRENDER_PLAY_AGAIN:
                world.Tap(*screens.pfb_GamePlay->btnSurrender);
                world.Tap(*screens.pfb_GamePlay->PopupAskHome->btnYes);  // it asks first
                world.Tap(*screens.pfb_Result->PopupLose->btnPlayAgain);
                break;
            case Way::SURRENDER_HOME:
                world.Tap(*screens.pfb_GamePlay->btnSurrender);
                world.Tap(*screens.pfb_GamePlay->PopupAskHome->btnYes);  // it asks first
                world.Tap(*screens.pfb_Result->PopupLose->btnHome);
                world.Tap(*screens.pfb_Home->btnStart);
                break;
            case Way::WIN_NEXT_LEVEL:
                p.WaitForWinPopup(4.0f);
                world.Tap(*screens.pfb_Result->PopupWin->btnNextLevel);
                break;
            case Way::WIN_HOME:
                p.WaitForWinPopup(4.0f);
                world.Tap(*screens.pfb_Result->PopupWin->btnHome);
                world.Tap(*screens.pfb_Home->btnStart);
                break;
            case Way::MAP_MAKER_ESCAPE:
                world.World().GetInput().PushKey({"Escape"});
                world.Frame();
                ASSERT_FALSE(m_Editor->IsPlaying());
                world.Tap(*m_Editor->btnPlay);
                ASSERT_TRUE(m_Editor->IsPlaying());
                break;
        }
    }

    std::shared_ptr<fakeads::AdLog> m_Ads = std::make_shared<fakeads::AdLog>();
    std::unique_ptr<PlayedLevel> m_Level;
    std::unique_ptr<Player> m_Player;
    LevelEditor* m_Editor = nullptr;
};

TEST_P(LevelBoundaryTest, TheNextLevelStartsCleanStaysAsLaidOutAndPlays) {
    const Case& c = GetParam();
    Reach(c.When);
    if (HasFatalFailure()) {
        return;
    }
    const int levelLeft = m_Level->Manager().CurrentLevelData->Level;
    Leave(c.How);
    if (HasFatalFailure()) {
        return;
    }
    Player& p = *m_Player;
    ASSERT_EQ(m_Level->Manager().GetGAME_STATE(), ::GAME_STATE::START);
    const bool won = c.How == Way::WIN_NEXT_LEVEL || c.How == Way::WIN_HOME;
    EXPECT_EQ(m_Level->Manager().CurrentLevelData->Level, won ? levelLeft + 1 : levelLeft);
    EXPECT_EQ(LevelInvariants::AfterStart(p.World().World()), std::vector<std::string>{})
        << "right after the start";

    // Long enough for anything the old level left running (an explosion, a giant's leave).
    const std::vector<CellState> laidOut = p.Snapshot();
    p.World().Advance(7.0f);
    EXPECT_EQ(p.Snapshot(), laidOut) << "nobody touched the board";
    EXPECT_EQ(LevelInvariants::AfterStart(p.World().World()), std::vector<std::string>{})
        << "7 s later, untouched";

    // One move: the well fills the board with its own summons, each slime on its cell.
    const int summons = p.Well().GetCurrentCreateNumber();
    ASSERT_GT(summons, 0);
    p.TapWell();
    p.World().Advance(static_cast<float>(summons) * CreatorWellController::CreateInterval + 1.0f);
    int slimes = 0;
    for (const CellState& cell : p.Snapshot()) {
        const GridController& grid = m_Level->Cell(cell.X, cell.Z);
        if (const BaseMonsterController* monster = m_Level->MonsterAt(cell.X, cell.Z)) {
            ++slimes;
            const glm::vec3 at = monster->GetGameObject().transform.GetPosition();
            const glm::vec3 home = grid.GetGameObject().transform.GetPosition();
            EXPECT_NEAR(at.x, home.x, 0.01f) << cell;
            EXPECT_NEAR(at.z, home.z, 0.01f) << cell;
        }
    }
    EXPECT_GT(slimes, 0);
    EXPECT_EQ(p.Well().GetCurrentCreateNumber(), summons - slimes)
        << "every summon spent is a slime on this board";
}

INSTANTIATE_TEST_SUITE_P(
    LeftEarly, LevelBoundaryTest,
    testing::Values(
        Case{"MidFillByHome", Moment::MID_FILL, Way::HOME},
        Case{"MidFillBySurrenderAndPlayAgain", Moment::MID_FILL, Way::SURRENDER_PLAY_AGAIN},
        Case{"MidFillBySurrenderAndHome", Moment::MID_FILL, Way::SURRENDER_HOME},
        Case{"MidFillByMapMakerEscape", Moment::MID_FILL, Way::MAP_MAKER_ESCAPE},
        Case{"MidEntranceByHome", Moment::MID_ENTRANCE, Way::HOME},
        Case{"MidEntranceBySurrenderAndPlayAgain", Moment::MID_ENTRANCE, Way::SURRENDER_PLAY_AGAIN},
        Case{"MidEntranceByMapMakerEscape", Moment::MID_ENTRANCE, Way::MAP_MAKER_ESCAPE},
        Case{"DuringAnExplosionByNextLevel", Moment::EXPLOSION, Way::WIN_NEXT_LEVEL},
        Case{"DuringAnExplosionByWinAndHome", Moment::EXPLOSION, Way::WIN_HOME},
        Case{"DuringAnExplosionByMapMakerEscape", Moment::EXPLOSION, Way::MAP_MAKER_ESCAPE},
        Case{"WithAGiantLeftByNextLevel", Moment::GIANT, Way::WIN_NEXT_LEVEL},
        Case{"WithAGiantLeftByMapMakerEscape", Moment::GIANT, Way::MAP_MAKER_ESCAPE},
        Case{"MidChainByNextLevel", Moment::MID_CHAIN, Way::WIN_NEXT_LEVEL},
        Case{"MidChainByMapMakerEscape", Moment::MID_CHAIN, Way::MAP_MAKER_ESCAPE},
        Case{"HoldingASlimeByMapMakerEscape", Moment::HELD_SLIME, Way::MAP_MAKER_ESCAPE}),
    CaseName);

TEST(MapMakerPlayTest, EscapeBeforeTheWinPopupShowsNoWinAndAsksForNoAd) {
    auto ads = std::make_shared<fakeads::AdLog>();
    PlayedLevel level({WonAtTheDrop(3, 2, 2)}, 10, false, ads);
    RegisterMapMakerTemplates(level.World().World());
    LevelEditor* editor = LevelEditor::Open(level.World().World(), {1});
    ASSERT_NE(editor, nullptr);
    level.World().Frame();
    level.World().Tap(*editor->btnPlay);
    ASSERT_TRUE(editor->IsPlaying());
    Player player(level);
    player.Put(::MONSTER_TYPE::SLIME, 1, 2, 2);
    player.Put(::MONSTER_TYPE::SLIME, 1, 2, 1);
    const int coins = level.World().Root()->PlayerData->GetCoin();

    player.DragCell(2, 1, 2, 2);  // onto the DRY cell: the level is won
    level.World().Advance(1.0f);
    ASSERT_EQ(level.Manager().GetGAME_STATE(), ::GAME_STATE::END);
    level.World().World().GetInput().PushKey({"Escape"});
    level.World().Frame();
    ASSERT_FALSE(editor->IsPlaying());
    level.World().Advance(3.0f);

    EXPECT_FALSE(Player::Screens().pfb_Result->PopupWin->GetGameObject().ActiveSelf());
    EXPECT_EQ(ads->Count("interstitial"), 0);
    EXPECT_EQ(level.World().Root()->PlayerData->GetCoin(), coins);
}

// Counts the level starts ("start_game").
struct StartCounter {
    StartCounter() { EventHandler::RegisterEvent<>(EventID::m_start_game, Handler()); }
    ~StartCounter() { EventHandler::UnregisterEvent<>(EventID::m_start_game, Handler()); }
    StartCounter(const StartCounter&) = delete;
    StartCounter& operator=(const StartCounter&) = delete;

    engine::Delegate<void()> Handler() {
        return engine::Delegate<void()>::Bind<&StartCounter::OnStart>(this);
    }
    void OnStart() { ++Count; }
    int Count = 1;  // the first level is under way
};

// A player who plays a little and leaves at a random moment, level after level, from one seed:
// every level starts clean.
TEST(LevelAfterLevelTest, RandomEarlyLeavesStartEveryLevelClean) {
    constexpr int kStarts = 150;
    auto ads = std::make_shared<fakeads::AdLog>();
    ads->Fill = false;
    // Levels 1 and 2 are won by a merge onto their DRY cell; a win past the last stored level
    // plays a stored one at random.
    PlayedLevel level({WonAtTheDrop(5, 3, 3), WonAtTheDrop(6, 2, 2), Busy(7), kNextBoard}, 12, true,
                      ads);
    Player player(level);
    TestWorld& world = level.World();
    const UIManager& screens = Player::Screens();
    SeededChances random(20261225);
    // Two equal slimes on the board, or none.
    const auto equalPair = [&]() -> std::vector<Cell> {
        std::vector<Cell> slimes;
        const ::LevelData& data = *level.Manager().CurrentLevelData;
        for (int x = 1; x <= data.Width; ++x) {
            for (int z = 1; z <= data.Height; ++z) {
                if (level.MonsterAt(x, z) != nullptr) {
                    slimes.push_back({x, z});
                }
            }
        }
        std::shuffle(slimes.begin(), slimes.end(), random.Engine());
        // Mostly the player aims at a goal: a slime standing on a cell to clean first.
        if (random.Chance(4) != 0) {
            std::stable_partition(slimes.begin(), slimes.end(), [&](const Cell& c) {
                return level.Cell(c.X, c.Z).GridData.GridProperties->GRID_TYPE !=
                       ::GRID_TYPE::NORMAL;
            });
        }
        for (std::size_t i = 0; i < slimes.size(); ++i) {
            for (std::size_t j = i + 1; j < slimes.size(); ++j) {
                const BaseMonsterController* a = level.MonsterAt(slimes[i].X, slimes[i].Z);
                const BaseMonsterController* b = level.MonsterAt(slimes[j].X, slimes[j].Z);
                if (b->IsSameMonster(a->CurrentStat)) {
                    return {slimes[j], slimes[i]};  // onto the earlier one
                }
            }
        }
        return {};
    };
    const auto playing = [&] { return level.Manager().GetGAME_STATE() == ::GAME_STATE::START; };
    const auto buttonsWork = [&] {
        const engine::ui::CanvasGroup* group = screens.pfb_GamePlay->CanvasComponent;
        return group == nullptr || group->Interactable;
    };

    StartCounter started;
    int wins = 0;
    for (int start = 1; start <= kStarts; ++start) {
        const std::vector<std::string> problems = LevelInvariants::AfterStart(world.World());
        ASSERT_EQ(problems, std::vector<std::string>{}) << "start " << start;

        // A few moves, each followed by a random wait.
        for (int move = random.Chance(5); move > 0 && playing(); --move) {
            const std::vector<Cell> pair = equalPair();
            if (!pair.empty() && (random.Chance(3) != 0 || player.Well().GetCurrentCreateNumber() == 0)) {
                player.DragCell(pair[0].X, pair[0].Z, pair[1].X, pair[1].Z);
            } else if (player.Well().GetCurrentCreateNumber() > 0) {
                player.TapWell();
            }
            world.Advance(random.Seconds(0.5f));
        }
        world.Frame();  // a win decided by the last move

        // Out by a way the player has at this moment.
        if (!playing()) {
            ++wins;
            player.WaitForWinPopup(4.0f);
            world.Tap(random.Chance(2) == 0 ? *screens.pfb_Result->PopupWin->btnNextLevel
                                     : *screens.pfb_Result->PopupWin->btnHome);
        } else {
            for (int wait = 0; wait < 600 && playing() && !buttonsWork(); ++wait) {
                world.Frame();  // the turn plays out; the bar rests until it ends
            }
            if (!playing()) {
                ++wins;
                player.WaitForWinPopup(4.0f);
                world.Tap(*screens.pfb_Result->PopupWin->btnNextLevel);
            } else {
                level.World().Root()->PlayerData->SetCurrentLife(Constant::MaxLife);
                switch (random.Chance(3)) {
                    case 0:
                        world.Tap(*screens.pfb_GamePlay->btnHome);
                        world.Tap(*screens.pfb_GamePlay->PopupAskHome->btnYes);  // it asks first
                        break;
                    case 1:
                        world.Tap(*screens.pfb_GamePlay->btnSurrender);
                        world.Tap(*screens.pfb_GamePlay->PopupAskHome->btnYes);  // it asks first
                        world.Tap(*screens.pfb_Result->PopupLose->btnPlayAgain);
                        break;
                    default:
                        world.Tap(*screens.pfb_GamePlay->btnSurrender);
                        world.Tap(*screens.pfb_GamePlay->PopupAskHome->btnYes);  // it asks first
                        world.Tap(*screens.pfb_Result->PopupLose->btnHome);
                        break;
                }
            }
        }
        if (!playing()) {
            // From the home screen any of the levels, so the easy ones keep coming back.
            level.Manager().LevelOverride = 1 + random.Chance(4);
            world.Tap(*screens.pfb_Home->btnStart);
        }
        ASSERT_EQ(started.Count, start + 1) << "leaving level " << start << " started no other";
        ASSERT_TRUE(playing());
    }
    EXPECT_GT(wins, 0) << "some levels were won and left by the win popup";
}

}  // namespace
