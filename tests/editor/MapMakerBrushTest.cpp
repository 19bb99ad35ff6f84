/*
 * Paints cells with the brushes and the eraser through real taps and strokes, then checks the
 * record a cell keeps, what it draws and what the map maker says. A brush is chosen first and then
 * applied to cells, and the tests that check messages start listening between those two steps. The
 * last test carries painted cells on through the save button and reads the level data that
 * results.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MapMakerScreen.h"
#include "engine/ui/Image.h"
#include "flow/level/CollectItem.h"
#include "foundation/EnumUtil.h"

namespace {

// Compared with the said lines as a whole string, so a change of wording in the map maker has to
// be made here too.
constexpr const char* kHoleRefusal = "A hole takes no target: paint a cell type on it first";

// Asks for activity in the hierarchy, so a target under a hidden parent counts as not shown.
bool TargetShown(const MapMakerGrid& cell) {
    return cell.imgTarget->GetGameObject().ActiveInHierarchy();
}

// Counts the lines the map maker says from now on.
std::shared_ptr<std::vector<std::string>> Listen(pfb_MapMaker& mapMaker) {
    // The listener holds its own share of the list, because it stays registered in the map maker
    // after the caller's pointer has gone out of scope.
    auto lines = std::make_shared<std::vector<std::string>>();
    mapMaker.Said.AddListener([lines](const std::string& line) { lines->push_back(line); });
    return lines;
}

// Runs a table of start record, brush and expected record. The target level is 3 throughout to
// show that painting leaves it alone: a hole over a level 3 carrot clears the cell type and the
// target but keeps the 3.
TEST(MapMakerBrushTest, RockAndHoleBrushesAndWhatAHoleTakes) {
    struct Case {
        const char* Name;
        MapTargetData Start;
        const char* Brush;  // null: the eraser button
        MapTargetData Expected;
        bool Refused;
    };
    const Case cases[] = {
        {"rock onto a WET cell", Record(2, 2, GRID_TYPE::WET, TARGET_TYPE::NONE, 3), "ROCK",
         Record(2, 2, GRID_TYPE::WET, TARGET_TYPE::ROCK, 3), false},
        {"hole over a carrot on DRY", Record(2, 2, GRID_TYPE::DRY, TARGET_TYPE::CARROT, 3), "HOLE",
         Record(2, 2, GRID_TYPE::NONE, TARGET_TYPE::NONE, 3), false},
        {"hole over a hole", Record(2, 2, GRID_TYPE::NONE, TARGET_TYPE::NONE, 3), "HOLE",
         Record(2, 2, GRID_TYPE::NONE, TARGET_TYPE::NONE, 3), false},
        {"carrot onto a hole", Record(2, 2, GRID_TYPE::NONE, TARGET_TYPE::NONE, 3), "CARROT",
         Record(2, 2, GRID_TYPE::NONE, TARGET_TYPE::NONE, 3), true},
        {"rock onto a hole", Record(2, 2, GRID_TYPE::NONE, TARGET_TYPE::NONE, 3), "ROCK",
         Record(2, 2, GRID_TYPE::NONE, TARGET_TYPE::NONE, 3), true},
        {"cell type fills a hole", Record(2, 2, GRID_TYPE::NONE, TARGET_TYPE::NONE, 3), "WET",
         Record(2, 2, GRID_TYPE::WET, TARGET_TYPE::NONE, 3), false},
        {"eraser fills a hole", Record(2, 2, GRID_TYPE::NONE, TARGET_TYPE::NONE, 3), nullptr,
         Record(2, 2, GRID_TYPE::NORMAL, TARGET_TYPE::NONE, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto screen = MapMakerScreen::OnLevel(LevelOf(3, 3));
        // Sets the start record directly, so no earlier brush stroke or message takes part in the
        // case.
        screen->Cell(2, 2).Init(c.Start);
        if (c.Brush != nullptr) {
            screen->TapBrush(c.Brush);
        } else {
            screen->Tap(*screen->MapMaker().btnDelete);
        }
        // Listening starts after the brush is chosen, so only what the tap on the cell causes is
        // collected.
        const auto lines = Listen(screen->MapMaker());
        screen->TapCell(2, 2);

        const MapMakerGrid& cell = screen->Cell(2, 2);
        EXPECT_EQ(cell.MapTargetData, c.Expected);
        EXPECT_EQ(TargetShown(cell), c.Expected.TARGET_TYPE != TARGET_TYPE::NONE);
        // The cell type alone makes a hole; an empty target does not, as the WET cell without a
        // target shows.
        const bool hole = c.Expected.GRID_TYPE == GRID_TYPE::NONE;
        EXPECT_EQ(cell.LevelField->GetGameObject().ActiveSelf(), !hole)
            << "a hole shows no level box";
        if (hole) {
            EXPECT_EQ(cell.imgGrid->GetSprite(), nullptr) << "a hole is a plain dark patch";
            EXPECT_LT(cell.imgGrid->Color.a, 1.0f) << "the board shows through a hole";
        } else {
            EXPECT_EQ(cell.imgGrid->GetSprite(),
                      screen->MapMaker().GetSpriteGameplay(EnumUtil::ToName(c.Expected.GRID_TYPE)));
            EXPECT_EQ(cell.imgGrid->Color.a, 1.0f);
        }
        // Compares the whole list: a refusal is said exactly once, and an accepted tap says
        // nothing.
        EXPECT_EQ(*lines,
                  c.Refused ? std::vector<std::string>{kHoleRefusal} : std::vector<std::string>{});
    }
}

// The stroke is one press on cell 1 and one move straight to cell 4. The refusal can only come
// from cells 2 and 3, so this also checks that cells between two pointer positions are painted.
TEST(MapMakerBrushTest, TargetStrokeOverHolesPaintsTheRestAndSaysSoOnce) {
    auto screen = MapMakerScreen::OnLevel(LevelOf(4, 1));
    screen->TapBrush("HOLE");
    screen->TapCell(2, 1);
    screen->TapCell(3, 1);
    screen->TapBrush("WATERMELON");
    const auto lines = Listen(screen->MapMaker());
    screen->Stroke({screen->CentreOf(screen->Cell(1, 1)), screen->CentreOf(screen->Cell(4, 1))});

    EXPECT_EQ(screen->Cell(1, 1).MapTargetData.TARGET_TYPE, TARGET_TYPE::WATERMELON);
    EXPECT_EQ(screen->Cell(4, 1).MapTargetData.TARGET_TYPE, TARGET_TYPE::WATERMELON);
    for (const int x : {2, 3}) {
        EXPECT_EQ(screen->Cell(x, 1).MapTargetData,
                  Record(x, 1, GRID_TYPE::NONE, TARGET_TYPE::NONE));
    }
    EXPECT_EQ(*lines, std::vector<std::string>{kHoleRefusal}) << "one line for the stroke";
}

// A rock is a goal of its kind like any other target; a hole is kept as the board's shape and is
// no goal.
TEST(MapMakerBrushTest, SavedRocksAreARockGoalAndHolesAreNone) {
    auto screen = MapMakerScreen::OnLevel(LevelOf(3, 2));
    screen->TapBrush("ROCK");
    screen->Stroke({screen->CentreOf(screen->Cell(1, 1)), screen->CentreOf(screen->Cell(2, 1))});
    screen->TypeLevel(2, 1, "2");
    screen->TapBrush("HOLE");
    screen->TapCell(3, 2);
    screen->Tap(*screen->MapMaker().btnSave);

    const LevelData& level = screen->Level().LevelData;
    // Six cells give three records, as untouched NORMAL cells are left out. They come row by row,
    // with the hole in row 2 last.
    EXPECT_EQ(level.ListMapTargetData,
              (std::vector<MapTargetData>{Record(1, 1, GRID_TYPE::NORMAL, TARGET_TYPE::ROCK),
                                          Record(2, 1, GRID_TYPE::NORMAL, TARGET_TYPE::ROCK, 2),
                                          Record(3, 2, GRID_TYPE::NONE, TARGET_TYPE::NONE)}));
    // Stops the test here if there is no goal, since the next check reads through the optional.
    ASSERT_TRUE(level.WinTargetData.has_value());
    // Both rocks, of levels 1 and 2, fold into one entry, and the hole adds none.
    EXPECT_EQ(level.WinTargetData->ListCollectItem,
              (std::vector<CollectItem>{
                  {WIN_TARGET_TYPE::TARGET, TARGET_TYPE::ROCK, GRID_TYPE::NONE, 2}}));
}

}  // namespace
