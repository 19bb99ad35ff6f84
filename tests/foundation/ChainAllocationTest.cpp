#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounting.h"
#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/NullAudio.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "flow/GameManager.h"
#include "meta/pfb_Home.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/CreatorWellController.h"
#include "support/PlayedLevel.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

namespace {

using playedlevel::Board;
using playedlevel::PlayedLevel;

constexpr int kSide = 9;
constexpr uint64_t kSeed = 77;
constexpr int kTopLevel = 5;
constexpr int kRounds = 10;
// The round in which the two top-level slimes merge and the board explodes.
constexpr int kExplosionRound = 4;

// What one cell holds after a play: the kind and level of its slime (0 for none).
struct CellHolds {
    int Kind = 0;
    int Level = 0;
    friend bool operator==(const CellHolds&, const CellHolds&) = default;
};

// Plays the big board through the pointer queue, as a finger would: two top-level slimes put
// down, the well filling the board, then rounds of merging the highest equal pair (the top-level
// pair in one round, which explodes), each followed by a tap on the well. Between frames the
// driver itself allocates nothing, so what the frames allocate is all that is counted.
class ChainDriver {
public:
    explicit ChainDriver(PlayedLevel& level) : m_Level(level) {}

    // Allocations made by frames while counting.
    std::size_t Allocations = 0;
    int CountedFrames = 0;
    int Merges = 0;
    bool Counting = false;

    // One play from the home screen to the home screen, the random numbers seeded alike.
    void Play(std::vector<CellHolds>& boardAfterRounds) {
        TestWorld& world = m_Level.World();
        engine::Rng().SetSeed(kSeed);
        world.Tap(*UIManager::Existing()->pfb_Home->btnStart);
        m_Level.Place(::MONSTER_TYPE::SLIME, kTopLevel, 5, 5);
        m_Level.Place(::MONSTER_TYPE::SLIME, kTopLevel, 5, 4);
        TapWell();
        Wait(10.0f);
        m_Counting = Counting;
        for (int round = 0; round < kRounds; ++round) {
            if (round == kExplosionRound) {
                Drag(m_Level.Cell(5, 5), m_Level.Cell(5, 4));
                ++Merges;
                Wait(8.0f);  // the giant's droplets, their chains and its leave
            } else if (MergeHighestPair()) {
                ++Merges;
                Wait(2.0f);
            }
            TapWell();
            Wait(1.0f);
        }
        m_Counting = false;
        boardAfterRounds = Board();
        world.Tap(*UIManager::Existing()->pfb_GamePlay->btnHome);
        world.Tap(*UIManager::Existing()->pfb_GamePlay->PopupAskHome->btnYes);
    }

private:
    void Frame() {
        const std::size_t before = AllocationsSoFar();
        m_Level.World().Frame();
        if (m_Counting) {
            Allocations += AllocationsSoFar() - before;
            ++CountedFrames;
        }
    }
    void Wait(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / TestWorld::FrameSeconds));
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
    }
    void Push(engine::PointerPhase phase, glm::vec2 at) {
        m_Level.World().World().GetInput().Push({phase, at, 0});
        Frame();
    }
    glm::vec2 ScreenOf(const engine::Component& thing) {
        return m_Level.World().ScreenOf(thing.GetGameObject().transform.GetPosition());
    }
    void TapWell() {
        const glm::vec2 at = ScreenOf(*m_Level.Map().CreatorWellController);
        Push(engine::PointerPhase::DOWN, at);
        Push(engine::PointerPhase::UP, at);
    }
    void Drag(GridController& from, GridController& to) {
        const glm::vec2 a = ScreenOf(from);
        const glm::vec2 b = ScreenOf(to);
        Push(engine::PointerPhase::DOWN, a);
        for (int step = 1; step <= 6; ++step) {
            Push(engine::PointerPhase::MOVE, a + (b - a) * (static_cast<float>(step) / 6.0f));
            Frame();
        }
        Push(engine::PointerPhase::UP, b);
    }
    // Merges the equal pair of the highest level below the top (first in board order).
    bool MergeHighestPair() {
        GridController* bestFrom = nullptr;
        GridController* bestTo = nullptr;
        int bestLevel = 0;
        for (int x = 1; x <= kSide; ++x) {
            for (int z = 1; z <= kSide; ++z) {
                const BaseMonsterController* a = TestWorld::MonsterOn(m_Level.Cell(x, z));
                if (a == nullptr || a->CurrentStat.Level >= kTopLevel ||
                    a->CurrentStat.Level <= bestLevel) {
                    continue;
                }
                for (int i = 1; i <= kSide && bestFrom != &m_Level.Cell(x, z); ++i) {
                    for (int j = 1; j <= kSide; ++j) {
                        const BaseMonsterController* b = TestWorld::MonsterOn(m_Level.Cell(i, j));
                        if (b != nullptr && b != a && b->CurrentStat == a->CurrentStat) {
                            bestFrom = &m_Level.Cell(x, z);
                            bestTo = &m_Level.Cell(i, j);
                            bestLevel = a->CurrentStat.Level;
                            break;
                        }
                    }
                }
            }
        }
        if (bestFrom == nullptr) {
            return false;
        }
        Drag(*bestFrom, *bestTo);
        return true;
    }
    std::vector<CellHolds> Board() {
        std::vector<CellHolds> cells;
        for (int x = 1; x <= kSide; ++x) {
            for (int z = 1; z <= kSide; ++z) {
                const BaseMonsterController* monster = TestWorld::MonsterOn(m_Level.Cell(x, z));
                cells.push_back(monster == nullptr
                                    ? CellHolds{}
                                    : CellHolds{static_cast<int>(monster->CurrentStat.MONSTER_TYPE),
                                                monster->CurrentStat.Level});
            }
        }
        return cells;
    }

    PlayedLevel& m_Level;
    bool m_Counting = false;
};

// Merges, droplets, chains, an explosion and the well refilling, played three times alike: the
// first plays grow every pool and list to what the chain needs (tweens and routines whose handles
// are still kept by pooled copies hold their blocks a while, so one play is not always enough),
// so the last must take nothing from the heap in any of its frames.
TEST(ChainAllocationTest, APlayOfAChainPlayedBeforeAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the address sanitizer the block pool hands every block to the heap";
#endif
    // Ads that answer at once, so no test ad covers the home screen between the plays.
    PlayedLevel level({Board{kSide, kSide, {}}}, 1000, /*startFirst=*/false,
                      std::make_shared<fakeads::AdLog>());
    level.StopRecordingEvents();
    level.World().World().SetAudio(std::make_unique<engine::NullAudio>());
    ChainDriver driver(level);

    std::vector<CellHolds> firstBoard;
    driver.Play(firstBoard);
    const int firstMerges = driver.Merges;
    std::vector<CellHolds> board;
    driver.Play(board);

    driver.Counting = true;
    driver.Play(board);

    // The same chain every time (else the plays before would not have warmed this one).
    ASSERT_EQ(firstBoard, board);
    ASSERT_GE(firstMerges, kRounds - 1);
    ASSERT_GT(driver.CountedFrames, 1000);
    EXPECT_EQ(driver.Allocations, 0u) << "over " << driver.CountedFrames << " frames";
}

}  // namespace
