/*
 * Runs the built game binary as a child process on small levels written on the spot, then checks
 * its exit code, output, trace and saved preferences. The fixture prepares a scratch data folder;
 * Play writes a script there, clears the profile and passes fixed options to RunGame, which goes
 * through the shell and collects both output files. ReadTrace turns the trace into JSON values,
 * one per line, in which the tests look for dumps, events and analytics. Runs within a test share
 * the folder, so a result must be read before the next run reuses its file name.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/SqlitePreferenceStore.h"
#include "flow/LevelConfigJson.h"
#include "flow/ScratchDirectory.h"
#include "flow/level/LevelConfig.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// ExitCode stays -1 when the command did not exit normally, a value that no real exit code, 0 to
// 255, can take.
struct Outcome {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Binary mode keeps the bytes as they are for the exact comparison of two traces. A file that
// cannot be opened reads as empty text, without an error.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the text is written out before the
// caller starts the game that reads it.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Inside single quotes the shell expands nothing. A quote in the text closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs the game binary with `arguments` in `folder`, its output kept apart.
Outcome RunGame(const fs::path& folder, const std::vector<std::string>& arguments) {
    // Changing folder first lets relative names such as run.txt and trace.jsonl resolve in
    // `folder`; the && keeps the game from starting elsewhere if that fails.
    std::string command = "cd " + Quoted(folder.string()) + " && " + Quoted(SLIMEWELL_BINARY);
    for (const std::string& argument : arguments) {
        command += " " + Quoted(argument);
    }
    // The shell opens these files after the cd, so they land in `folder`, where they are read back
    // below.
    command += " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    Outcome outcome;
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512, so it has to be unpacked before a test can compare it.
    outcome.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.Out = ReadText(folder / "out.txt");
    outcome.Err = ReadText(folder / "err.txt");
    return outcome;
}

// Each line must be a complete JSON document: json::parse throws on anything else, a blank line
// included, and the exception fails the test. A missing file gives an empty list.
std::vector<json> ReadTrace(const fs::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(json::parse(line));
    }
    return lines;
}

// A scratch folder holding a data folder whose level 1 is a 3 x 3 board of DRY cells with nine
// summons, and the files of the runs.
class HeadlessRunTest : public testing::Test {
protected:
    void SetUp() override {
        const fs::path data = m_Folder.Path() / "data";
        fs::create_directories(data / "Levels");
        // The grid configuration is the one from the game's own data folder; only the level is
        // made up here.
        fs::copy_file(fs::path(SLIMEWELL_DATA_DIR) / "GridConfig.json", data / "GridConfig.json");
        LevelConfig config;
        config.LevelData.Width = 3;
        config.LevelData.Height = 3;
        // As many summons as the board has cells, so that the well can fill all nine.
        config.LevelData.CreateNumber = 9;
        config.LevelData.WinTargetData = WinTargetData{};
        // Grid positions count from 1, so the cells run from (1, 1) to (3, 3).
        for (int x = 1; x <= 3; ++x) {
            for (int z = 1; z <= 3; ++z) {
                MapTargetData cell;
                cell.GridPosition = GridPosition(x, z);
                cell.GRID_TYPE = GRID_TYPE::DRY;
                config.LevelData.ListMapTargetData.push_back(cell);
            }
        }
        // A fatal failure in SetUp makes googletest skip the test body, so no run starts on a
        // level that was not saved.
        ASSERT_TRUE(LevelConfigJson::SaveFile(data / "Levels" / "1.json", config));
    }

    // A headless run of `script` on level 1 with seed 7 and a fresh profile; the trace is
    // returned as text.
    Outcome Play(const std::string& script, const std::string& traceName = "trace.jsonl") {
        // A profile left by an earlier run would change the starting state, and two runs of one
        // script could no longer be compared byte for byte.
        fs::remove_all(m_Folder.Path() / "profile");
        WriteText(m_Folder.Path() / "run.txt", script);
        // Seed and clock are fixed so that neither chance nor the time of day reaches the trace.
        // The script and trace names are relative and resolve in the scratch folder.
        return RunGame(m_Folder.Path(),
                       {"--headless", "--level", "1", "--seed", "7", "--data-dir",
                        (m_Folder.Path() / "data").string(), "--profile-dir",
                        (m_Folder.Path() / "profile").string(), "--clock", "2026-12-23T10:00:00Z",
                        "--script", "run.txt", "--trace", traceName});
    }

    ScratchDirectory m_Folder;
};

// Looks for each name anywhere in the standard output, so the wording and order of the help text
// are free. A new option is covered only once it is added to this list.
TEST_F(HeadlessRunTest, HelpListsEveryOption) {
    const Outcome help = RunGame(m_Folder.Path(), {"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    for (const char* option :
         {"--headless", "--seed", "--profile-dir", "--level", "--data-dir", "--ads", "--script",
          "--trace", "--until", "--screenshot-at", "--clock", "--help"}) {
        EXPECT_NE(help.Out.find(option), std::string::npos) << option;
    }
}

TEST_F(HeadlessRunTest, ScriptedMergeIsTracedInOrderAndReplaysExactly) {
    // First the board as the well fills it, to find two equal slimes (nine slimes of four
    // kinds: there is always a pair).
    ASSERT_EQ(Play("0.5 tap-well\n5 dump\n").ExitCode, 0);
    // Has to be read now, as the next Play writes to the same trace.jsonl.
    const std::vector<json> filled = ReadTrace(m_Folder.Path() / "trace.jsonl");
    ASSERT_FALSE(filled.empty());
    // The first line is the run's header. Comparing parsed JSON leaves the order of its keys free.
    EXPECT_EQ(filled.front(),
              json::parse(R"({"seed":7,"version":")" SLIMEWELL_VERSION R"(","level":1})"));
    std::optional<json> dump;
    for (const json& line : filled) {
        if (line.contains("dump")) {
            dump = line["dump"];
        }
    }
    ASSERT_TRUE(dump.has_value());
    std::optional<std::pair<json, json>> pair;
    for (const json& a : (*dump)["cells"]) {
        for (const json& b : (*dump)["cells"]) {
            // a != b compares whole cells, coordinates included, so a cell never pairs with itself
            // while two cells with equal pieces still do. Empty cells have a null piece; checking
            // `a` is enough, since b's piece must equal it. The first match is kept.
            if (!pair && a != b && !a["piece"].is_null() && a["piece"] == b["piece"]) {
                pair = std::make_pair(a, b);
            }
        }
    }
    ASSERT_TRUE(pair.has_value()) << dump->dump();
    const auto& [dragged, partner] = *pair;

    // The same start, then the drag: the merge is traced in order.
    const std::string script = "0.5 tap-well\n5 drag " + dragged["x"].dump() + " " +
                               dragged["z"].dump() + " " + partner["x"].dump() + " " +
                               partner["z"].dump() + "\n12 dump\n";
    // The coordinates found in the first run hold here because the same seed and the same opening
    // tap fill the board the same way.
    ASSERT_EQ(Play(script).ExitCode, 0);
    const std::vector<json> trace = ReadTrace(m_Folder.Path() / "trace.jsonl");
    std::vector<json> events;
    for (const json& line : trace) {
        // Drops the events of the filling, so that the names looked up below belong to the drag at
        // 5 s.
        if (line.contains("ev") && line["t"].get<double>() > 5.0) {
            events.push_back(line);
        }
    }
    const json partnerCell = {{"cell", "DRY"}, {"x", partner["x"]}, {"z", partner["z"]}};
    std::size_t at = 0;
    // Searches forward from `at` and steps past the match, so successive calls demand an order but
    // allow other events between. With do_effect, other, start_turn, the first call returns index
    // 0 and leaves `at` at 1; asking for start_turn skips index 1, returns index 2 and leaves 3.
    // Without a match `at` ends at the list's end, and later calls find nothing either.
    const auto next = [&events, &at](const std::string& name) -> std::optional<json> {
        for (; at < events.size(); ++at) {
            if (events[at]["ev"] == name) {
                return events[at++];
            }
        }
        return std::nullopt;
    };
    ASSERT_TRUE(next("do_effect").has_value());
    const std::optional<json> start = next("start_turn");
    ASSERT_TRUE(start.has_value());
    const std::optional<json> lowered = next("collect_grid");
    ASSERT_TRUE(lowered.has_value());
    // This is the first collect_grid after the turn starts, so another cell being lowered before
    // the partner's fails here.
    EXPECT_EQ((*lowered)["arg"], partnerCell)
        << "the partner's cell is lowered after the turn starts";
    const std::optional<json> end = next("next_turn");
    ASSERT_TRUE(end.has_value());
    EXPECT_GE((*end)["t"].get<double>() - (*start)["t"].get<double>(), 1.6);

    // The same build, seed, profile and script give the same bytes.
    ASSERT_EQ(Play(script, "again.jsonl").ExitCode, 0);
    // The second trace has its own name so that the first survives. Raw text is compared, as key
    // order and number formatting must match too.
    EXPECT_EQ(ReadText(m_Folder.Path() / "trace.jsonl"), ReadText(m_Folder.Path() / "again.jsonl"));
}

TEST_F(HeadlessRunTest, BadInputExitsWithTwoAndSaysWhere) {
    struct Case {
        std::string Name;
        std::string Script;
        std::string Message;
    };
    // The expected line numbers count comments and blank lines: the unknown action stands third,
    // after a comment, and the tap stands second, after an empty line. Cell 9 9 lies outside the 3
    // x 3 board.
    const Case cases[] = {
        {"unknown action", "0 tap-well\n# a comment\n1 jump\n", "run.txt:3:"},
        {"time going back", "2 dump\n1 dump\n", "run.txt:2:"},
        {"cell outside the board", "\n0.5 tap-cell 9 9\n", "run.txt:2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Outcome outcome = Play(c.Script);
        EXPECT_EQ(outcome.ExitCode, 2);
        EXPECT_NE(outcome.Err.find(c.Message), std::string::npos) << outcome.Err;
    }
    // Goes to RunGame directly, because Play fixes the script name and the seed that these runs
    // need to vary.
    const Outcome missing = RunGame(m_Folder.Path(), {"--headless", "--script", "nothing.txt"});
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_NE(missing.Err.find("nothing.txt"), std::string::npos) << missing.Err;
    // A folder opens as a stream that reads nothing: it must not run as an empty script.
    const Outcome folder = RunGame(m_Folder.Path(), {"--headless", "--script", "data"});
    EXPECT_EQ(folder.ExitCode, 2);
    EXPECT_NE(folder.Err.find("data: is a folder"), std::string::npos) << folder.Err;
    const Outcome badOption = RunGame(m_Folder.Path(), {"--headless", "--seed", "seven"});
    EXPECT_EQ(badOption.ExitCode, 2);
    EXPECT_NE(badOption.Err.find("--seed"), std::string::npos) << badOption.Err;
}

// A first start on a data folder of our own: level 1 is the lesson's 8 x 8 board with one DRY
// cell that the first merge after the lesson cleans, level 2 a small board.
TEST_F(HeadlessRunTest, FirstStartTeachesThenWinsThenLoses) {
    // Kept beside the fixture's data folder, whose level 1 is the 3 x 3 board.
    const fs::path data = m_Folder.Path() / "first";
    fs::create_directories(data / "Levels");
    fs::copy_file(fs::path(SLIMEWELL_DATA_DIR) / "GridConfig.json", data / "GridConfig.json");
    const auto level = [&data](int number, int size, GRID_TYPE type, GridPosition at) {
        LevelConfig config;
        config.LevelData.Level = number;
        config.LevelData.Width = size;
        config.LevelData.Height = size;
        config.LevelData.WinTargetData = WinTargetData{};
        MapTargetData cell;
        cell.GridPosition = at;
        cell.GRID_TYPE = type;
        config.LevelData.ListMapTargetData.push_back(cell);
        ASSERT_TRUE(LevelConfigJson::SaveFile(data / "Levels" / (std::to_string(number) + ".json"),
                                              config));
    };
    // The goal cell touches (7, 3), where the script's last drag merges, at a corner. Moving
    // either one means adapting the other.
    level(1, 8, GRID_TYPE::DRY, GridPosition(6, 2));
    level(2, 4, GRID_TYPE::WET, GridPosition(2, 2));
    // Each step leaves time for the one before it to finish. The dumps at 20, 23 and 26 are the
    // three checked below: the win popup, level 2 under way and the surrender.
    WriteText(m_Folder.Path() / "first.txt",
              "# the lesson: the well, the merge, the well again, the bin and the combo meter\n"
              "1 press btnClick\n"
              "4 drag 7 6 3 1\n"
              "7 press btnClick\n"
              "8 press btnInfoClose\n"
              "# the two blue slimes the lesson leaves; their merge cleans the dry cell\n"
              "10 drag 8 3 7 3\n"
              "# the win popup waits 3 s, behind the level end's test ad\n"
              "19 press btnCloseAd\n"
              "20 dump\n"
              "21 press btnNextLevel\n"
              "23 dump\n"
              "24 press btnSurrender\n"
              "24.5 press PopupAskHome/btnYes\n"
              "26 dump\n");
    const fs::path profile = m_Folder.Path() / "first-profile";
    // --level is left out, so the game itself chooses where a new profile starts.
    const Outcome run = RunGame(
        m_Folder.Path(), {"--headless", "--seed", "5", "--data-dir", data.string(), "--profile-dir",
                          profile.string(), "--clock", "2026-12-23T10:00:00Z", "--script",
                          "first.txt", "--trace", "first.jsonl"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;

    // Analytics and level ends go into one list, so their order relative to each other is checked
    // as well.
    std::vector<std::string> story;
    std::vector<json> dumps;
    for (const json& line : ReadTrace(m_Folder.Path() / "first.jsonl")) {
        if (line.contains("analytics")) {
            story.push_back(line["analytics"].get<std::string>());
        } else if (line.contains("ev") && line["ev"] == "end_game") {
            story.push_back("end_game " + line["arg"].get<std::string>());
        } else if (line.contains("dump")) {
            dumps.push_back(line["dump"]);
        }
    }
    // The match is exact: an additional analytics line, for instance one for level 2, would fail
    // it.
    EXPECT_EQ(story, (std::vector<std::string>{"play_level_1", "end_game WIN", "end_game LOSE"}));
    ASSERT_EQ(dumps.size(), 3u);
    // The win popup over the finished level; the reward (level 2 x 2 + 100) paid on leaving.
    EXPECT_EQ(dumps[0]["screens"], json::array({"pfb_Result"}));
    EXPECT_EQ(dumps[0]["coins"], 100);
    EXPECT_EQ(dumps[1]["state"], "START");
    EXPECT_EQ(dumps[1]["level"], 2);
    // The 100 coins from before plus the reward of 2 x 2 + 100 = 104 make 204.
    EXPECT_EQ(dumps[1]["coins"], 204);
    EXPECT_EQ(dumps[1]["screens"], json::array({"pfb_GamePlay"}));
    // Surrender costs a life and shows the lose popup.
    EXPECT_EQ(dumps[2]["state"], "END");
    EXPECT_EQ(dumps[2]["lives"], 4);
    EXPECT_EQ(dumps[2]["screens"], json::array({"pfb_Result"}));

    // Opened after the game has exited, so the values come from what it saved.
    const auto store = engine::SqlitePreferenceStore::Open(profile / "preferences.db");
    // The default of 0 differs from the expected value, so a key that was never written fails too.
    EXPECT_EQ(store->GetInt("DoTut01", 0), 1) << "the lesson is done for good";
    // Winning level 1 moved the player on to level 2, and losing there does not set them back.
    EXPECT_EQ(store->GetInt("CurrentLevel", 0), 2);
}

}  // namespace
