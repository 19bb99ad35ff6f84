/*
 * Runs editor scripts against the whole editor, opened on a scratch data folder, and checks the
 * map maker, the log and the saved level file. Positions are first turned into script coordinates,
 * then the lines are given times, parsed and played frame by frame. Because positions are fixed
 * when a script is put together, a change that moves things on screen calls for a new script
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MapMakerScreen.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "flow/LevelConfigJson.h"
#include "flow/ScratchDirectory.h"
#include "harness/ScriptFile.h"
#include "harness/ScriptRunner.h"

namespace {

namespace fs = std::filesystem;
using Setting = MapMakerSettings::Setting;

// The editor on a new level, driven by a script the way the headless game drives it.
class MapMakerScriptTest : public ::testing::Test {
protected:
    // The folder and grid configuration are put in place before the editor opens on them. Levels
    // starts empty, so a file found there later was written by the test.
    void SetUp() override {
        fs::create_directories(m_Data.Path() / "Levels");
        fs::copy_file(fs::path(SLIMEWELL_DATA_DIR) / "GridConfig.json",
                      m_Data.Path() / "GridConfig.json");
        m_Screen = MapMakerScreen::Editing(m_Data.Path(), {3, 4, 4, 10});
    }

    // Where a script taps to touch `object`: its centre in reference pixels.
    std::string At(const engine::Component& object) {
        const glm::vec2 screen = m_Screen->CentreOf(object);
        // The search may find a nested canvas, so the conversion goes through its root, whose
        // inverse transform turns screen pixels into reference pixels.
        const engine::ui::Canvas* canvas = m_Screen->World().FindObjectOfType<engine::ui::Canvas>();
        const glm::vec2 reference =
            engine::ui::RectTransform::PlacementOf(canvas->RootCanvas().GetGameObject())
                .InnerToScreen.Invert(screen);
        return std::to_string(reference.x) + " " + std::to_string(reference.y);
    }

    // Runs `lines`, one every tenth of a second from now, to their end.
    ScriptRunner Run(const std::vector<std::string>& lines) {
        // Counts from the current game time so that a second run is not already overdue: at 2.0
        // its lines fall at 2.1, 2.2 and so on.
        double at = m_Screen->World().GetTime().GameTime;
        std::string text;
        for (const std::string& line : lines) {
            at += 0.1;
            text += std::to_string(at) + " " + line + "\n";
        }
        ScriptFile script = ScriptFile::Parse(text, "edit.txt");
        EXPECT_EQ(script.FirstError(), "");
        ScriptRunner runner(m_Screen->World(), std::move(script));
        // The limit of 600 frames turns a script that never ends into a failure instead of a hang.
        for (int frame = 0; frame < 600 && !runner.Finished(); ++frame) {
            runner.BeforeStep();
            m_Screen->Test().Frame();
        }
        EXPECT_TRUE(runner.Finished());
        m_Screen->Test().Frame();
        return runner;
    }

    // Declared before the screen, so it is destroyed after it and the folder outlasts the editor
    // using it.
    ScratchDirectory m_Data;
    std::unique_ptr<MapMakerScreen> m_Screen;
};

TEST_F(MapMakerScriptTest, TypeFillsTheFocusedFieldsOfAWholeEditorRun) {
    pfb_MapMaker& mapMaker = m_Screen->MapMaker();
    Run({
        "tap-screen " + At(*m_Screen->SettingRow(Setting::SUMMONS).Field),
        "type 45",
        "tap-screen " + At(*m_Screen->SettingRow(Setting::HEIGHT).Field),
        "type 6",
    });
    EXPECT_EQ(mapMaker.Summons(), 45);
    EXPECT_EQ(mapMaker.Height(), 6);
    // Height 6 at the opening width of 4 gives 24 cells. The next script is built only now, as its
    // cell positions belong to this new board.
    ASSERT_EQ(mapMaker.ListMapMakerGrid.size(), 24u);

    // On the new board's cell buttons.
    Run({"tap-screen " + At(m_Screen->Brush("CARROT")), "tap-screen " + At(m_Screen->Cell(2, 3)),
         "press btnSave"});
    EXPECT_EQ(m_Screen->Editor().StatusLine(), "Saved Levels/3.json");

    Run({"tap-screen " + At(*m_Screen->Cell(2, 3).LevelField), "type 3", "press btnSave"});
    EXPECT_EQ(m_Screen->Cell(2, 3).MapTargetData,
              Record(2, 3, GRID_TYPE::NORMAL, TARGET_TYPE::CARROT, 3));
    EXPECT_EQ(m_Screen->Cell(2, 3).LevelField->GetText(), "3");
    // Reads the file back from disk, so the checks below do not rest on the editor's own memory.
    const auto stored = LevelConfigJson::LoadFile(m_Data.Path() / "Levels" / "3.json");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->LevelData.CreateNumber, 45);
    EXPECT_EQ(stored->LevelData.Height, 6);
    EXPECT_EQ(
        stored->LevelData.ListMapTargetData,
        (std::vector<MapTargetData>{Record(2, 3, GRID_TYPE::NORMAL, TARGET_TYPE::CARROT, 3)}));
}

TEST_F(MapMakerScriptTest, TypeReplacesTheTextIsCutToTheFieldAndNeedsAFocus) {
    engine::LogCapture capture;
    const std::string summons = At(*m_Screen->SettingRow(Setting::SUMMONS).Field);
    // The first line fails without ending the run. Then 1234 is cut to 123 and taken, and 7
    // replaces it rather than making 1237.
    const ScriptRunner runner = Run({
        "type 12",  // nothing focused yet
        "tap-screen " + summons,
        "type 1234",  // the box holds three digits
        "tap-screen " + summons,
        "type 7",  // over the 123 it holds
    });
    EXPECT_EQ(
        capture.Count(engine::LogLevel::ERROR, "edit.txt:1: type: no text field has the focus"), 1);
    EXPECT_FALSE(runner.Failed()) << "the run goes on";
    EXPECT_EQ(m_Screen->MapMaker().Summons(), 7);
    EXPECT_EQ(m_Screen->SettingRow(Setting::SUMMONS).Field->GetText(), "7");
    // The final value is 7, so this line is the evidence that 123 was taken in between.
    EXPECT_EQ(capture.Count(engine::LogLevel::INFO, "Map maker: Summons: 123"), 1);
}

}  // namespace
