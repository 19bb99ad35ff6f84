/*
 * Publishes monster-deletion events and checks how the bin turns them into summons on the spawner:
 * each third deletion raises the create number by one and sets the bin's counter back to zero.
 */
#include <gtest/gtest.h>

#include "engine/WorldText.h"
#include "pieces/BinController.h"
#include "pieces/SpawnerTestSupport.h"

namespace {

class BinControllerTest : public SpawnerBoardTest {
protected:
    void DeleteMonsters(int count) {
        for (int i = 0; i < count; ++i) {
            EventHandler::ExecuteEvent(EventID::m_delete_monster);
        }
    }
};

TEST_F(BinControllerTest, EveryThirdDeletionGivesOneSummonBack) {
    StartLevel(6, 6, 4);
    struct Step {
        int Deletions;
        int Count;
        int Pending;
    };
    // Each row adds to the deletions before it within one level. From 4 summons, the third
    // deletion gives 5 with 0 pending, the fifth leaves 5 with 2 pending, and the sixth gives 6.
    const Step steps[] = {{1, 4, 1}, {1, 4, 2}, {1, 5, 0}, {2, 5, 2}, {1, 6, 0}};
    int done = 0;
    for (const Step& step : steps) {
        DeleteMonsters(step.Deletions);
        done += step.Deletions;
        SCOPED_TRACE("after " + std::to_string(done) + " deletions");
        EXPECT_EQ(Well().GetCurrentCreateNumber(), step.Count);
        EXPECT_EQ(Well().txtCreateNumber->GetText(), std::to_string(step.Count));
        EXPECT_EQ(Map().BinController->deleteNumber, step.Pending);
    }
}

TEST_F(BinControllerTest, CountOfDeletionsStartsAgainInEveryLevel) {
    StartLevel(6, 6, 0);
    DeleteMonsters(2);
    // Restarting with two deletions pending is the point: if they carried over, the next single
    // deletion would already give a summon.
    StartLevel(6, 6, 0);
    EXPECT_EQ(Map().BinController->deleteNumber, 0);
    DeleteMonsters(2);
    EXPECT_EQ(Well().GetCurrentCreateNumber(), 0) << "two deletions in this level are not three";
    DeleteMonsters(1);
    EXPECT_EQ(Well().GetCurrentCreateNumber(), 1);
}

TEST_F(BinControllerTest, BinWithoutBoardCountsWithoutRefunding) {
    StartLevel(6, 6, 0);
    // Without the map manager the third deletion still wraps the counter to 0, but the create
    // number stays put.
    Map().BinController->mapManager = nullptr;
    DeleteMonsters(3);
    EXPECT_EQ(Map().BinController->deleteNumber, 0);
    EXPECT_EQ(Well().GetCurrentCreateNumber(), 0);
}

}  // namespace
