/*
 * Drives the level editor by taps, strokes, typed numbers and keys, and compares what three places
 * hold: the drawing, the JSON file under Levels and the board the game builds from it. A test that
 * needs an existing level stores it first and then opens the editor, since the file is read on
 * opening. Play saves before it starts, so a refused save also means no play. Outcomes are read
 * from the status line, the stored file and the captured log, and several tests check that a
 * refusal leaves the older file as it was.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "MapMakerScreen.h"
#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/LevelConfigJson.h"
#include "flow/PlayerData.h"
#include "flow/ScratchDirectory.h"
#include "flow/level/GridProperties.h"
#include "meta/pfb_Home.h"
#include "pieces/BaseTargetController.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

namespace {

namespace fs = std::filesystem;

// A data folder with the real cell table and a Levels folder, for the editor and the game.
class LevelEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_Data.Path() / "Levels");
        fs::copy_file(fs::path(SLIMEWELL_DATA_DIR) / "GridConfig.json",
                      m_Data.Path() / "GridConfig.json");
    }

    // Tests share level numbers freely, as googletest builds a new fixture, and with it a new
    // scratch folder, for each one.
    [[nodiscard]] fs::path LevelFile(int number) const {
        return m_Data.Path() / "Levels" / (std::to_string(number) + ".json");
    }
    // A failed ASSERT returns from this helper only; the test that called it is marked failed but
    // runs on.
    void StoreLevel(int number, const LevelConfig& config) const {
        ASSERT_TRUE(LevelConfigJson::SaveFile(LevelFile(number), config));
    }
    // The size and summons count for a new level only; a level already stored opens with its own.
    [[nodiscard]] std::unique_ptr<MapMakerScreen> Open(int number, int width = 8, int height = 8,
                                                       int summons = 10) const {
        return MapMakerScreen::Editing(m_Data.Path(), {number, width, height, summons});
    }

    ScratchDirectory m_Data;
};

// Both conditions are needed: a transparent editor that still took touches, or a visible one that
// ignored them, would be neither shown nor hidden.
bool EditorShown(MapMakerScreen& screen) {
    const auto* group = screen.Editor().GetGameObject().GetComponent<engine::ui::CanvasGroup>();
    return group->Alpha > 0.0f && group->BlocksRaycasts;
}

// What the game's board holds at (x, z): its cell type, and the kind and level of the target on
// it (NONE and 0 for none).
MapTargetData BoardCell(GameManager& game, int x, int z) {
    // ASSERT cannot be used in a function that returns a value, so a missing cell is reported by
    // EXPECT and an untouched record goes back.
    MapTargetData seen;
    const GridController* cell = game.MapManager->GetGridById(x, z);
    EXPECT_NE(cell, nullptr) << "no board cell at (" << x << ", " << z << ")";
    if (cell == nullptr) {
        return seen;
    }
    seen.GridPosition = GridPosition(x, z);
    seen.GRID_TYPE = cell->GridData.GridProperties->GRID_TYPE;
    // Level 0 stands for no target, and ExpectBoardMatches sets the same value on its side before
    // comparing.
    seen.LevelTarget = 0;
    // The cast gives null both for no object and for one that is not a target. The cell's own
    // empty flag must agree as well, so an object still linked to an emptied cell does not count.
    if (const auto* target = dynamic_cast<const BaseTargetController*>(cell->BaseObj);
        target != nullptr && !cell->isEmpty) {
        seen.TARGET_TYPE = target->TargetData.TARGET_TYPE;
        seen.LevelTarget = target->CurrentStat.Level;
    }
    return seen;
}

// What the board should hold for the editor's cells.
void ExpectBoardMatches(GameManager& game, pfb_MapMaker& mapMaker) {
    for (const MapMakerGrid* cell : mapMaker.ListMapMakerGrid) {
        // A copy, because the level is adjusted below and the drawing must stay as it is.
        MapTargetData expected = cell->MapTargetData;
        // A drawn cell can carry a level number without having a target; the board has nothing to
        // compare it with, so it is set to 0.
        if (expected.TARGET_TYPE == TARGET_TYPE::NONE) {
            expected.LevelTarget = 0;
        }
        const GridPosition& at = *expected.GridPosition;
        EXPECT_EQ(BoardCell(game, at.PosX(), at.PosZ()), expected)
            << "at (" << at.PosX() << ", " << at.PosZ() << ")";
    }
}

TEST_F(LevelEditorTest, PaintSavePlayComeBackAndChangeIt) {
    auto screen = Open(5, 3, 2, 12);
    GameManager& game = *screen->Test().LevelManager();
    EXPECT_EQ(screen->Editor().txtTitle->GetText(), "Level 5   3 x 2   12 summons");
    EXPECT_FALSE(UIManager::Existing()->pfb_Home->IsShown()) << "the editor replaces home";

    screen->TapBrush("WET");
    // One drag over two cells, so both become WET in a single stroke.
    screen->Stroke({screen->CentreOf(screen->Cell(1, 1)), screen->CentreOf(screen->Cell(2, 1))});
    screen->TapBrush("DRY");
    screen->TapCell(3, 1);
    screen->TapBrush("CARROT");
    // The same cell gets a ground first and a target second. The target brush must leave the
    // ground alone: the cell is expected to be DRY with a CARROT further down.
    screen->TapCell(3, 1);
    screen->TypeLevel(3, 1, "2");
    screen->TapBrush("WHEAT");
    screen->TapCell(1, 2);
    screen->Tap(*screen->MapMaker().btnSave);

    EXPECT_EQ(screen->Editor().StatusLine(), "Saved Levels/5.json");
    EXPECT_EQ(screen->Editor().txtStatus->GetText(), "Saved Levels/5.json");
    const auto stored = LevelConfigJson::LoadFile(LevelFile(5));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, screen->Editor().EditedLevel());
    EXPECT_EQ(stored->LevelData.Level, 5);
    EXPECT_EQ(stored->LevelData.Width, 3);
    EXPECT_EQ(stored->LevelData.Height, 2);
    EXPECT_EQ(stored->LevelData.CreateNumber, 12);
    // Of the 6 cells, (1,1), (2,1), (3,1) and (1,2) were painted. The untouched (2,2) and (3,2)
    // are not written.
    EXPECT_EQ(stored->LevelData.ListMapTargetData.size(), 4u);

    screen->PressKey("Escape");
    EXPECT_FALSE(screen->Editor().IsPlaying()) << "Escape means nothing while editing";
    EXPECT_TRUE(EditorShown(*screen));

    screen->Tap(*screen->Editor().btnPlay);
    ASSERT_TRUE(screen->Editor().IsPlaying());
    EXPECT_FALSE(EditorShown(*screen));
    EXPECT_TRUE(UIManager::Existing()->pfb_GamePlay->IsShown());
    EXPECT_EQ(game.GetGAME_STATE(), GAME_STATE::START);
    ASSERT_NE(game.CurrentLevelData, nullptr);
    EXPECT_EQ(game.CurrentLevelData->Level, 5);
    // 3 x 2 gives 6 cells, including those the file leaves out.
    EXPECT_EQ(game.MapManager->ListGridController.size(), 6u);
    ExpectBoardMatches(game, screen->MapMaker());
    // The game runs for half a second, so Escape is tried on a level in progress and not only on
    // one just set up.
    screen->Test().Advance(0.5f);

    screen->PressKey("Escape");
    EXPECT_FALSE(screen->Editor().IsPlaying());
    EXPECT_TRUE(EditorShown(*screen));
    EXPECT_FALSE(UIManager::Existing()->pfb_GamePlay->IsShown());
    EXPECT_EQ(game.GetGAME_STATE(), GAME_STATE::END);
    EXPECT_TRUE(screen->World().FindObjectsOfType<GridController>().empty())
        << "the played board went back to its pools";
    EXPECT_EQ(screen->Cell(3, 1).MapTargetData,
              Record(3, 1, GRID_TYPE::DRY, TARGET_TYPE::CARROT, 2))
        << "the drawing is as it was";

    // The editor takes touches again: change the level and play the change.
    screen->TapBrush("POISONED");
    // (2,2) was untouched until now, so the file grows from 4 records to 5.
    screen->TapCell(2, 2);
    screen->Tap(*screen->Editor().btnPlay);
    ASSERT_TRUE(screen->Editor().IsPlaying());
    EXPECT_EQ(LevelConfigJson::LoadFile(LevelFile(5))->LevelData.ListMapTargetData.size(), 5u)
        << "play saved the change first";
    ExpectBoardMatches(game, screen->MapMaker());
    // Leaving the first play must have cleared its board, or 12 cells would be found here.
    EXPECT_EQ(screen->World().FindObjectsOfType<GridController>().size(), 6u)
        << "one board, not the last one under the new one";
}

TEST_F(LevelEditorTest, StoredLevelOpensWithItsLayoutAndKeepsItsOwnSize) {
    // Two kinds of record: a ground without a target, and a target on NORMAL ground with a level
    // above 1. The last one sits in the far corner, (4,3), so a board opened with a wrong size
    // would not have it in the same place.
    LevelConfig level = LevelOf(4, 3,
                                {Record(2, 1, GRID_TYPE::WET, TARGET_TYPE::NONE),
                                 Record(4, 3, GRID_TYPE::NORMAL, TARGET_TYPE::ROCK, 2)});
    level.LevelData.Level = 9;
    level.LevelData.WinTargetData = WinTargetData{};
    StoreLevel(9, level);

    auto screen = Open(9, 6, 6, 99);  // a new level's settings do not apply to a stored one
    EXPECT_EQ(screen->Editor().StatusLine(), "Editing Levels/9.json");
    // 4 x 3 from the file, not the 6 x 6 = 36 cells asked for.
    EXPECT_EQ(screen->MapMaker().ListMapMakerGrid.size(), 12u);
    EXPECT_EQ(screen->Cell(2, 1).MapTargetData, level.LevelData.ListMapTargetData[0]);
    EXPECT_EQ(screen->Cell(4, 3).MapTargetData, level.LevelData.ListMapTargetData[1]);
    EXPECT_EQ(screen->Cell(4, 3).LevelField->GetText(), "2");

    screen->Tap(*screen->MapMaker().btnSave);
    const auto stored = LevelConfigJson::LoadFile(LevelFile(9));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->LevelData.Width, 4);
    EXPECT_EQ(stored->LevelData.Height, 3);
    // The test never sets 25; it comes with the config from LevelOf. What matters is that it is
    // not the 99 passed to Open.
    EXPECT_EQ(stored->LevelData.CreateNumber, 25);
    EXPECT_EQ(stored->LevelData.Level, 9);
    // The lists are compared in order, so opening and saving without a change must not reorder the
    // records.
    EXPECT_EQ(stored->LevelData.ListMapTargetData, level.LevelData.ListMapTargetData);
}

TEST_F(LevelEditorTest, RefusedWriteSaysWhyKeepsTheOldFileAndDoesNotPlay) {
    struct Case {
        const char* Name;
        // Puts the obstacle in place. It is a plain function pointer, so the lambdas below capture
        // nothing and get the folder as their argument.
        void (*Block)(const fs::path& levels);
        const char* Reason;
    };
    // The first two cases stop the save at creating the temporary file. In the third that file can
    // be written, but the last step, putting it in place of `6.json`, fails because a folder
    // stands there.
    const Case cases[] = {
        {"a folder in the way of the temporary file",
         [](const fs::path& levels) { fs::create_directory(levels / "6.json.tmp"); },
         "Could not save Levels/6.json: could not create 6.json.tmp: "},
        {"a link in the place of the temporary file, to a file outside",
         [](const fs::path& levels) {
             // If the save followed the link, it would overwrite `outside.txt`, whose text is
             // compared after the save.
             fs::create_symlink(levels.parent_path() / "outside.txt", levels / "6.json.tmp");
         },
         "Could not save Levels/6.json: could not create 6.json.tmp: "},
        {"the level file is a folder",
         [](const fs::path& levels) {
             // The stored file has to go before a folder can take its name. The inner folder keeps
             // it from being empty, so it cannot simply be replaced.
             fs::remove(levels / "6.json");
             fs::create_directories(levels / "6.json" / "inside");
         },
         "Could not save Levels/6.json: could not replace 6.json: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path levels = m_Data.Path() / "Levels";
        // The obstacle of the case before is still there, so each case starts from a new Levels
        // folder.
        fs::remove_all(levels);
        fs::create_directories(levels);
        LevelConfig level = LevelOf(3, 3, {Record(1, 1, GRID_TYPE::DRY, TARGET_TYPE::NONE)});
        level.LevelData.WinTargetData = WinTargetData{};
        StoreLevel(6, level);
        const std::string before = ScratchDirectory::Read(LevelFile(6));
        m_Data.Write("outside.txt", "untouched");

        auto screen = Open(6);
        // Blocked only after opening, so the editor has read a good level 6 and just the save
        // meets the obstacle.
        c.Block(levels);
        screen->TapBrush("WET");
        screen->TapCell(2, 2);
        engine::LogCapture capture;
        screen->Tap(*screen->MapMaker().btnSave);

        // rfind with position 0 looks at the start only, so this asks whether the line begins with
        // the reason. The system's own words after it differ per case and are only checked to be
        // there.
        EXPECT_EQ(screen->Editor().StatusLine().rfind(c.Reason, 0), 0u)
            << screen->Editor().StatusLine();
        EXPECT_GT(screen->Editor().StatusLine().size(), std::string(c.Reason).size())
            << "the system's reason follows";
        EXPECT_EQ(screen->Editor().txtStatus->GetText(), screen->Editor().StatusLine());
        EXPECT_EQ(capture.CountContaining(engine::LogLevel::ERROR, "could not be written"), 1);
        // In the third case a folder stands at this path, so there is no old text to compare.
        if (fs::is_regular_file(LevelFile(6))) {
            EXPECT_EQ(ScratchDirectory::Read(LevelFile(6)), before) << "the old file stays";
        }
        EXPECT_EQ(ScratchDirectory::Read(m_Data.Path() / "outside.txt"), "untouched");

        // Play saves first and the obstacle is still there, so it is refused too and the game
        // stays in the state it had before any level.
        screen->Tap(*screen->Editor().btnPlay);
        EXPECT_FALSE(screen->Editor().IsPlaying()) << "nothing to play that is not on disk";
        EXPECT_TRUE(EditorShown(*screen));
        EXPECT_EQ(screen->Test().LevelManager()->GetGAME_STATE(), GAME_STATE::DEFAULT);
    }
}

TEST_F(LevelEditorTest, TargetOutsideItsLevelsIsNotSavedAndTheLoaderSaysWhy) {
    struct Case {
        const char* Typed;
        const char* Problem;
    };
    // The values just outside both ends of the range: a target's level goes from 1 to 3.
    const Case cases[] = {
        {"0", "0 is below 1"},
        {"4", "4 is above 3, the highest level a target has"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        auto screen = Open(3, 3, 3, 10);
        screen->TapBrush("WHEAT");
        screen->TapCell(2, 1);
        screen->TypeLevel(2, 1, c.Typed);
        screen->Tap(*screen->MapMaker().btnSave);
        EXPECT_EQ(screen->Editor().StatusLine(),
                  std::string("Could not save Levels/3.json: "
                              "LevelData.ListMapTargetData[0].LevelTarget: ") +
                      c.Problem);
        // The refusal comes before anything is written, so not even a first version of the file
        // appears.
        EXPECT_FALSE(fs::exists(LevelFile(3)));

        // A refused save leaves the drawing editable: correcting the number in the same editor is
        // enough to save.
        screen->TypeLevel(2, 1, "1");
        screen->Tap(*screen->MapMaker().btnSave);
        EXPECT_EQ(screen->Editor().StatusLine(), "Saved Levels/3.json");
        // The next case has to open level 3 as a new one and checks that no file exists, so this
        // one is removed.
        fs::remove(LevelFile(3));
    }
}

TEST_F(LevelEditorTest, ReadOnlyLevelsFolderIsReportedAndKeepsTheOldFile) {
    // Root ignores permission bits, so the save would succeed and the test would fail for no good
    // reason.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop the superuser";
    }
    LevelConfig level = LevelOf(3, 3);
    level.LevelData.WinTargetData = WinTargetData{};
    StoreLevel(2, level);
    const std::string before = ScratchDirectory::Read(LevelFile(2));
    auto screen = Open(2);
    const fs::path levels = m_Data.Path() / "Levels";
    // 0555 lets the folder be listed and entered but no file be created in it. The mode is set
    // back right after the save and before the checks, so a failed check does not leave a folder
    // that cannot be emptied.
    ASSERT_EQ(::chmod(levels.c_str(), 0555), 0);
    screen->TapBrush("WET");
    screen->TapCell(1, 1);
    screen->Tap(*screen->MapMaker().btnSave);
    ::chmod(levels.c_str(), 0755);
    EXPECT_EQ(screen->Editor().StatusLine(),
              "Could not save Levels/2.json: could not create 2.json.tmp: Permission denied");
    EXPECT_EQ(ScratchDirectory::Read(LevelFile(2)), before);
}

TEST_F(LevelEditorTest, NewLevelMakesTheLevelsFolderOnItsFirstSave) {
    fs::remove_all(m_Data.Path() / "Levels");
    // 0 summons is the lowest number accepted; only negative ones are refused.
    auto screen = Open(11, 5, 4, 0);
    EXPECT_EQ(screen->Editor().StatusLine(),
              "New level: Levels/11.json is written on the first save");
    EXPECT_FALSE(fs::exists(LevelFile(11)));
    EXPECT_EQ(screen->MapMaker().ListMapMakerGrid.size(), 20u);

    screen->Tap(*screen->MapMaker().btnSave);
    const auto stored = LevelConfigJson::LoadFile(LevelFile(11));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->LevelData.Width, 5);
    EXPECT_EQ(stored->LevelData.Height, 4);
    EXPECT_EQ(stored->LevelData.CreateNumber, 0);
    EXPECT_TRUE(stored->LevelData.ListMapTargetData.empty());
    // A board without anything to clear still gets its goal data, with an empty list, so a reader
    // can tell it from a level that has none.
    ASSERT_TRUE(stored->LevelData.WinTargetData.has_value());
    EXPECT_TRUE(stored->LevelData.WinTargetData->ListCollectItem.empty());
    // Only the level's own file was written.
    std::vector<fs::path> written;
    // Walks the whole data folder, so a temporary file left behind by the save would show up. The
    // iteration order is not specified, hence the sort.
    for (const auto& entry : fs::recursive_directory_iterator(m_Data.Path())) {
        written.push_back(fs::relative(entry.path(), m_Data.Path()));
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<fs::path>{"GridConfig.json", "Levels", "Levels/11.json"}));
}

TEST_F(LevelEditorTest, UnreadableLevelOpensAsANewOneAndASaveReplacesIt) {
    // Well-formed JSON, but LevelData is a number where an object belongs, so it is the loader's
    // own check that refuses it.
    m_Data.Write("Levels/4.json", "{ \"LevelData\": 3 }");
    engine::LogCapture capture;
    auto screen = Open(4, 2, 2, 10);
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::ERROR, "Levels/4.json"), 1);
    EXPECT_EQ(screen->Editor().StatusLine(),
              "Levels/4.json could not be read (see the log): a save replaces it");
    // With nothing usable in the file, the size passed to Open applies: 2 x 2 is 4 cells.
    EXPECT_EQ(screen->MapMaker().ListMapMakerGrid.size(), 4u);
    screen->Tap(*screen->MapMaker().btnSave);
    EXPECT_NE(LevelConfigJson::LoadFile(LevelFile(4)), nullptr);
}

TEST_F(LevelEditorTest, SettingsOutOfRangeOpenNothing) {
    struct Case {
        const char* Name;
        LevelEditorSettings Settings;
        const char* Problem;
    };
    // Most values lie one step outside the range: level 0, 0 columns, 21 rows, -1 summons.
    const Case cases[] = {
        {"level 0", {0, 8, 8, 10}, "the level number 0 is not a positive number"},
        {"negative level", {-3, 8, 8, 10}, "the level number -3 is not a positive number"},
        {"no columns", {1, 0, 8, 10}, "a new board of 0 x 8 is outside 1..20 each way"},
        {"too many rows", {1, 8, 21, 10}, "a new board of 8 x 21 is outside 1..20 each way"},
        {"negative summons", {1, 8, 8, -1}, "the summons -1 are negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The world is built by hand and LevelEditor::Open called directly, because the null it
        // returns is what this test is about. The templates are registered first so that a missing
        // template cannot be the cause of the refusal.
        TestWorld::Options options;
        options.DataRoot = m_Data.Path();
        TestWorld world(options);
        RegisterMapMakerTemplates(world.World());
        world.Frame();
        engine::LogCapture capture;
        EXPECT_EQ(LevelEditor::Open(world.World(), c.Settings), nullptr);
        EXPECT_EQ(capture.Count(engine::LogLevel::ERROR,
                                std::string("The map maker cannot open: ") + c.Problem),
                  1);
        // A refusal must leave nothing half open: no map maker in the world and no file in the
        // folder.
        EXPECT_EQ(pfb_MapMaker::Existing(), nullptr);
        EXPECT_TRUE(fs::is_empty(m_Data.Path() / "Levels"));
    }
}

TEST_F(LevelEditorTest, SecondEditorDoesNotOpenOverTheFirst) {
    auto screen = Open(1);
    engine::LogCapture capture;
    // Asks for level 2 while level 1 is open. The settings themselves are valid, so the open
    // editor is the only ground for refusing.
    EXPECT_EQ(LevelEditor::Open(screen->World(), {2, 8, 8, 10}), nullptr);
    EXPECT_EQ(
        capture.Count(engine::LogLevel::ERROR, "The map maker cannot open: it is open already"), 1);
    EXPECT_EQ(pfb_MapMaker::Existing(), &screen->MapMaker());
}

TEST_F(LevelEditorTest, GameplayHeaderNamesTheLevelPlayedFromTheEditorAndTheProfileKeepsItsOwn) {
    auto screen = Open(11, 3, 3, 10);
    PlayerData& profile = *screen->Test().Root()->PlayerData;
    const int profileLevel = profile.GetCurrentLevel();
    // If the profile were at level 11 itself, the header would read the same whichever number it
    // took, and the test would prove nothing.
    ASSERT_NE(profileLevel, 11);
    const engine::ui::Text& header = *UIManager::Existing()->pfb_GamePlay->txtLevel;

    // The second round shows that coming back from play leaves nothing behind that changes the
    // header or the profile.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("play " + std::to_string(round));
        screen->Tap(*screen->Editor().btnPlay);
        ASSERT_TRUE(screen->Editor().IsPlaying());
        EXPECT_EQ(header.GetText(), "Level 11");
        screen->Test().Advance(0.5f);
        EXPECT_EQ(header.GetText(), "Level 11") << "the header stays while the level plays";
        EXPECT_EQ(profile.GetCurrentLevel(), profileLevel);
        // The profile's level is also the default passed in, so this holds both when nothing is
        // stored and when the stored value is still the same.
        EXPECT_EQ(screen->World().GetPreferences().GetInt("CurrentLevel", profileLevel),
                  profileLevel)
            << "nothing stored for it either";
        screen->PressKey("Escape");
    }
}

TEST_F(LevelEditorTest, MoreThanFourKindsOfGoalShowAWarningOnSaveAndPlayUntilOneGoes) {
    struct Case {
        const char* Name;
        // Picks the button from the screen of the current round, since each case opens its own and
        // a stored pointer would not outlast it.
        engine::ui::Button* (*Button)(MapMakerScreen& screen);
    };
    const Case cases[] = {
        {"save", [](MapMakerScreen& s) { return s.MapMaker().btnSave; }},
        {"play", [](MapMakerScreen& s) { return s.Editor().btnPlay; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto screen = Open(8, 4, 2, 10);
        const char* brushes[] = {"WET", "DRY", "POISONED", "ROCK", "WHEAT", "CARROT"};
        // Fills the 4 x 2 board row by row, one kind per cell: the first four go to row 1, then i
        // = 4 puts WHEAT on (1,2) and i = 5 puts CARROT on (2,2). That makes 6 kinds, 2 more than
        // are kept.
        for (std::size_t i = 0; i < std::size(brushes); ++i) {
            screen->TapBrush(brushes[i]);
            screen->TapCell(static_cast<int>(i % 4) + 1, static_cast<int>(i / 4) + 1);
        }
        EXPECT_EQ(screen->MapMaker().GoalWarning(), "") << "only a save or a play warns";
        EXPECT_EQ(screen->Editor().txtStatus->GetText(), screen->Editor().StatusLine());

        engine::LogCapture capture;
        screen->Tap(*c.Button(*screen));
        screen->PressKey("Escape");  // back from playing; nothing while editing
        EXPECT_FALSE(screen->Editor().IsPlaying());
        // One message per save, also when the save is started by play.
        EXPECT_EQ(capture.Count(engine::LogLevel::ERROR, "Target lớn hơn 4"), 1);
        EXPECT_EQ(screen->Editor().txtStatus->GetText(),
                  screen->Editor().StatusLine() +
                      "\nOnly the first 4 kinds of goal are kept: remove 2 kinds");
        // The file keeps 4 goals although the drawing has 6 kinds; the save succeeds all the same.
        EXPECT_EQ(LevelConfigJson::LoadFile(LevelFile(8))
                      ->LevelData.WinTargetData->ListCollectItem.size(),
                  4u);

        // Erasing one kind counts down; the second brings the drawing to four kinds.
        screen->Tap(*screen->MapMaker().btnDelete);
        // Erases the CARROT: 5 kinds remain, so 1 is still too many.
        screen->TapCell(2, 2);
        EXPECT_EQ(screen->MapMaker().GoalWarning(),
                  "Only the first 4 kinds of goal are kept: remove 1 kind");
        // Erases the WHEAT too, which leaves exactly 4, and the warning goes without another save.
        screen->TapCell(1, 2);
        EXPECT_EQ(screen->MapMaker().GoalWarning(), "");
        EXPECT_EQ(screen->Editor().txtStatus->GetText(), screen->Editor().StatusLine());
        // Undo brings the fifth kind back, but no warning until the next save.
        screen->Undo();
        EXPECT_EQ(screen->MapMaker().GoalKinds(), 5);
        EXPECT_EQ(screen->MapMaker().GoalWarning(), "");
    }
}

TEST_F(LevelEditorTest, SummonsAndBoardSizeAreSavedAndPlayedAndChecked) {
    auto screen = Open(5, 8, 8, 10);
    using Setting = MapMakerSettings::Setting;
    screen->TypeSetting(Setting::SUMMONS, "40");
    // Each typed value takes effect by itself: the board is 5 x 8 first and 5 x 4 after the next
    // line.
    screen->TypeSetting(Setting::WIDTH, "5");
    screen->TypeSetting(Setting::HEIGHT, "4");
    EXPECT_EQ(screen->Editor().txtTitle->GetText(), "Level 5   5 x 4   40 summons");
    EXPECT_EQ(screen->Editor().StatusLine(), "Board 5 x 4: no painted cell was dropped");
    EXPECT_FALSE(fs::exists(LevelFile(5))) << "nothing is written before a save";
    // The settings stop at 10 cells each way, below the 20 that opening a new level allows. A
    // refused width leaves the board at 5 x 4, as the saved file shows further down.
    screen->TypeSetting(Setting::WIDTH, "20");
    EXPECT_EQ(screen->Editor().StatusLine(),
              "A board is 1 to 10 cells each way: 20 x 4 is refused");

    screen->Tap(*screen->Editor().btnPlay);
    ASSERT_TRUE(screen->Editor().IsPlaying());
    // No save was tapped; the file is there because play wrote it.
    const auto stored = LevelConfigJson::LoadFile(LevelFile(5));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->LevelData.CreateNumber, 40);
    EXPECT_EQ(stored->LevelData.Width, 5);
    EXPECT_EQ(stored->LevelData.Height, 4);
    GameManager& game = *screen->Test().LevelManager();
    EXPECT_EQ(game.CurrentLevelData->CreateNumber, 40);
    EXPECT_EQ(game.MapManager->ListGridController.size(), 20u);
    screen->PressKey("Escape");

    // A check plays the drawing as it is now, without writing the file.
    screen->TypeSetting(Setting::SUMMONS, "33");
    // The tool does not exist, so no check runs. That is enough here, since the test only compares
    // the drawing with the file after the tap.
    screen->Editor().CheckTool = m_Data.Path() / "no-such-tool";
    screen->Tap(*screen->Editor().btnCheck);
    EXPECT_EQ(screen->Editor().EditedLevel().LevelData.CreateNumber, 33);
    // 40 is what play saved. The 33 typed since then stays in the drawing alone.
    EXPECT_EQ(LevelConfigJson::LoadFile(LevelFile(5))->LevelData.CreateNumber, 40);
}

TEST_F(LevelEditorTest, UndoAfterASaveLeavesTheFileUntilTheNextSave) {
    LevelConfig level = LevelOf(3, 3, {Record(2, 2, GRID_TYPE::DRY, TARGET_TYPE::NONE)});
    level.LevelData.Level = 4;
    level.LevelData.WinTargetData = WinTargetData{};
    StoreLevel(4, level);
    auto screen = Open(4);
    // Loading the stored cells must not be recorded as a step, or this undo would wipe the DRY
    // cell.
    screen->Undo();
    EXPECT_EQ(screen->Editor().StatusLine(), "Nothing to undo") << "opening is no step";
    EXPECT_EQ(screen->Cell(2, 2).MapTargetData.GRID_TYPE, GRID_TYPE::DRY);

    screen->TapBrush("WET");
    screen->TapCell(1, 1);
    screen->Tap(*screen->MapMaker().btnSave);
    const std::string saved = ScratchDirectory::Read(LevelFile(4));
    screen->Undo();
    // The stroke was the only step. The save in between neither counts as one nor clears the
    // history.
    EXPECT_EQ(screen->Editor().StatusLine(), "Undid the stroke: nothing more to undo");
    EXPECT_EQ(screen->Editor().txtStatus->GetText(), "Undid the stroke: nothing more to undo");
    EXPECT_EQ(screen->Cell(1, 1).MapTargetData.GRID_TYPE, GRID_TYPE::NORMAL);
    // Compared as text, so any rewrite of the file with other content would be noticed.
    EXPECT_EQ(ScratchDirectory::Read(LevelFile(4)), saved);

    screen->Tap(*screen->MapMaker().btnSave);
    // With the stroke undone, the next save brings the file back to the single DRY record it began
    // with.
    EXPECT_EQ(LevelConfigJson::LoadFile(LevelFile(4))->LevelData.ListMapTargetData,
              level.LevelData.ListMapTargetData);
}

TEST_F(LevelEditorTest, RocksAndHolesArePlayedAsDrawn) {
    auto screen = Open(6, 3, 2, 10);
    screen->TapBrush("ROCK");
    screen->TapCell(1, 1);
    screen->TapBrush("HOLE");
    screen->TapCell(3, 2);
    screen->Tap(*screen->Editor().btnPlay);
    ASSERT_TRUE(screen->Editor().IsPlaying());
    GameManager& game = *screen->Test().LevelManager();
    // No level was typed for the rock, so it is drawn, saved and played at level 1, on the NORMAL
    // ground it was put on.
    EXPECT_EQ(BoardCell(game, 1, 1), Record(1, 1, GRID_TYPE::NORMAL, TARGET_TYPE::ROCK, 1));
    // A hole is a cell of type NONE, not a missing one: BoardCell fails the test if the board has
    // no cell at this place.
    EXPECT_EQ(BoardCell(game, 3, 2).GRID_TYPE, GRID_TYPE::NONE);
    EXPECT_EQ(BoardCell(game, 3, 2).TARGET_TYPE, TARGET_TYPE::NONE);
}

}  // namespace
