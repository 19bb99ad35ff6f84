// The map maker's CHECK, with a stand-in for slimewell-levels: a small script that takes the
// tool's command line, says how far it is as the tool does and writes a result, or fails.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "MapMakerScreen.h"
#include "engine/ui/Text.h"
#include "flow/LevelConfigJson.h"
#include "flow/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

// How long a test waits for the stand-in, in frames drawn one after another (no sleep).
constexpr double kWaitSeconds = 20.0;

// What the stand-in does once the editor has let it go on (see LevelCheckTest::LetGo).
struct Ending {
    const char* Name;
    // Shell lines run at the end; $out is the --out folder.
    const char* Lines;
    // The check line then.
    const char* Shown;
};

// Each test works in its own scratch folder: `data` is what the editor opens, and beside it lie
// the script and the files it leaves behind (`args`, `starts`, `level-seen.json`). A file named
// `go` is the signal from test to script, so a test decides how long a check stays in progress.
class LevelCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Data() / "Levels");
        fs::copy_file(fs::path(SLIMEWELL_DATA_DIR) / "GridConfig.json", Data() / "GridConfig.json");
    }

    [[nodiscard]] fs::path Data() const { return m_Scratch.Path() / "data"; }
    [[nodiscard]] fs::path Seen(const char* name) const { return m_Scratch.Path() / name; }

    // Writes the stand-in, which ends as `ending` says once LetGo is called, and returns it.
    fs::path WriteTool(const char* endingLines) const {
        const std::string dir = m_Scratch.Path().string();
        // The script notes its arguments one per line and adds its process id to `starts`, so the
        // lines there count the launches. It copies the `--file` level, as that copy outlives
        // whatever the editor does with its own. After two progress lines it waits for `go`, and
        // only then runs the ending, when `$out` is already set.
        const std::string script =
            "#!/bin/sh\n"
            "dir='" +
            dir +
            "'\n"
            "printf '%s\\n' \"$@\" > \"$dir/args\"\n"
            "echo $$ >> \"$dir/starts\"\n"
            "while [ $# -gt 0 ]; do\n"
            "  case \"$1\" in\n"
            "    --out) out=\"$2\"; shift ;;\n"
            "    --file) cp \"$2\" \"$dir/level-seen.json\"; shift ;;\n"
            "  esac\n"
            "  shift\n"
            "done\n"
            "echo 'run 1 of 4' >&2\n"
            "echo 'run 2 of 4' >&2\n"
            "while [ ! -e \"$dir/go\" ]; do sleep 0.02; done\n" +
            std::string(endingLines) + "\n";
        const fs::path tool = m_Scratch.Write("fake-levels", script);
        // The editor starts the script as a program, so it needs the execute bit.
        chmod(tool.c_str(), 0755);
        return tool;
    }
    // Only the existence of the file counts, so it is left empty.
    void LetGo() const { m_Scratch.Write("go", ""); }

    // Level 5 has no file here, so the editor opens a new 4 x 4 board with 12 summons. The tool
    // must be set before CHECK is tapped.
    std::unique_ptr<MapMakerScreen> OpenWith(const fs::path& tool) const {
        auto screen = MapMakerScreen::Editing(Data(), {5, 4, 4, 12});
        screen->Editor().CheckTool = tool;
        return screen;
    }

    // Draws frames until `done` holds; false when kWaitSeconds went by first.
    static bool FramesUntil(MapMakerScreen& screen, const std::function<bool()>& done) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
        // The condition is asked before the clock, so one that already holds draws no frame and
        // cannot time out.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            screen.Test().Frame();
        }
        return true;
    }
    static const std::string& Shown(MapMakerScreen& screen) {
        return screen.Editor().txtCheck->GetText();
    }
    static bool Says(MapMakerScreen& screen, const std::string& part) {
        return Shown(screen).find(part) != std::string::npos;
    }

    // A file that was never written gives an empty list, since the first getline fails at once.
    [[nodiscard]] std::vector<std::string> Lines(const char* name) const {
        std::vector<std::string> lines;
        std::ifstream in(Seen(name));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    ScratchDirectory m_Scratch;
};

TEST_F(LevelCheckTest, ShowsTheRunsDoneThenTheResultOfTheDrawing) {
    // The two raw strings join into one shell line: an echo of the JSON, redirected to
    // `levels.jsonl` in the folder given by `--out`.
    const fs::path tool = WriteTool(
        R"(echo '{"level":5,"runs":200,"win_rate":0.64,"median_summons_left":3,"label":"hard"}')"
        R"( > "$out/levels.jsonl")");
    auto screen = OpenWith(tool);
    // The stroke is not saved, so the tool can only see it if the check hands over the drawing
    // itself.
    screen->TapBrush("WET");
    screen->TapCell(2, 3);
    screen->Tap(*screen->Editor().btnCheck);

    ASSERT_TRUE(FramesUntil(*screen, [&] { return Says(*screen, "2 of 4 runs"); }))
        << Shown(*screen);
    // 2 of 4 is half, so 10 of the bar's 20 places are filled.
    EXPECT_EQ(Shown(*screen), "Checking: 2 of 4 runs [##########..........]");
    // Again while it runs: nothing new starts, the indicator stays.
    screen->Tap(*screen->Editor().btnCheck);
    screen->Test().Frame();
    // Each launch adds a line to `starts`, so one line means the second tap launched nothing.
    EXPECT_EQ(Lines("starts").size(), 1u);
    EXPECT_TRUE(Says(*screen, "2 of 4 runs")) << Shown(*screen);

    // Until now the script was held in its loop, so the progress checks above could not be
    // overtaken by the result.
    LetGo();
    ASSERT_TRUE(FramesUntil(*screen, [&] { return !screen->Editor().IsChecking(); }))
        << Shown(*screen);
    EXPECT_EQ(Shown(*screen), "Check: 64 % won of 200 runs, median 3 summons left, hard");

    const std::vector<std::string> args = Lines("args");
    const std::vector<std::string> wanted{"check", "--file",           "--runs",
                                          "200",   "--policy",         "aim",
                                          "--out", "--progress-lines", "--data-dir"};
    // Each word must be an argument of its own; their order is not checked.
    for (const std::string& word : wanted) {
        EXPECT_NE(std::find(args.begin(), args.end(), word), args.end()) << word;
    }
    // The tool was given the drawing, and the level's own file was left unwritten.
    const std::unique_ptr<LevelConfig> seen = LevelConfigJson::LoadFile(Seen("level-seen.json"));
    ASSERT_NE(seen, nullptr);
    // The board has 16 cells but only the painted one is recorded.
    ASSERT_EQ(seen->LevelData.ListMapTargetData.size(), 1u);
    EXPECT_EQ(seen->LevelData.ListMapTargetData[0].GRID_TYPE, GRID_TYPE::WET);
    EXPECT_FALSE(fs::exists(Data() / "Levels" / "5.json"));
}

TEST_F(LevelCheckTest, EachEndingIsShownInWords) {
    // The endings cover a result without any win, a tool that fails with a message on stderr, one
    // that fails with an error in its result file, and ones that say nothing at all. The last
    // writes 100000 opening and as many closing brackets, far past the 64 levels the reader
    // accepts, and must end in a message instead of exhausting the stack.
    const Ending endings[] = {
        {"NoWin",
         R"(echo '{"level":5,"runs":200,"win_rate":0,"median_summons_left":null,)"
         R"("label":"super hard"}' > "$out/levels.jsonl")",
         "Check: 0 % won of 200 runs, no win to count summons left on, super hard"},
        {"ToolFails", "echo 'slimewell-levels: the workers failed' >&2; exit 1",
         "Check failed: the workers failed"},
        {"LevelDoesNotLoad",
         R"(echo '{"file":"level.json","error":"LevelData.Width: not a number"}')"
         R"( > "$out/levels.jsonl"; exit 1)",
         "Check failed: LevelData.Width: not a number"},
        {"EndsWithoutAWord", "exit 3", "Check failed: the check ended with exit code 3"},
        {"WritesNoResult", "exit 0", "Check failed: the check wrote no result"},
        {"WritesAResultNestedTooDeep",
         R"(deep() { head -c 100000 /dev/zero | tr '\0' "$1"; })"
         R"(; { printf '{"error":'; deep '['; deep ']'; printf '}\n'; } > "$out/levels.jsonl")",
         "Check failed: the check's result is nested deeper than 64 levels"},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.Name);
        fs::remove(Seen("go"));
        auto screen = OpenWith(WriteTool(ending.Lines));
        // `go` exists before the tap, so the script passes its waiting loop at once and this test
        // sees just the ending.
        LetGo();
        screen->Tap(*screen->Editor().btnCheck);
        ASSERT_TRUE(FramesUntil(*screen, [&] { return !screen->Editor().IsChecking(); }))
            << Shown(*screen);
        EXPECT_EQ(Shown(*screen), ending.Shown);
    }
}

TEST_F(LevelCheckTest, MissingToolIsShownOnTheScreen) {
    auto screen = OpenWith(Seen("nowhere") / "slimewell-levels");
    screen->Tap(*screen->Editor().btnCheck);
    // No FramesUntil here: the tap alone must settle that the check did not start.
    EXPECT_FALSE(screen->Editor().IsChecking());
    EXPECT_TRUE(Says(*screen, "Check failed: slimewell-levels is missing")) << Shown(*screen);
    EXPECT_TRUE(Says(*screen, (Seen("nowhere") / "slimewell-levels").string())) << Shown(*screen);
}

TEST_F(LevelCheckTest, ClosingTheEditorStopsTheCheck) {
    // LetGo is never called, so `exit 0` is not reached and the script is still waiting when the
    // editor goes away.
    auto screen = OpenWith(WriteTool("exit 0"));
    screen->Tap(*screen->Editor().btnCheck);
    ASSERT_TRUE(FramesUntil(*screen, [&] { return Says(*screen, "2 of 4 runs"); }))
        << Shown(*screen);
    const std::vector<std::string> starts = Lines("starts");
    ASSERT_EQ(starts.size(), 1u);
    // The script wrote `$$`, its own process id, which is the process the editor has to stop.
    const pid_t child = std::stoi(starts.front());

    screen->World().Destroy(screen->Editor().GetGameObject());
    screen->Test().Frame();
    // Stopped and waited for: no such process any more.
    EXPECT_EQ(kill(child, 0), -1);
    // Signal 0 delivers nothing and only asks whether the process exists. A child that was killed
    // but not waited for would still be found, so ESRCH proves both steps.
    EXPECT_EQ(errno, ESRCH);
}

}  // namespace
