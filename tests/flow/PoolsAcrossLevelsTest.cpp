// Level after level, the pools keep what they hand out and no more: every level end returns the
// board, its pieces and effects, and the stores stay the size of what the levels ever needed.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/Constant.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "flow/level/LevelData.h"
#include "foundation/CreateController.h"
#include "foundation/SmartPool.h"
#include "pieces/BaseMonsterController.h"
#include "support/LevelPlayer.h"
#include "support/PlayedLevel.h"
#include "support/SeededChances.h"
#include "ui/PopupAskHome.h"
#include "ui/PopupLose.h"
#include "ui/PopupWin.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

namespace {

using playedlevel::Board;
using playedlevel::PlayedLevel;
using playedlevel::Player;

struct PoolFigures {
    std::size_t Stored = 0;
    int32_t Made = 0;
};

// Every pool of the game's list, by the name it is asked for.
std::map<std::string, PoolFigures> ReadPools() {
    std::map<std::string, PoolFigures> figures;
    const CreateController* controller = CreateController::Existing();
    const Core::Pool::SmartPool* pools = Core::Pool::SmartPool::Existing();
    if (controller == nullptr || pools == nullptr) {
        ADD_FAILURE() << "no pools in the first world";
        return figures;
    }
    for (const ObjectPoolItem& item : controller->ListItemPool) {
        if (const Core::Pool::Pool* pool = pools->FindPool(item.poolObject.Get())) {
            figures[item._name] = {pool->StoredCount(), pool->NextId()};
        }
    }
    return figures;
}

struct Cell {
    int X;
    int Z;
};

// Two equal slimes on the board, the second to be dragged onto the first; none when there are
// no such two.
std::vector<Cell> EqualPair(PlayedLevel& level) {
    std::vector<Cell> slimes;
    const ::LevelData& data = *level.Manager().CurrentLevelData;
    for (int x = 1; x <= data.Width; ++x) {
        for (int z = 1; z <= data.Height; ++z) {
            if (level.MonsterAt(x, z) != nullptr) {
                slimes.push_back({x, z});
            }
        }
    }
    for (std::size_t i = 0; i < slimes.size(); ++i) {
        for (std::size_t j = i + 1; j < slimes.size(); ++j) {
            const BaseMonsterController* a = level.MonsterAt(slimes[i].X, slimes[i].Z);
            const BaseMonsterController* b = level.MonsterAt(slimes[j].X, slimes[j].Z);
            if (b->IsSameMonster(a->CurrentStat)) {
                return {slimes[j], slimes[i]};
            }
        }
    }
    return {};
}

Board Dry(int side, int x, int z) {
    return Board{side, side, {{x, z, ::GRID_TYPE::DRY}}};
}

TEST(PoolsAcrossLevelsTest, StoresStayFlatOverTwoHundredLevelsLeftAtRandomMoments) {
    constexpr int kStarts = 200;
    // The first few levels play every board and every way out; after them nothing new is needed.
    constexpr int kFirstFew = 20;
    auto ads = std::make_shared<fakeads::AdLog>();
    ads->Fill = false;
    const Board busy{7,
                     7,
                     {{1, 1, ::GRID_TYPE::NORMAL, ::TARGET_TYPE::SMALL_FLAME, 1},
                      {7, 7, ::GRID_TYPE::NORMAL, ::TARGET_TYPE::ROCK, 1},
                      {2, 2, ::GRID_TYPE::WET}}};
    PlayedLevel level({Dry(5, 3, 3), Dry(6, 2, 2), busy}, 12, true, ads);
    Player player(level);
    TestWorld& world = level.World();
    const UIManager& screens = Player::Screens();
    SeededChances random(20261226);
    const auto playing = [&] { return level.Manager().GetGAME_STATE() == ::GAME_STATE::START; };
    const auto buttonsWork = [&] {
        const engine::ui::CanvasGroup* group = screens.pfb_GamePlay->CanvasComponent;
        return group == nullptr || group->Interactable;
    };

    std::map<std::string, PoolFigures> firstFew;
    for (int start = 1; start <= kStarts; ++start) {
        const std::map<std::string, PoolFigures> now = ReadPools();
        for (const auto& [name, figures] : now) {
            SCOPED_TRACE(name + " at start " + std::to_string(start));
            // Each copy at most once: the store never outgrows what the pool ever made.
            ASSERT_LE(figures.Stored, static_cast<std::size_t>(figures.Made));
            if (start <= kFirstFew) {
                firstFew[name].Stored = std::max(firstFew[name].Stored, figures.Stored);
                firstFew[name].Made = std::max(firstFew[name].Made, figures.Made);
            } else {
                ASSERT_LE(figures.Stored, firstFew[name].Stored);
                ASSERT_LE(figures.Made, firstFew[name].Made);
            }
        }

        // Summons and merges (droplets, level-ups, goal icons), each followed by a wait of its
        // own length, so levels are left at all sorts of moments.
        for (int move = random.Chance(5); move > 0 && playing(); --move) {
            const std::vector<Cell> pair = EqualPair(level);
            if (!pair.empty() && random.Chance(3) != 0) {
                player.DragCell(pair[0].X, pair[0].Z, pair[1].X, pair[1].Z);
            } else if (player.Well().GetCurrentCreateNumber() > 0) {
                player.TapWell();
            }
            world.Advance(random.Seconds(0.8f));
        }
        world.Frame();

        if (!playing()) {
            player.WaitForWinPopup(4.0f);
            world.Tap(random.Chance(2) == 0 ? *screens.pfb_Result->PopupWin->btnNextLevel
                                     : *screens.pfb_Result->PopupWin->btnHome);
        } else {
            for (int wait = 0; wait < 600 && playing() && !buttonsWork(); ++wait) {
                world.Frame();
            }
            level.World().Root()->PlayerData->SetCurrentLife(Constant::MaxLife);
            if (!playing()) {
                player.WaitForWinPopup(4.0f);
                world.Tap(*screens.pfb_Result->PopupWin->btnHome);
            } else if (random.Chance(2) == 0) {
                world.Tap(*screens.pfb_GamePlay->btnHome);
                world.Tap(*screens.pfb_GamePlay->PopupAskHome->btnYes);
            } else {
                world.Tap(*screens.pfb_GamePlay->btnSurrender);
                world.Tap(*screens.pfb_GamePlay->PopupAskHome->btnYes);
                world.Tap(random.Chance(2) == 0 ? *screens.pfb_Result->PopupLose->btnPlayAgain
                                         : *screens.pfb_Result->PopupLose->btnHome);
            }
        }
        if (!playing()) {
            level.Manager().LevelOverride = 1 + (start % 3);
            world.Tap(*screens.pfb_Home->btnStart);
        }
        ASSERT_TRUE(playing()) << "leaving level " << start << " started no other";
    }
    EXPECT_FALSE(firstFew.empty());
}

}  // namespace
