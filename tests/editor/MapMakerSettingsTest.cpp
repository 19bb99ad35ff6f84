/*
 * Types into the number fields and taps their step buttons, then compares three things: the values
 * the map maker holds, the text the fields show and the last line it said. Edits stay in the map
 * maker until SAVE writes them to the level, and LOAD replaces them with what the level holds. The
 * later tests follow that path for board size, undo and star counts, where the order of the edits
 * matters because a value is checked against the others at the moment it is entered.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MapMakerScreen.h"

namespace {

using Setting = MapMakerSettings::Setting;

// Groups the three numbers so that one comparison also catches a change in a value the case did
// not touch.
struct Values {
    int Summons;
    int Width;
    int Height;
    bool operator==(const Values&) const = default;
};

Values Held(pfb_MapMaker& mapMaker) {
    return {mapMaker.Summons(), mapMaker.Width(), mapMaker.Height()};
}

// Reads the fields' text rather than the map maker, so a field that was not refreshed shows up as
// a difference. std::stoi throws on text without a leading number, so a refused "ten" left in its
// field fails the test as well.
Values Shown(MapMakerScreen& screen) {
    const auto number = [&screen](Setting setting) {
        return std::stoi(screen.SettingRow(setting).Field->GetText());
    };
    return {number(Setting::SUMMONS), number(Setting::WIDTH), number(Setting::HEIGHT)};
}

// Covers both ends of each range and the first value beyond them: 150 summons are taken and 151
// refused, a width of 10 is taken and 11 refused. Text that is no plain whole number gets a
// different line from a number out of range, and "-5" belongs to the first kind.
TEST(MapMakerSettingsTest, FieldsShowTheLevelsNumbersAndTakeOnlyValuesInRange) {
    struct Case {
        const char* Name;
        Setting Field;
        const char* Typed;
        Values Expected;
        // Null where a new board size is accepted; the line is then not checked here.
        const char* Line;
    };
    // The level starts as 25 summons on a 3 x 2 board.
    const Case cases[] = {
        {"summons", Setting::SUMMONS, "40", {40, 3, 2}, "Summons: 40"},
        {"most summons", Setting::SUMMONS, "150", {150, 3, 2}, "Summons: 150"},
        {"least summons", Setting::SUMMONS, "1", {1, 3, 2}, "Summons: 1"},
        {"no summons", Setting::SUMMONS, "0", {25, 3, 2}, "Summons must be 1 to 150: 0 is refused"},
        {"too many summons",
         Setting::SUMMONS,
         "151",
         {25, 3, 2},
         "Summons must be 1 to 150: 151 is refused"},
        {"summons in words",
         Setting::SUMMONS,
         "ten",
         {25, 3, 2},
         "Summons must be a whole number from 1 to 150: \"ten\" is refused"},
        {"negative summons",
         Setting::SUMMONS,
         "-5",
         {25, 3, 2},
         "Summons must be a whole number from 1 to 150: \"-5\" is refused"},
        {"nothing typed",
         Setting::SUMMONS,
         "",
         {25, 3, 2},
         "Summons must be a whole number from 1 to 150: \"\" is refused"},
        {"widest board", Setting::WIDTH, "10", {25, 10, 2}, nullptr},
        {"too wide",
         Setting::WIDTH,
         "11",
         {25, 3, 2},
         "A board is 1 to 10 cells each way: 11 x 2 is refused"},
        {"no columns",
         Setting::WIDTH,
         "0",
         {25, 3, 2},
         "A board is 1 to 10 cells each way: 0 x 2 is refused"},
        {"one row", Setting::HEIGHT, "1", {25, 3, 1}, nullptr},
        {"too tall",
         Setting::HEIGHT,
         "12",
         {25, 3, 2},
         "A board is 1 to 10 cells each way: 3 x 12 is refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new screen for each case, so an accepted value cannot become the start of the next
        // one.
        auto screen = MapMakerScreen::OnLevel(LevelOf(3, 2));
        EXPECT_EQ(Shown(*screen), (Values{25, 3, 2}));
        screen->TypeSetting(c.Field, c.Typed);
        EXPECT_EQ(Held(screen->MapMaker()), c.Expected);
        EXPECT_EQ(Shown(*screen), c.Expected) << "a refused value is not left in its field";
        if (c.Line != nullptr) {
            EXPECT_EQ(screen->MapMaker().LastLine(), c.Line);
        }
        // The board must follow the numbers: width 10 by height 2 gives 20 cells, while a refused
        // width of 11 leaves the 6 of the 3 x 2 board.
        EXPECT_EQ(screen->MapMaker().ListMapMakerGrid.size(),
                  static_cast<std::size_t>(c.Expected.Width * c.Expected.Height));
        EXPECT_EQ(screen->Level().LevelData.CreateNumber, 25) << "nothing is saved before SAVE";
    }
}

// Steps past an end leave the value as it is and name the limit. A stored value beyond the limit
// goes to the limit, not just one step down: 14 columns minus one would be 13, still too wide, so
// the board ends at 10, and 400 summons end at 150.
TEST(MapMakerSettingsTest, StepButtonsMoveByOneAndSayWhenAtTheEnd) {
    struct Case {
        const char* Name;
        LevelConfig Level;
        Setting Row;
        bool Plus;
        Values Expected;
        const char* Line;
    };
    // LevelOf fixes the summons at 25, so the cases that start at an end of the range need their
    // own number.
    const auto level = [](int width, int height, int summons) {
        LevelConfig config = LevelOf(width, height);
        config.LevelData.CreateNumber = summons;
        return config;
    };
    const Case cases[] = {
        {"one more summons", level(3, 2, 25), Setting::SUMMONS, true, {26, 3, 2}, "Summons: 26"},
        {"one fewer summons", level(3, 2, 25), Setting::SUMMONS, false, {24, 3, 2}, "Summons: 24"},
        {"most summons",
         level(3, 2, 150),
         Setting::SUMMONS,
         true,
         {150, 3, 2},
         "Summons is 150, its most"},
        {"least summons",
         level(3, 2, 1),
         Setting::SUMMONS,
         false,
         {1, 3, 2},
         "Summons is 1, its least"},
        {"wider",
         level(3, 2, 25),
         Setting::WIDTH,
         true,
         {25, 4, 2},
         "Board 4 x 2: no painted cell was dropped"},
        {"narrowest", level(1, 2, 25), Setting::WIDTH, false, {25, 1, 2}, "Width is 1, its least"},
        {"tallest", level(3, 10, 25), Setting::HEIGHT, true, {25, 3, 10}, "Height is 10, its most"},
        // A stored level may be larger than the editor makes them: a step brings it in range.
        {"from a larger stored board",
         level(14, 2, 25),
         Setting::WIDTH,
         false,
         {25, 10, 2},
         "Board 10 x 2: no painted cell was dropped"},
        {"from more stored summons",
         level(3, 2, 400),
         Setting::SUMMONS,
         false,
         {150, 3, 2},
         "Summons: 150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto screen = MapMakerScreen::OnLevel(c.Level);
        const MapMakerSettings::Row& row = screen->SettingRow(c.Row);
        // One tap is one step, even for the stored values far out of range.
        screen->Tap(c.Plus ? *row.Plus : *row.Minus);
        EXPECT_EQ(Held(screen->MapMaker()), c.Expected);
        EXPECT_EQ(Shown(*screen), c.Expected);
        EXPECT_EQ(screen->MapMaker().LastLine(), c.Line);
    }
}

// Shrinks an 8 x 8 board in two steps, grows it back in two, then undoes the four changes. Cells
// are painted by hand first so that there is something to drop and to restore.
TEST(MapMakerSettingsTest, NewSizeKeepsTheCellsInsideAndSaysHowManyPaintedOnesWent) {
    auto screen = MapMakerScreen::OnLevel(LevelOf(8, 8));
    // The records that the taps below should produce, used again at the end to check the undo.
    const std::vector<MapTargetData> painted = {
        Record(1, 1, GRID_TYPE::WET, TARGET_TYPE::NONE),
        Record(5, 5, GRID_TYPE::DRY, TARGET_TYPE::CARROT, 2),
        Record(8, 2, GRID_TYPE::NORMAL, TARGET_TYPE::ROCK),
        Record(6, 7, GRID_TYPE::NONE, TARGET_TYPE::NONE),
    };
    screen->TapBrush("WET");
    screen->TapCell(1, 1);
    screen->TapBrush("DRY");
    screen->TapCell(5, 5);
    // A target brush changes only the target, so the cell keeps the DRY painted just before. The
    // level is typed afterwards, giving DRY, CARROT, 2.
    screen->TapBrush("CARROT");
    screen->TapCell(5, 5);
    screen->TypeLevel(5, 5, "2");
    screen->TapBrush("ROCK");
    screen->TapCell(8, 2);
    screen->TapBrush("HOLE");
    screen->TapCell(6, 7);

    screen->TypeSetting(Setting::WIDTH, "5");
    // Width 5 cuts columns 6 to 8, which hold the rock at (8, 2) and the hole at (6, 7). A hole
    // counts as a painted cell.
    EXPECT_EQ(screen->MapMaker().LastLine(),
              "Board 5 x 8: 2 painted cells dropped (Ctrl+Z brings them back)");
    // 5 x 8 cells; going on with a wrong board would make the cell lookups below meaningless.
    ASSERT_EQ(screen->MapMaker().ListMapMakerGrid.size(), 40u);
    EXPECT_EQ(screen->Cell(1, 1).MapTargetData, painted[0]);
    EXPECT_EQ(screen->Cell(5, 5).MapTargetData, painted[1]);
    EXPECT_EQ(screen->Cell(5, 5).LevelField->GetText(), "2");
    EXPECT_EQ(screen->MapMaker().FindCell(6, 1), nullptr);

    screen->TypeSetting(Setting::HEIGHT, "4");
    // Height 4 cuts rows 5 to 8, where only the carrot at (5, 5) is left. A single cell takes the
    // singular wording.
    EXPECT_EQ(screen->MapMaker().LastLine(),
              "Board 5 x 4: 1 painted cell dropped (Ctrl+Z brings them back)");
    // Growing again brings plain cells, not the dropped ones.
    screen->TypeSetting(Setting::WIDTH, "8");
    screen->TypeSetting(Setting::HEIGHT, "8");
    // The rock's old place is inside the board again but holds a plain cell, because only undo
    // restores what a resize dropped.
    EXPECT_EQ(screen->Cell(8, 2).MapTargetData, Record(8, 2, GRID_TYPE::NORMAL, TARGET_TYPE::NONE));
    EXPECT_EQ(screen->Cell(5, 5).MapTargetData, Record(5, 5, GRID_TYPE::NORMAL, TARGET_TYPE::NONE));
    EXPECT_EQ(screen->Cell(1, 1).MapTargetData, painted[0]);

    // The cells are laid out for the new board: rows upwards, columns to the right, one size.
    const glm::vec2 first = screen->CentreOf(screen->Cell(1, 1));
    EXPECT_GT(screen->CentreOf(screen->Cell(8, 1)).x, first.x);
    // Screen y grows downwards, so the smaller y of row 8 means it is drawn above row 1.
    EXPECT_LT(screen->CentreOf(screen->Cell(1, 8)).y, first.y);
    // Each board size change is a step: undo goes back through them.
    for (int i = 0; i < 4; ++i) {
        // Goes back from 8 x 8 through 8 x 4, 5 x 4 and 5 x 8 to the first 8 x 8.
        screen->Undo();
    }
    EXPECT_EQ(screen->MapMaker().Width(), 8);
    EXPECT_EQ(screen->MapMaker().Height(), 8);
    // The size was 8 x 8 before the undo as well, so these records are the real proof that the old
    // board is back.
    for (const MapTargetData& record : painted) {
        EXPECT_EQ(
            screen->Cell(record.GridPosition->PosX(), record.GridPosition->PosZ()).MapTargetData,
            record);
    }
    EXPECT_EQ(Shown(*screen), (Values{25, 8, 8})) << "the fields follow the undo";
}

TEST(MapMakerSettingsTest, SaveStoresTheNumbersAndLoadBringsBackTheSavedOnes) {
    auto screen =
        MapMakerScreen::OnLevel(LevelOf(3, 2, {Record(1, 1, GRID_TYPE::WET, TARGET_TYPE::NONE)}));
    // LOAD puts the level's record on the board before the edits, so the save below has the WET
    // cell to write.
    screen->Tap(*screen->MapMaker().btnLoadMap);
    screen->TypeSetting(Setting::SUMMONS, "60");
    screen->TypeSetting(Setting::WIDTH, "6");
    screen->Tap(*screen->MapMaker().btnSave);
    // A reference to the level the map maker edits, not a copy, so the checks see what SAVE wrote.
    const LevelData& saved = screen->Level().LevelData;
    EXPECT_EQ(saved.CreateNumber, 60);
    EXPECT_EQ(saved.Width, 6);
    EXPECT_EQ(saved.Height, 2);
    EXPECT_EQ(saved.ListMapTargetData,
              (std::vector<MapTargetData>{Record(1, 1, GRID_TYPE::WET, TARGET_TYPE::NONE)}));

    // These two edits are never saved, so LOAD has to throw them away and return to 60 summons and
    // 6 x 2, which is 12 cells.
    screen->TypeSetting(Setting::SUMMONS, "9");
    screen->TypeSetting(Setting::HEIGHT, "9");
    screen->Tap(*screen->MapMaker().btnLoadMap);
    EXPECT_EQ(Held(screen->MapMaker()), (Values{60, 6, 2}));
    EXPECT_EQ(Shown(*screen), (Values{60, 6, 2}));
    EXPECT_EQ(screen->MapMaker().ListMapMakerGrid.size(), 12u);
    EXPECT_EQ(screen->Cell(1, 1).MapTargetData.GRID_TYPE, GRID_TYPE::WET);
}

// The star counts are summons left at the win. A level of 25 summons without its own counts
// asks 3 left for two stars and 5 for three.
TEST(MapMakerSettingsTest, StarFieldsSetTheLevelsOwnCountsWithinTheSummons) {
    // The counts must keep 0 <= two stars <= three stars <= summons. With 3 and 5 at the start, 6
    // for two stars exceeds the 5, and 26 for three stars exceeds the 25 summons, while 25 itself
    // is allowed. A refused entry leaves the level without counts of its own.
    struct Case {
        const char* Name;
        Setting Field;
        const char* Typed;
        std::optional<StarThresholds> Own;  // what the map maker keeps for the level
        StarThresholds Shown;
        const char* Line;
    };
    // Setting one count makes both the level's own: typing 4 for two stars keeps {4, 5}, with the
    // 5 taken from what the summons gave.
    const Case cases[] = {
        {"two stars", Setting::TWO_STARS, "4", StarThresholds{4, 5}, {4, 5},
         "Stars: 2 with 4 summons left, 3 with 5"},
        {"none left still two stars", Setting::TWO_STARS, "0", StarThresholds{0, 5}, {0, 5},
         "Stars: 2 with 0 summons left, 3 with 5"},
        {"three stars", Setting::THREE_STARS, "25", StarThresholds{3, 25}, {3, 25},
         "Stars: 2 with 3 summons left, 3 with 25"},
        {"two above three", Setting::TWO_STARS, "6", std::nullopt, {3, 5},
         "3 stars need at least the summons left of 2 stars: 6 and 5 is refused"},
        {"more than the summons", Setting::THREE_STARS, "26", std::nullopt, {3, 5},
         "Stars cannot need more summons left than the level's 25: 3 and 26 is refused"},
        {"negative", Setting::TWO_STARS, "-1", std::nullopt, {3, 5},
         "2 stars must be a whole number from 0 to 150: \"-1\" is refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto screen = MapMakerScreen::OnLevel(LevelOf(3, 2));
        screen->TypeSetting(c.Field, c.Typed);
        pfb_MapMaker& mapMaker = screen->MapMaker();
        // Turns counts that merely follow the summons into an empty optional, so they cannot pass
        // for the level's own even when the numbers agree.
        EXPECT_EQ(mapMaker.HasOwnStarSummons() ? std::optional(mapMaker.StarSummons())
                                               : std::nullopt,
                  c.Own);
        EXPECT_EQ(std::stoi(screen->SettingRow(Setting::TWO_STARS).Field->GetText()),
                  c.Shown.TwoStars);
        EXPECT_EQ(std::stoi(screen->SettingRow(Setting::THREE_STARS).Field->GetText()),
                  c.Shown.ThreeStars);
        EXPECT_EQ(mapMaker.LastLine(), c.Line);
    }
}

// Takes one screen through own counts, back to counts that follow the summons, and through SAVE
// and LOAD, so each step starts from the state the last one left.
TEST(MapMakerSettingsTest, SavedStarCountsComeBackAndCountsThatFollowTheSummonsAreNotStored) {
    LevelConfig level = LevelOf(3, 2);
    level.LevelData.StarSummons = StarThresholds{6, 12};
    auto screen = MapMakerScreen::OnLevel(level);
    // Reads the fields anew at each call, so the same lambda serves before and after every edit.
    const auto shown = [&screen] {
        return StarThresholds{
            std::stoi(screen->SettingRow(Setting::TWO_STARS).Field->GetText()),
            std::stoi(screen->SettingRow(Setting::THREE_STARS).Field->GetText())};
    };
    EXPECT_EQ(shown(), (StarThresholds{6, 12})) << "the file's own counts";

    screen->TypeSetting(Setting::THREE_STARS, "9");
    screen->Tap(*screen->MapMaker().btnSave);
    // Only three stars was typed; the 6 from the file is saved along with the new 9.
    EXPECT_EQ(screen->Level().LevelData.StarSummons, (StarThresholds{6, 9}));

    // Back to what 25 summons give: the level follows its summons again, and so do the fields.
    screen->TypeSetting(Setting::TWO_STARS, "3");
    // Two stars has to go down first. With 6 and 9 held, typing 5 for three stars would give 6 and
    // 5, which is refused.
    screen->TypeSetting(Setting::THREE_STARS, "5");
    // Typing exactly the counts that 25 summons give is enough to drop the level's own ones.
    EXPECT_FALSE(screen->MapMaker().HasOwnStarSummons());
    screen->TypeSetting(Setting::SUMMONS, "50");
    // The same rule that gives 3 and 5 at 25 summons gives 5 and 10 at 50. Own counts would have
    // stayed at 3 and 5.
    EXPECT_EQ(shown(), (StarThresholds{5, 10}));
    screen->Tap(*screen->MapMaker().btnSave);
    // The {6, 9} saved earlier must be cleared, not left behind in the level.
    EXPECT_EQ(screen->Level().LevelData.StarSummons, std::nullopt);

    // Accepted, as 7 is below the 10 now shown for three stars, so the level has its own counts
    // again until LOAD drops them.
    screen->TypeSetting(Setting::TWO_STARS, "7");
    screen->Tap(*screen->MapMaker().btnLoadMap);
    EXPECT_FALSE(screen->MapMaker().HasOwnStarSummons()) << "LOAD brings back the saved level";
    EXPECT_EQ(shown(), (StarThresholds{5, 10}));
}

}  // namespace
