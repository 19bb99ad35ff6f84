/*
 * Checks undo in the map editor, first on MapMakerHistory alone with small made-up drawings and
 * then through the whole screen with Ctrl+Z. The history compares a new drawing with the last
 * committed one, so an action that changes nothing adds no step. The screen tests copy the cells
 * after their actions and expect undo to walk back through those copies, newest first. LastLine
 * must name the kind of step undone and how many are left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapMakerScreen.h"
#include "editor/MapMakerHistory.h"
#include "engine/ui/CanvasGroup.h"

namespace {

// A 1 x 1 drawing told apart by its one cell's level.
MapMakerSnapshot Drawing(int mark) {
    return {1, 1, {Record(1, 1, GRID_TYPE::NORMAL, TARGET_TYPE::NONE, mark)}};
}

TEST(MapMakerHistoryTest, KeepsTheNewestStepsUpToItsCapAndSkipsNoChange) {
    MapMakerHistory history;
    // The reset supplies the drawing that the first commit is compared with, which is why
    // committing the same one again is refused.
    history.Reset(Drawing(0));
    EXPECT_FALSE(history.Commit(Drawing(0), "stroke")) << "nothing changed";
    // Five more than the cap, so the five oldest steps have to fall out.
    const int steps = static_cast<int>(MapMakerHistory::MaxSteps) + 5;
    for (int i = 1; i <= steps; ++i) {
        EXPECT_TRUE(history.Commit(Drawing(i), "stroke"));
    }
    EXPECT_EQ(history.Steps(), MapMakerHistory::MaxSteps);
    // Back from the newest: each undo gives the drawing before its step, down to the oldest kept.
    for (int i = steps - 1; i >= steps - static_cast<int>(MapMakerHistory::MaxSteps); --i) {
        const auto undone = history.Undo();
        ASSERT_TRUE(undone.has_value());
        EXPECT_EQ(undone->Drawing, Drawing(i));
        // The drawing undone to becomes the committed one, so the next change is compared with
        // what the board now shows.
        EXPECT_EQ(history.Committed(), Drawing(i));
    }
    EXPECT_FALSE(history.Undo().has_value()) << "the oldest steps were let go";
}

TEST(MapMakerUndoTest, CtrlZTakesBackStrokesTapsAndTypedLevelsOneAtATime) {
    auto screen = MapMakerScreen::OnLevel(LevelOf(4, 2));
    pfb_MapMaker& mapMaker = screen->MapMaker();
    // The first entry is the blank board and each step adds one, six entries for five steps.
    std::vector<std::vector<MapTargetData>> states{CellRecords(mapMaker)};

    screen->TapBrush("WET");
    // Four cells are painted between one press and one release, and that makes a single step.
    screen->Stroke({screen->CentreOf(screen->Cell(1, 1)), screen->CentreOf(screen->Cell(4, 1))});
    states.push_back(CellRecords(mapMaker));
    screen->TapBrush("CARROT");
    screen->TapCell(2, 1);
    states.push_back(CellRecords(mapMaker));
    screen->TypeLevel(2, 1, "3");
    states.push_back(CellRecords(mapMaker));
    screen->TapBrush("DRY");
    screen->TapCell(2, 1);
    states.push_back(CellRecords(mapMaker));
    screen->TapCell(2, 1);  // paints what the cell holds: no step
    // DRY is still the chosen brush, so this cell does change and gives the fifth step.
    screen->TapCell(1, 2);
    states.push_back(CellRecords(mapMaker));
    ASSERT_EQ(mapMaker.History().Steps(), 5u);

    // Newest first, with the level typed in third place. A tap is reported as a stroke, and the
    // wording changes for one step left and for none.
    const char* lines[] = {
        "Undid the stroke: 4 more steps to undo",      "Undid the stroke: 3 more steps to undo",
        "Undid the level typed: 2 more steps to undo", "Undid the stroke: 1 more step to undo",
        "Undid the stroke: nothing more to undo",
    };
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(lines[i]);
        screen->Undo();
        // The last entry is the board as it stands, so the first undo must give the one before it:
        // index 6 - 2 - 0 = 4, down to 0 for the fifth undo.
        EXPECT_EQ(CellRecords(mapMaker), states[states.size() - 2 - i]);
        EXPECT_EQ(mapMaker.LastLine(), lines[i]);
    }
    EXPECT_EQ(screen->Cell(2, 1).LevelField->GetText(), "1") << "the box shows the level undone";
    screen->Undo();
    EXPECT_EQ(mapMaker.LastLine(), "Nothing to undo");
    EXPECT_EQ(CellRecords(mapMaker), states.front());
}

TEST(MapMakerUndoTest, ResetAndLoadAreOneStepEach) {
    auto screen =
        MapMakerScreen::OnLevel(LevelOf(3, 2,
                                        {Record(1, 1, GRID_TYPE::DRY, TARGET_TYPE::NONE),
                                         Record(3, 2, GRID_TYPE::NORMAL, TARGET_TYPE::WHEAT, 2)}));
    pfb_MapMaker& mapMaker = screen->MapMaker();
    screen->Tap(*mapMaker.btnLoadMap);
    const std::vector<MapTargetData> loaded = CellRecords(mapMaker);
    screen->TapBrush("POISONED");
    screen->TapCell(2, 1);
    const std::vector<MapTargetData> painted = CellRecords(mapMaker);
    screen->Tap(*mapMaker.btnResetMap);
    // The fourth step, after the first load, the stroke and the reset. The POISONED cell was not
    // saved, so this load does not bring it back.
    screen->Tap(*mapMaker.btnLoadMap);
    EXPECT_EQ(CellRecords(mapMaker), loaded);

    screen->Undo();
    EXPECT_EQ(mapMaker.LastLine(), "Undid the load: 3 more steps to undo");
    for (const MapMakerGrid* cell : mapMaker.ListMapMakerGrid) {
        EXPECT_EQ(cell->MapTargetData.GRID_TYPE, GRID_TYPE::NORMAL) << "back to the reset board";
        EXPECT_EQ(cell->MapTargetData.TARGET_TYPE, TARGET_TYPE::NONE);
    }
    screen->Undo();
    EXPECT_EQ(mapMaker.LastLine(), "Undid the reset: 2 more steps to undo");
    // The unsaved POISONED cell returns, which shows that undo takes the drawing from the history
    // and not from the level.
    EXPECT_EQ(CellRecords(mapMaker), painted);
}

TEST(MapMakerUndoTest, UndoIsNotTakenWhileTheLevelIsPlayedOrWithOtherKeys) {
    auto screen = MapMakerScreen::OnLevel(LevelOf(2, 1));
    pfb_MapMaker& mapMaker = screen->MapMaker();
    screen->TapBrush("WET");
    screen->TapCell(1, 1);
    const std::vector<MapTargetData> painted = CellRecords(mapMaker);

    screen->PressKey("Z");
    EXPECT_EQ(CellRecords(mapMaker), painted) << "Z alone is not undo";
    auto* group = mapMaker.GetGameObject().GetComponent<engine::ui::CanvasGroup>();
    // Both flags are turned off to put the editor in the state it has while the level is played.
    group->BlocksRaycasts = false;
    group->Interactable = false;
    screen->Undo();
    EXPECT_EQ(CellRecords(mapMaker), painted) << "the hidden editor keeps its drawing";
    group->BlocksRaycasts = true;
    group->Interactable = true;
    // The refused undo must not have used up the step: the same WET cell can still be taken back
    // once the editor is active again.
    screen->Undo();
    EXPECT_EQ(screen->Cell(1, 1).MapTargetData.GRID_TYPE, GRID_TYPE::NORMAL);
}

}  // namespace
