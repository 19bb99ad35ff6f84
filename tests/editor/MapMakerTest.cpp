/*
 * Drives the map editor through taps, strokes and typed levels, then checks the cells, the level
 * description and the log lines. A brush from the palette, or the eraser button, sets what the
 * pointer paints, and the cells the pointer enters take that paint. The painted cells reach the
 * level description when the save button is used, and loading copies the description back onto the
 * cells. Brush choice is state that stays in force until another is tapped, so the order of taps
 * decides the result. The tests build fresh screens, so no brush or paint carries over between
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapMakerScreen.h"
#include "editor/DrawMapTool.h"
#include "editor/MapMakerPointer.h"
#include "engine/Atlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/level/CollectItem.h"

namespace {

// The win target is optional, and a level without one reads as an empty list. The static vector is
// there so that the returned reference stays valid after the call; in the other case it points
// into the level and must not outlive it.
const std::vector<CollectItem>& Goals(const LevelConfig& level) {
    static const std::vector<CollectItem> none;
    return level.LevelData.WinTargetData ? level.LevelData.WinTargetData->ListCollectItem : none;
}

// The field for the other kind is filled with NONE, so comparing with a saved goal also proves
// that the goal does not name a target as well.
CollectItem GridGoal(GRID_TYPE type, int number) {
    return {WIN_TARGET_TYPE::GRID, TARGET_TYPE::NONE, type, number};
}

CollectItem TargetGoal(TARGET_TYPE type, int number) {
    return {WIN_TARGET_TYPE::TARGET, type, GRID_TYPE::NONE, number};
}

bool TargetShown(const MapMakerGrid& cell) {
    return cell.imgTarget->GetGameObject().ActiveInHierarchy();
}

// The names are compared as one list, so this fixes both the order and the number of brushes: five
// targets, four cell types and one hole, ten in all.
TEST(MapMakerTest, PaletteOffersThePaintableTargetsThenTheCellTypesThenTheHole) {
    auto screen = MapMakerScreen::OnLevel(LevelOf(3, 2));
    std::vector<std::string> names;
    for (const DrawItem* item : screen->MapMaker().Palette()) {
        names.emplace_back(item->Name());
        // Each of the three things a brush can paint adds one. WET gives 0 + 1 + 0 and HOLE gives
        // 0 + 0 + 1, so a sum of 1 rules out a brush that paints nothing as well as one that
        // paints two things.
        const int painted = (item->TARGET_TYPE != TARGET_TYPE::NONE ? 1 : 0) +
                            (item->GRID_TYPE != GRID_TYPE::NONE ? 1 : 0) + (item->IsHole ? 1 : 0);
        EXPECT_EQ(painted, 1) << item->Name() << " paints exactly one thing";
        EXPECT_EQ(item->txtName->GetText(), item->Name());
        EXPECT_NE(item->icon->GetSprite(), nullptr) << item->Name() << " shows its picture";
        EXPECT_EQ(item->GetGameObject().GetParent(), screen->MapMaker().Content);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"ROCK", "SMALL_FLAME", "CARROT", "WATERMELON", "WHEAT",
                                        "NORMAL", "WET", "DRY", "POISONED", "HOLE"}));
    EXPECT_EQ(screen->Brush("WET").Picture(), screen->MapMaker().GetSpriteGameplay("WET"));
    EXPECT_EQ(screen->Brush("CARROT").Picture(), screen->MapMaker().GetSpriteUI("CARROT"));
    EXPECT_EQ(screen->Brush("ROCK").Picture(), screen->MapMaker().GetSpriteUI("ROCK"));
    EXPECT_EQ(screen->Brush("HOLE").Picture(), screen->MapMaker().GetSpriteUI("NONE"))
        << "the hole shows the empty frame";
    // With NONE in both type fields, IsHole is what tells this brush from one that paints nothing.
    EXPECT_EQ(screen->Brush("HOLE").GRID_TYPE, GRID_TYPE::NONE);
    EXPECT_EQ(screen->Brush("HOLE").TARGET_TYPE, TARGET_TYPE::NONE);
}

TEST(MapMakerTest, BoardIsBuiltRowByRowAndDrawnLikeTheGameBoard) {
    auto screen = MapMakerScreen::OnLevel(LevelOf(3, 2));
    std::vector<MapTargetData> expected;
    // The comparison below is ordered, so x must run fastest: (1, 1), (2, 1), (3, 1), then (1, 2),
    // (2, 2), (3, 2). Positions count from 1, not 0.
    for (int z = 1; z <= 2; ++z) {
        for (int x = 1; x <= 3; ++x) {
            expected.push_back(Record(x, z, GRID_TYPE::NORMAL, TARGET_TYPE::NONE, 1));
        }
    }
    EXPECT_EQ(CellRecords(screen->MapMaker()), expected);
    for (const MapMakerGrid* cell : screen->MapMaker().ListMapMakerGrid) {
        EXPECT_EQ(cell->LevelField->GetText(), "1");
        EXPECT_FALSE(TargetShown(*cell));
        EXPECT_EQ(cell->imgGrid->GetSprite(), screen->MapMaker().GetSpriteGameplay("NORMAL"));
    }
    // Columns run to the right and rows upwards, as the game's camera shows the board.
    const glm::vec2 first = screen->CentreOf(screen->Cell(1, 1));
    EXPECT_GT(screen->CentreOf(screen->Cell(2, 1)).x, first.x);
    EXPECT_FLOAT_EQ(screen->CentreOf(screen->Cell(2, 1)).y, first.y);
    // Screen y grows downwards, so the upper row has the smaller y.
    EXPECT_LT(screen->CentreOf(screen->Cell(1, 2)).y, first.y);
    // The level field stays in the lower right corner of its cell.
    const engine::ui::Rect cell =
        engine::ui::RectTransform::PlacementOf(screen->Cell(1, 1).GetGameObject()).Screen;
    const glm::vec2 field = screen->CentreOf(*screen->Cell(1, 1).LevelField);
    EXPECT_GT(field.x, cell.Center().x);
    EXPECT_GT(field.y, cell.Center().y);
}

// The example layout: WET at (1, 1) and (2, 1), DRY with a level-2 CARROT at (3, 1), a WHEAT on a
// NORMAL cell at (1, 2), all painted and typed through the pointer and keyboard.
TEST(MapMakerTest, SaveStoresThePaintedCellsInOrderAndCountsTheGoals) {
    auto screen = MapMakerScreen::OnLevel(LevelOf(3, 2));
    screen->TapBrush("WET");
    screen->TapCell(1, 1);
    screen->TapCell(2, 1);
    screen->TapBrush("DRY");
    screen->TapCell(3, 1);
    // The second brush on (3, 1) adds a target to the DRY cell painted before; both must survive
    // into one record.
    screen->TapBrush("CARROT");
    screen->TapCell(3, 1);
    screen->TypeLevel(3, 1, "2");
    screen->TapBrush("WHEAT");
    screen->TapCell(1, 2);

    // The capture starts after the painting, so the counts below cover the save alone.
    engine::LogCapture capture;
    screen->Tap(*screen->MapMaker().btnSave);

    const LevelData& level = screen->Level().LevelData;
    // Six cells give four records: (2, 2) and (3, 2) are still NORMAL without a target and are
    // left out. (1, 2) is NORMAL too but is kept for its WHEAT.
    EXPECT_EQ(level.ListMapTargetData,
              (std::vector<MapTargetData>{Record(1, 1, GRID_TYPE::WET, TARGET_TYPE::NONE),
                                          Record(2, 1, GRID_TYPE::WET, TARGET_TYPE::NONE),
                                          Record(3, 1, GRID_TYPE::DRY, TARGET_TYPE::CARROT, 2),
                                          Record(1, 2, GRID_TYPE::NORMAL, TARGET_TYPE::WHEAT)}));
    // Goals stand in the order they are first met, with a cell's type before its target. The two
    // WET cells make one goal of 2, (3, 1) adds DRY and then CARROT, and the NORMAL cell adds just
    // WHEAT. CARROT counts 1 although its level is 2, because cells are counted and not levels.
    EXPECT_EQ(Goals(screen->Level()),
              (std::vector<CollectItem>{GridGoal(GRID_TYPE::WET, 2), GridGoal(GRID_TYPE::DRY, 1),
                                        TargetGoal(TARGET_TYPE::CARROT, 1),
                                        TargetGoal(TARGET_TYPE::WHEAT, 1)}));
    // The success message is logged at ERROR level, so it has to be looked for there although
    // nothing failed.
    EXPECT_EQ(capture.Count(engine::LogLevel::ERROR, "Save Successful"), 1);
    // Four kinds of goal are exactly the limit, so the message about more than four must stay
    // away.
    EXPECT_EQ(capture.Count(engine::LogLevel::ERROR, "Target lớn hơn 4"), 0);
    // The rest of the description is the level's own.
    EXPECT_EQ(level.Level, 7);
    EXPECT_EQ(level.Width, 3);
    EXPECT_EQ(level.Height, 2);
    EXPECT_EQ(level.CreateNumber, 25);
}

TEST(MapMakerTest, BrushesKeepWhatTheyDoNotPaintAndTheEraserKeepsTheLevel) {
    struct Case {
        const char* Name;
        const char* Brush;  // null: the eraser button
        MapTargetData Expected;
    };
    // All three cases start from the same cell, DRY with a CARROT at level 3, and differ in one
    // last tap. A cell brush replaces the type, a target brush replaces the target, and the eraser
    // puts both back to NORMAL and NONE. The level stays 3 throughout.
    const Case cases[] = {
        {"cell brush", "WET", Record(2, 2, GRID_TYPE::WET, TARGET_TYPE::CARROT, 3)},
        {"target brush", "WHEAT", Record(2, 2, GRID_TYPE::DRY, TARGET_TYPE::WHEAT, 3)},
        {"eraser", nullptr, Record(2, 2, GRID_TYPE::NORMAL, TARGET_TYPE::NONE, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto screen = MapMakerScreen::OnLevel(LevelOf(3, 3));
        screen->TapBrush("DRY");
        screen->TapCell(2, 2);
        screen->TapBrush("CARROT");
        screen->TapCell(2, 2);
        screen->TypeLevel(2, 2, "3");

        if (c.Brush != nullptr) {
            screen->TapBrush(c.Brush);
        } else {
            screen->Tap(*screen->MapMaker().btnDelete);
        }
        screen->TapCell(2, 2);

        const MapMakerGrid& cell = screen->Cell(2, 2);
        EXPECT_EQ(cell.MapTargetData, c.Expected);
        EXPECT_EQ(cell.LevelField->GetText(), "3");
        // The target picture must follow the record: still shown after the two brushes, hidden
        // after the eraser.
        EXPECT_EQ(TargetShown(cell), c.Expected.TARGET_TYPE != TARGET_TYPE::NONE);
        EXPECT_EQ(cell.imgGrid->GetSprite(),
                  screen->MapMaker().GetSpriteGameplay(EnumUtil::ToName(c.Expected.GRID_TYPE)));
        EXPECT_EQ(screen->Cell(1, 1).MapTargetData,
                  Record(1, 1, GRID_TYPE::NORMAL, TARGET_TYPE::NONE))
            << "no other cell changes";
    }
}

TEST(MapMakerTest, BrushStartsAsTheEraser) {
    auto screen = MapMakerScreen::OnLevel(LevelOf(2, 2));
    // Init fills the cell without touching the pointer, so the tap that follows is the pointer's
    // first action and no brush has been chosen yet.
    screen->Cell(1, 1).Init(Record(1, 1, GRID_TYPE::WET, TARGET_TYPE::WHEAT, 2));
    screen->TapCell(1, 1);
    EXPECT_EQ(screen->Cell(1, 1).MapTargetData,
              Record(1, 1, GRID_TYPE::NORMAL, TARGET_TYPE::NONE, 2));
}

TEST(MapMakerTest, StrokePaintsEveryCellItPassesAndNoOther) {
    auto screen = MapMakerScreen::OnLevel(LevelOf(4, 3));
    screen->TapBrush("POISONED");
    const DrawMapTool& tool = *screen->MapMaker().DrawMapTool;
    // From (1, 2) to (4, 2) in one jump, then up to (4, 3).
    screen->Press(screen->CentreOf(screen->Cell(1, 2)));
    EXPECT_TRUE(tool.IsDrag);
    EXPECT_TRUE(tool.Pointer->ActiveSelf()) << "the marker shows while the finger is down";
    EXPECT_EQ(screen->CentreOf(*tool.Pointer), screen->CentreOf(screen->Cell(1, 2)));
    // The move names just its end point, so (2, 2) and (3, 2) get their paint only if the tool
    // covers the way between the two positions.
    screen->MoveTo(screen->CentreOf(screen->Cell(4, 2)));
    screen->MoveTo(screen->CentreOf(screen->Cell(4, 3)));
    EXPECT_EQ(screen->CentreOf(*tool.Pointer), screen->CentreOf(screen->Cell(4, 3)));
    const glm::vec2 end = screen->CentreOf(screen->Cell(4, 3));
    EXPECT_EQ(tool.mousePos, glm::vec3(end.x, end.y, 0.0f));
    screen->Release(end);
    EXPECT_FALSE(tool.IsDrag);
    EXPECT_FALSE(tool.Pointer->ActiveSelf()) << "the marker hides when the finger comes up";

    for (int z = 1; z <= 3; ++z) {
        for (int x = 1; x <= 4; ++x) {
            // Row 2 was crossed from end to end and the last move added (4, 3), so 5 of the 12
            // cells are painted.
            const bool passed = z == 2 || (x == 4 && z == 3);
            SCOPED_TRACE("(" + std::to_string(x) + ", " + std::to_string(z) + ")");
            EXPECT_EQ(screen->Cell(x, z).MapTargetData.GRID_TYPE,
                      passed ? GRID_TYPE::POISONED : GRID_TYPE::NORMAL);
        }
    }
}

TEST(MapMakerTest, StrokeMayStartOffTheCellsAndTheMarkerRepaintsACellItReenters) {
    auto screen = MapMakerScreen::OnLevel(LevelOf(3, 1));
    screen->TapBrush("WET");
    const glm::vec2 second = screen->CentreOf(screen->Cell(2, 1));
    const engine::ui::Rect cell =
        engine::ui::RectTransform::PlacementOf(screen->Cell(2, 1).GetGameObject()).Screen;
    // Down on the board's panel below the single row: the touch surface itself, no cell.
    screen->Press({second.x, cell.Max.y + 40.0f});
    EXPECT_TRUE(screen->MapMaker().DrawMapTool->IsDrag);
    // The drag has begun although the marker lies on no cell, which is what lets a stroke start
    // beside the board.
    EXPECT_TRUE(screen->MapMaker().GetPointer()->Overlapping().empty());
    screen->MoveTo(second);
    EXPECT_EQ(screen->Cell(2, 1).MapTargetData.GRID_TYPE, GRID_TYPE::WET);
    EXPECT_EQ(screen->Cell(1, 1).MapTargetData.GRID_TYPE, GRID_TYPE::NORMAL);
    EXPECT_EQ(screen->Cell(3, 1).MapTargetData.GRID_TYPE, GRID_TYPE::NORMAL);

    // Changed behind the marker's back while it still lies on the cell: no new entry, no paint.
    screen->Cell(2, 1).Init(GRID_TYPE::DRY);
    // Two units keep the marker within the cell. Painting on each move instead of on each entry
    // would turn the cell back to WET here.
    screen->MoveTo(second + glm::vec2(2.0f, 0.0f));
    EXPECT_EQ(screen->Cell(2, 1).MapTargetData.GRID_TYPE, GRID_TYPE::DRY);
    // Leaving and coming back is a new entry.
    screen->MoveTo(screen->CentreOf(screen->Cell(3, 1)));
    screen->MoveTo(second);
    EXPECT_EQ(screen->Cell(2, 1).MapTargetData.GRID_TYPE, GRID_TYPE::WET);
    screen->Release(second);
}

TEST(MapMakerTest, MarkerShowsTheChosenBrushAndKeepsItsPictureWhenOneIsMissing) {
    auto screen = MapMakerScreen::OnLevel(LevelOf(2, 2));
    pfb_MapMaker& mapMaker = screen->MapMaker();
    const engine::ui::Image& marker = *mapMaker.GetPointer()->imgPointer;
    EXPECT_EQ(mapMaker.GetPointer()->CurrentDrawItem, nullptr) << "the eraser to begin with";

    screen->TapBrush("CARROT");
    // Addresses are compared: the pointer must hold the palette's own item, not an equal copy.
    EXPECT_EQ(mapMaker.GetPointer()->CurrentDrawItem, &screen->Brush("CARROT"));
    EXPECT_EQ(marker.GetSprite(), mapMaker.GetSpriteUI("CARROT"));
    screen->TapBrush("DRY");
    EXPECT_EQ(marker.GetSprite(), mapMaker.GetSpriteGameplay("DRY"));

    // An atlas without the cell pictures: the brush is chosen, the picture stays.
    engine::Atlas empty("Empty");
    engine::Atlas* cells = mapMaker.SourceGameplay;
    // SourceGameplay is a plain pointer to a local atlas that is destroyed before the screen, so
    // the real atlas has to be put back before the test ends.
    mapMaker.SourceGameplay = &empty;
    screen->TapBrush("WET");
    EXPECT_EQ(mapMaker.GetPointer()->CurrentDrawItem, &screen->Brush("WET"));
    // The expected picture is looked up in the saved atlas, since GetSpriteGameplay would now
    // search the empty one.
    EXPECT_EQ(marker.GetSprite(), cells->Find("DRY"));
    mapMaker.SourceGameplay = cells;

    screen->Tap(*mapMaker.btnDelete);
    EXPECT_EQ(mapMaker.GetPointer()->CurrentDrawItem, nullptr);
    // No brush and a missing picture are different cases: the first clears the marker, the second
    // leaves the old picture standing.
    EXPECT_EQ(marker.GetSprite(), nullptr) << "the eraser clears the picture";
}

TEST(MapMakerTest, MoreThanFourKindsOfGoalKeepTheFirstFour) {
    struct Case {
        const char* Name;
        std::vector<MapTargetData> Cells;
        std::vector<CollectItem> Goals;
        // How often a save is expected to log that there are more than four kinds.
        int CutLines;
    };
    // The limit is on kinds, not on cells. In the first case POISONED comes fifth and is dropped,
    // yet the WET cell after it still raises the first goal to 2. In the second case the CARROT
    // cells at (1, 1) and (3, 1) join into one goal of 2, which leaves four kinds and nothing to
    // cut.
    const Case cases[] = {
        {"five kinds",
         {Record(1, 1, GRID_TYPE::WET, TARGET_TYPE::NONE),
          Record(2, 1, GRID_TYPE::DRY, TARGET_TYPE::SMALL_FLAME),
          Record(3, 1, GRID_TYPE::NORMAL, TARGET_TYPE::WATERMELON),
          Record(1, 2, GRID_TYPE::POISONED, TARGET_TYPE::NONE),
          Record(2, 2, GRID_TYPE::WET, TARGET_TYPE::NONE)},
         {GridGoal(GRID_TYPE::WET, 2), GridGoal(GRID_TYPE::DRY, 1),
          TargetGoal(TARGET_TYPE::SMALL_FLAME, 1), TargetGoal(TARGET_TYPE::WATERMELON, 1)},
         1},
        {"four kinds",
         {Record(1, 1, GRID_TYPE::WET, TARGET_TYPE::CARROT),
          Record(3, 1, GRID_TYPE::NORMAL, TARGET_TYPE::CARROT),
          Record(1, 2, GRID_TYPE::POISONED, TARGET_TYPE::WHEAT)},
         {GridGoal(GRID_TYPE::WET, 1), TargetGoal(TARGET_TYPE::CARROT, 2),
          GridGoal(GRID_TYPE::POISONED, 1), TargetGoal(TARGET_TYPE::WHEAT, 1)},
         0},
        {"nothing painted", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto screen = MapMakerScreen::OnLevel(LevelOf(3, 2));
        for (const MapTargetData& record : c.Cells) {
            // The record goes straight into the cell it names, without brushes. GridPosition is
            // dereferenced, so the records listed above must have one.
            screen->Cell(record.GridPosition->PosX(), record.GridPosition->PosZ()).Init(record);
        }
        engine::LogCapture capture;
        screen->Tap(*screen->MapMaker().btnSave);
        EXPECT_EQ(screen->Level().LevelData.ListMapTargetData.size(), c.Cells.size());
        // Goals gives an empty list for a missing win target too, so this check is needed to show
        // that saving a blank board still sets one.
        ASSERT_TRUE(screen->Level().LevelData.WinTargetData.has_value());
        EXPECT_EQ(Goals(screen->Level()), c.Goals);
        EXPECT_EQ(capture.Count(engine::LogLevel::ERROR, "Target lớn hơn 4"), c.CutLines);
    }
}

// Nothing can be collected from a hole, so it is no goal of either kind; it is still stored, as
// the board's shape.
TEST(MapMakerTest, HoleIsStoredButIsNoGoal) {
    auto screen = MapMakerScreen::OnLevel(LevelOf(3, 1));
    screen->Cell(1, 1).Init(Record(1, 1, GRID_TYPE::NORMAL, TARGET_TYPE::CARROT));
    // NONE for both type and target makes a hole. A blank NORMAL cell would be left out of the
    // save, but a hole is kept, so three cells give three records and a single goal.
    screen->Cell(2, 1).Init(Record(2, 1, GRID_TYPE::NONE, TARGET_TYPE::NONE));
    screen->Cell(3, 1).Init(Record(3, 1, GRID_TYPE::NONE, TARGET_TYPE::NONE));
    screen->MapMaker().OnSave();
    EXPECT_EQ(screen->Level().LevelData.ListMapTargetData.size(), 3u);
    EXPECT_EQ(Goals(screen->Level()),
              (std::vector<CollectItem>{TargetGoal(TARGET_TYPE::CARROT, 1)}));
}

TEST(MapMakerTest, LoadAfterResetRestoresTheSavedLayoutWithItsLevels) {
    auto screen = MapMakerScreen::OnLevel(LevelOf(3, 2));
    screen->TapBrush("WATERMELON");
    screen->TapCell(2, 2);
    screen->TypeLevel(2, 2, "3");
    screen->TapBrush("WET");
    screen->TapCell(1, 1);
    screen->Tap(*screen->MapMaker().btnSave);
    // Taken from the whole board, blank cells included, so the comparison after the load also
    // catches a cell that should have stayed blank.
    const std::vector<MapTargetData> saved = CellRecords(screen->MapMaker());

    screen->Tap(*screen->MapMaker().btnResetMap);
    for (const MapMakerGrid* cell : screen->MapMaker().ListMapMakerGrid) {
        EXPECT_EQ(cell->MapTargetData.GRID_TYPE, GRID_TYPE::NORMAL);
        EXPECT_EQ(cell->MapTargetData.TARGET_TYPE, TARGET_TYPE::NONE);
        EXPECT_FALSE(TargetShown(*cell));
    }
    EXPECT_EQ(screen->Cell(2, 2).LevelField->GetText(), "3") << "a reset keeps the levels";
    // The reset kept the 3, so without a different level typed here the load could not be seen to
    // restore it.
    screen->TypeLevel(2, 2, "9");
    EXPECT_EQ(screen->Cell(2, 2).MapTargetData.LevelTarget, 9);
    EXPECT_EQ(screen->Level().LevelData.ListMapTargetData.size(), 2u)
        << "the description only changes on a save";

    screen->Tap(*screen->MapMaker().btnLoadMap);
    EXPECT_EQ(CellRecords(screen->MapMaker()), saved);
    EXPECT_EQ(screen->Cell(2, 2).LevelField->GetText(), "3");
    EXPECT_TRUE(TargetShown(screen->Cell(2, 2)));
    EXPECT_EQ(screen->Cell(2, 2).imgTarget->GetSprite(),
              screen->MapMaker().GetSpriteUI("WATERMELON"));
}

TEST(MapMakerTest, LoadSkipsRecordsOutsideASmallerBoardAndShowsTargetsWithoutBrushes) {
    // The checks below use positions in this list: 0 and 3 lie on the 3 x 2 board. Of the others,
    // one has x 4 beyond the width, one has z 3 beyond the height, and (0, 0) lies below the first
    // position. TREE has no brush in the palette and must still load.
    const std::vector<MapTargetData> records = {
        Record(1, 1, GRID_TYPE::NORMAL, TARGET_TYPE::ROCK, 2),
        Record(4, 1, GRID_TYPE::WET, TARGET_TYPE::NONE),
        Record(2, 3, GRID_TYPE::DRY, TARGET_TYPE::CARROT),
        Record(3, 2, GRID_TYPE::POISONED, TARGET_TYPE::TREE),
        Record(0, 0, GRID_TYPE::WET, TARGET_TYPE::NONE),
    };
    auto screen = MapMakerScreen::OnLevel(LevelOf(3, 2, records));
    screen->Tap(*screen->MapMaker().btnLoadMap);

    EXPECT_EQ(screen->Cell(1, 1).MapTargetData, records[0]);
    EXPECT_EQ(screen->Cell(3, 2).MapTargetData, records[3]);
    EXPECT_EQ(screen->Cell(1, 1).LevelField->GetText(), "2");
    EXPECT_EQ(screen->Cell(1, 1).imgTarget->GetSprite(), screen->MapMaker().GetSpriteUI("ROCK"));
    EXPECT_EQ(screen->Cell(3, 2).imgTarget->GetSprite(), screen->MapMaker().GetSpriteUI("TREE"));
    EXPECT_TRUE(TargetShown(screen->Cell(3, 2)));
    EXPECT_EQ(screen->Cell(3, 2).imgGrid->GetSprite(),
              screen->MapMaker().GetSpriteGameplay("POISONED"));
    // Six cells less the two loaded ones leave 4. (1, 1) is NORMAL but carries a ROCK, so it does
    // not count as plain.
    int plain = 0;
    for (const MapMakerGrid* cell : screen->MapMaker().ListMapMakerGrid) {
        plain += cell->MapTargetData.GRID_TYPE == GRID_TYPE::NORMAL &&
                         cell->MapTargetData.TARGET_TYPE == TARGET_TYPE::NONE
                     ? 1
                     : 0;
    }
    EXPECT_EQ(plain, 4) << "the records outside the 3 x 2 board changed nothing";
    EXPECT_EQ(screen->Level().LevelData.ListMapTargetData, records) << "loading changes nothing";
}

TEST(MapMakerTest, LevelFieldTakesOnlyWholeNumbers) {
    struct Case {
        const char* Typed;
        int Level;
    };
    // Text that is refused leaves the 5 typed before it. "2a" is not read as 2 and the minus sign
    // is not accepted, while leading zeros are, so "007" gives 7.
    const Case cases[] = {{"4", 4},  {"12", 12}, {"", 5},   {"x", 5},
                          {"-2", 5}, {"2a", 5},  {"007", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.Typed + "\"");
        auto screen = MapMakerScreen::OnLevel(LevelOf(2, 1));
        // A 5 differs from the 1 a new cell starts with, so refused text can be told from a fall
        // back to the start value.
        screen->TypeLevel(1, 1, "5");
        screen->TypeLevel(1, 1, c.Typed);
        EXPECT_EQ(screen->Cell(1, 1).MapTargetData.LevelTarget, c.Level);
    }
}

TEST(MapMakerTest, WithoutALevelTheScreenBuildsNoBoardAndSavesNothing) {
    // The capture must exist before the screen, because the message about the missing board is
    // logged while the screen is built.
    engine::LogCapture capture;
    auto screen = MapMakerScreen::OnLevel(nullptr);
    EXPECT_TRUE(screen->MapMaker().ListMapMakerGrid.empty());
    EXPECT_EQ(screen->MapMaker().Palette().size(), 10u) << "the palette needs no level";
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::ERROR, "no cell is made"), 1);

    screen->Tap(*screen->MapMaker().btnSave);
    screen->Tap(*screen->MapMaker().btnLoadMap);
    // Counted after both taps, so a load that logged the same line would make it 2.
    EXPECT_EQ(capture.Count(engine::LogLevel::ERROR, "The map maker has no level to save into"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::ERROR, "Save Successful"), 0);
}

}  // namespace
