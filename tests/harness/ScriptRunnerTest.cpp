/*
 * Feeds short timed scripts to a ScriptRunner attached to a played level and checks what the game
 * does in answer: merges, summons, button clicks, log lines, pointer positions. The fixture turns
 * relative line times into absolute game times, parses the resulting text and then steps runner
 * and world together, runner first, so that a frame handles the input its step has just put in.
 * Tests prepare the board or hook click counters, call Start, let frames pass and then read the
 * board, the log or the runner's flags. A replay test does without the fixture because it needs
 * two separate levels, and the last test records focus changes on both the game clock and the real
 * clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "content/UiKit.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/EnumUtil.h"
#include "harness/ScriptFile.h"
#include "harness/ScriptRunner.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/CreatorWellController.h"
#include "support/PlayedLevel.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

namespace {

using playedlevel::Board;
using playedlevel::PlayedLevel;

// One line of a script, its time counted from when the runner is made.
struct Line {
    // Seconds that Start adds to the current game time; lines sharing a value run in the order
    // they are listed.
    double After;
    std::string Action;
};

// A 4 x 4 level of plain cells being played, and a script runner on it driven the way the
// headless game drives it: BeforeStep, then one frame.
class ScriptRunnerTest : public testing::Test {
protected:
    // The empty list means no special cells, so all sixteen can take a monster.
    ScriptRunnerTest() : m_Level({Board{4, 4, {}}}) {}

    // A runner for `lines`, read as the file "run.txt". Script times are game seconds since the
    // world started, so the lines' times are put after the present.
    ScriptRunner& Start(const std::vector<Line>& lines) {
        // With the world at 2.5 s, an After of 0.1 is written as "2.600000 ...", since
        // std::to_string gives six decimals.
        const double now = World().GetTime().GameTime;
        std::string text;
        for (const Line& line : lines) {
            text += std::to_string(now + line.After) + " " + line.Action + "\n";
        }
        ScriptFile script = ScriptFile::Parse(text, "run.txt");
        // A mistyped script shows up here, not later as puzzling behaviour of the runner.
        EXPECT_EQ(script.FirstError(), "");
        // A dump line only notes the game time at which it ran. The previous runner is destroyed
        // by this assignment, so a reference returned by an earlier Start must not be used after
        // the next one.
        m_Runner = std::make_unique<ScriptRunner>(World(), std::move(script), [this] {
            m_DumpTimes.push_back(World().GetTime().GameTime);
        });
        return *m_Runner;
    }
    // Needs a runner from Start. BeforeStep comes first because it puts in the input that the
    // following frame is to handle; swapped, each action would be seen one frame later than the
    // tests count on.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Runner->BeforeStep();
            m_Level.World().Frame();
        }
    }
    void Seconds(double seconds) {
        // Rounds to the nearest frame, since a quotient such as 0.4 / (1/60) may land just under
        // 24 and truncation would lose a frame. These are unscaled seconds: at half time scale the
        // same call covers half as much game time.
        Frames(static_cast<int>(std::lround(seconds / TestWorld::FrameSeconds)));
    }

    [[nodiscard]] engine::World& World() { return m_Level.World().World(); }
    [[nodiscard]] engine::LogCapture& Log() { return m_Level.World().Log(); }
    [[nodiscard]] CreatorWellController& Well() { return *m_Level.Map().CreatorWellController; }
    [[nodiscard]] pfb_GamePlay& GamePlay() { return *UIManager::Existing()->pfb_GamePlay; }
    [[nodiscard]] int MonstersOnBoard() {
        int count = 0;
        // Cells are numbered from 1, and the bounds are those of the 4 x 4 board made in the
        // constructor.
        for (int x = 1; x <= 4; ++x) {
            for (int z = 1; z <= 4; ++z) {
                count += m_Level.MonsterAt(x, z) != nullptr ? 1 : 0;
            }
        }
        return count;
    }
    [[nodiscard]] glm::vec2 ScreenOfCell(int x, int z) {
        return m_Level.World().ScreenOf(m_Level.Cell(x, z).GetGameObject().transform.GetPosition());
    }
    // Counts the clicks of a button from now on.
    [[nodiscard]] std::shared_ptr<int> CountClicks(engine::ui::Button& button) {
        // The count is shared between the test and the listener, so the button may outlive the
        // test's variable, or the other way round, without a dangling pointer.
        auto clicks = std::make_shared<int>(0);
        button.OnClick.AddListener([clicks] { ++*clicks; });
        return clicks;
    }

    PlayedLevel m_Level;
    // Declared after the level so that it is destroyed first, while the world it was given still
    // exists.
    std::unique_ptr<ScriptRunner> m_Runner;
    // Start does not clear this, so a test with several runners sees their dumps added up.
    std::vector<double> m_DumpTimes;
};

TEST_F(ScriptRunnerTest, DragOntoAnEqualSlimeMergesThemThroughThePointer) {
    ASSERT_NE(m_Level.Place(MONSTER_TYPE::SLIME, 1, 1, 1), nullptr);
    ASSERT_NE(m_Level.Place(MONSTER_TYPE::SLIME, 1, 3, 1), nullptr);
    // Drops what the two placements may have recorded, so that the lists compared below hold the
    // drag's events alone.
    m_Level.Events().Entries.clear();
    ScriptRunner& runner = Start({{0.1, "drag 1 1 3 1"}});

    // Stops 0.05 s short of the release: the drag starts at 0.1 and lasts DragSeconds, so the
    // finger is still down and no merge may have begun.
    Seconds(0.1 + ScriptRunner::DragSeconds - 0.05);
    EXPECT_TRUE(m_Level.Events().Entries.empty()) << "nothing happens while the finger is down";
    EXPECT_FALSE(runner.Finished());

    // Goes 0.15 s past the release. The merge must already be on the board by then, in the target
    // cell and one level higher, while the turn it started is still running.
    Seconds(0.2);
    EXPECT_TRUE(runner.Finished());
    EXPECT_FALSE(runner.Failed());
    BaseMonsterController* merged = m_Level.MonsterAt(3, 1);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->CurrentStat.MONSTER_TYPE, MONSTER_TYPE::SLIME);
    EXPECT_EQ(merged->CurrentStat.Level, 2);
    EXPECT_EQ(m_Level.MonsterAt(1, 1), nullptr);
    EXPECT_EQ(m_Level.Events().Entries, (std::vector<std::string>{"do_effect", "start_turn"}));

    // The turn ends on its own once the merge has played out, which adds the third event without
    // further input.
    Seconds(1.8);
    EXPECT_EQ(m_Level.Events().Entries,
              (std::vector<std::string>{"do_effect", "start_turn", "next_turn"}));
}

TEST_F(ScriptRunnerTest, DragToTheBinThrowsTheSlimeAway) {
    ASSERT_NE(m_Level.Place(MONSTER_TYPE::SLIME, 1, 2, 2), nullptr);
    ScriptRunner& runner = Start({{0.0, "drag-to-bin 2 2"}});
    Seconds(1.0);
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(m_Level.MonsterAt(2, 2), nullptr);
    EXPECT_EQ(MonstersOnBoard(), 0);
}

TEST_F(ScriptRunnerTest, DragMovesThePointerAlongTheLineOverItsGameTime) {
    // Half speed: the drag lasts its game seconds, twice as many frames.
    World().GetTime().TimeScale = 0.5f;
    ScriptRunner& runner = Start({{0.0, "drag 1 1 4 1"}});
    const glm::vec2 from = ScreenOfCell(1, 1);
    const glm::vec2 to = ScreenOfCell(4, 1);
    // The share computed below divides by this distance, so it must not be close to zero.
    ASSERT_GT(std::abs(to.x - from.x), 10.0f);

    const double start = World().GetTime().GameTime;
    std::vector<glm::vec2> seen;
    double end = -1.0;
    // The cap keeps a drag that never ends from hanging the test; end stays at -1 until the runner
    // finishes, which the assertion after the loop tells apart from a real time.
    for (int frame = 0; frame < 120 && end < 0.0; ++frame) {
        runner.BeforeStep();
        // Sampled between BeforeStep and the frame, so each entry is where this very step left the
        // pointer.
        seen.push_back(World().GetInput().LastPosition());
        if (runner.Finished()) {
            end = World().GetTime().GameTime;
        }
        m_Level.World().Frame();
    }
    ASSERT_GE(end, 0.0) << "the drag ends";
    const double frameGameSeconds = TestWorld::FrameSeconds * 0.5;
    EXPECT_GE(end - start, ScriptRunner::DragSeconds);
    // At half speed a frame is 1/120 game second. The start and the release can each fall up to a
    // frame late, so two frames are allowed, plus a little for rounding.
    EXPECT_LE(end - start, ScriptRunner::DragSeconds + 2.0 * frameGameSeconds + 1e-6);

    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), from);
    EXPECT_EQ(seen.back(), to);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // How far along the drag the pointer is, judged by x alone: going from x 100 to 400, a
        // pointer at 250 has a share of 0.5, and its y must then be halfway too.
        const float share = (seen[i].x - from.x) / (to.x - from.x);
        EXPECT_GE(share, (seen[i - 1].x - from.x) / (to.x - from.x)) << "never goes back";
        const glm::vec2 onLine = from + (to - from) * share;
        EXPECT_NEAR(seen[i].y, onLine.y, 0.01f) << "stays on the line";
    }
    // 0.3 s at 1/120 s per frame makes about 36 moves. At full speed there would be about 18, so
    // more than 30 also shows that the drag follows game time.
    EXPECT_GT(seen.size(), 30u) << "one move per frame over 0.3 game seconds at half speed";
}

TEST_F(ScriptRunnerTest, TapOnTheWellSummons) {
    ASSERT_EQ(Well().GetCurrentCreateNumber(), 10);
    ScriptRunner& runner = Start({{0.0, "tap-well"}});
    // The summons are spread over time after the tap, so the well and the board are read only once
    // they have all had time to land.
    Seconds(3.0);
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(Well().GetCurrentCreateNumber(), 0);
    EXPECT_EQ(MonstersOnBoard(), 10);
}

// The board after a summoning tap, one entry per cell: the monster's type or "-".
std::vector<std::string> BoardAfterTapOnTheWell() {
    // A level of its own for each call, gone again on return, so that nothing but the seed and the
    // script can link two runs.
    PlayedLevel level({Board{4, 4, {}}});
    const double now = level.World().World().GetTime().GameTime;
    ScriptRunner runner(level.World().World(),
                        ScriptFile::Parse(std::to_string(now) + " tap-well\n", "run.txt"));
    // Three seconds at 60 frames per second, as long as the summoning test above waits.
    for (int frame = 0; frame < 180; ++frame) {
        runner.BeforeStep();
        level.World().Frame();
    }
    std::vector<std::string> board;
    for (int x = 1; x <= 4; ++x) {
        for (int z = 1; z <= 4; ++z) {
            const BaseMonsterController* monster = level.MonsterAt(x, z);
            board.push_back(monster == nullptr
                                ? "-"
                                : std::string(EnumUtil::ToName(monster->CurrentStat.MONSTER_TYPE)));
        }
    }
    return board;
}

TEST(ScriptReplayTest, SameScriptAndSeedGiveTheSameBoard) {
    const std::vector<std::string> first = BoardAfterTapOnTheWell();
    const std::vector<std::string> second = BoardAfterTapOnTheWell();
    EXPECT_EQ(first, second);
    // Two boards left empty by a failed tap would also be equal; 16 - 10 = 6 free cells shows that
    // the summons took place.
    EXPECT_EQ(std::count(first.begin(), first.end(), "-"), 6) << "ten summons on sixteen cells";
}

TEST_F(ScriptRunnerTest, PressTapsAShownButtonThroughTheInterface) {
    // Surrender (by name) asks first; its yes (by path) opens the lose popup at once, under the
    // level end's test ad; once the ad is closed the popup's home button is pressed by path.
    const auto surrender = CountClicks(*GamePlay().btnSurrender);
    const auto yes = CountClicks(*GamePlay().PopupAskHome->btnYes);
    // The lose popup is still hidden here; a listener can be added before its button is ever
    // shown.
    const auto home = CountClicks(*UIManager::Existing()->pfb_Result->PopupLose->btnHome);
    ScriptRunner& runner = Start({{0.0, "press btnSurrender"},
                                  {0.5, "press PopupAskHome/btnYes"},
                                  {6.5, "press btnCloseAd"},
                                  {7.0, "press PopupLose/btnHome"}});
    // The press puts the finger down in this frame and lifts it in the next, and the click belongs
    // to the lift.
    Frames(1);
    EXPECT_EQ(*surrender, 0) << "a tap ends on the frame after it began";
    Frames(4);
    EXPECT_EQ(*surrender, 1);
    // 65 frames have passed after this, about 1.08 s, so the press at 0.5 is done and the one at
    // 6.5 is still far off.
    Seconds(1.0);
    EXPECT_EQ(*yes, 1);
    // Ends near 7.6 s, which is past the last press at 7.0 with time for its lift.
    Seconds(6.5);
    EXPECT_EQ(*home, 1);
    EXPECT_TRUE(runner.Finished());
    // A press that found no usable button would have logged an error carrying the script's name.
    EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, "run.txt"), 0);
}

TEST_F(ScriptRunnerTest, ButtonThatCannotBePressedIsAnErrorLineAndTheRunGoesOn) {
    GamePlay().btnSurrender->Interactable = false;
    const auto surrender = CountClicks(*GamePlay().btnSurrender);
    struct Case {
        std::string Action;
        std::string Error;
    };
    // One case for each reason to refuse a press, with hidden buttons tried both by bare name and
    // by path. The last case depends on the button switched off at the top of the test.
    const Case cases[] = {
        {"press btnStart", "press btnStart: the button's screen pfb_Home is not shown"},
        {"press btnNope", "press btnNope: no button of that name"},
        {"press btnNextLevel", "press btnNextLevel: the button is hidden (not active)"},
        {"press PopupWin/btnHome", "press PopupWin/btnHome: the button is hidden (not active)"},
        {"press btnSurrender", "press btnSurrender: the button is not interactable"},
    };
    std::vector<Line> lines;
    for (const Case& c : cases) {
        // Case i becomes script line i + 1, which is how the expected messages are numbered: the
        // first case must be reported as "run.txt:1: ...".
        lines.push_back({0.0, c.Action});
    }
    lines.push_back({0.0, "tap-well"});
    ScriptRunner& runner = Start(lines);
    Seconds(3.0);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Action);
        EXPECT_EQ(Log().Count(engine::LogLevel::ERROR,
                              "run.txt:" + std::to_string(i + 1) + ": " + cases[i].Error),
                  1);
    }
    EXPECT_EQ(*surrender, 0);
    // A button that cannot be pressed is logged and skipped, unlike a cell outside the board,
    // which stops the whole run.
    EXPECT_FALSE(runner.Failed());
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(Well().GetCurrentCreateNumber(), 0) << "the line after the errors still ran";
}

TEST_F(ScriptRunnerTest, NameSharedByHiddenAndCoveredButtonsPressesTheOneOnTop) {
    pfb_Result& result = *UIManager::Existing()->pfb_Result;
    // Brings the result screen and its win popup up over the game screen, so that the game's own
    // home button is still shown but out of reach.
    result.ActiveNormalPopup(true);
    result.PopupWin->GetGameObject().SetActive(true);
    const auto winHome = CountClicks(*result.PopupWin->btnHome);
    const auto barHome = CountClicks(*GamePlay().btnHome);

    // The path singles out the covered button and must give an error; the bare name must pass over
    // covered and hidden ones and find the popup's.
    ScriptRunner& runner = Start({{0.0, "press pfb_GamePlay/btnHome"}, {0.0, "press btnHome"}});
    Frames(5);
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(*winHome, 1);
    EXPECT_EQ(*barHome, 0);
    EXPECT_EQ(Log().Count(engine::LogLevel::ERROR,
                          "run.txt:1: press pfb_GamePlay/btnHome: the button is covered by Dim"),
              1);
}

TEST_F(ScriptRunnerTest, NameOfTwoShownButtonsNeedsAPath) {
    // A screen of our own, above the others, with two buttons of one name.
    engine::GameObject& screen = World().CreateObject("Overlay");
    UiKit::MakeScreen(screen, 50);
    // Left and right of the middle, so that neither button covers the other and both can really be
    // pressed; otherwise the bare name would have a single answer.
    engine::GameObject& left = UiKit::Node(screen, "Left", {0.25f, 0.5f}, {300.0f, 300.0f});
    engine::GameObject& right = UiKit::Node(screen, "Right", {0.75f, 0.5f}, {300.0f, 300.0f});
    const auto leftClicks =
        CountClicks(UiKit::MakeButton(left, "btnOk", "", "", {0.5f, 0.5f}, {200.0f, 200.0f}));
    const auto rightClicks =
        CountClicks(UiKit::MakeButton(right, "btnOk", "", "", {0.5f, 0.5f}, {200.0f, 200.0f}));
    // Gives the new screen a frame to settle before the script looks for buttons on it.
    m_Level.World().Frame();

    ScriptRunner& runner = Start({{0.0, "press btnOk"}, {0.0, "press Right/btnOk"}});
    Frames(5);
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(Log().Count(engine::LogLevel::ERROR,
                          "run.txt:1: press btnOk: 2 shown buttons have that name; name an "
                          "object above it, as in Left/btnOk"),
              1);
    // An ambiguous name presses neither button instead of picking the first one found.
    EXPECT_EQ(*leftClicks, 0);
    EXPECT_EQ(*rightClicks, 1);
}

TEST_F(ScriptRunnerTest, CellOutsideTheBoardFailsTheRunAtItsLine) {
    struct Case {
        std::string Action;
        std::string Error;
    };
    const Case cases[] = {
        {"tap-cell 5 1", "run.txt:2: cell (5, 1) is outside the board (4 x 4)"},
        {"drag 1 1 1 5", "run.txt:2: cell (1, 5) is outside the board (4 x 4)"},
        {"drag-to-bin 9 9", "run.txt:2: cell (9, 9) is outside the board (4 x 4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Action);
        ScriptRunner& runner = Start({{0.0, "dump"}, {0.0, c.Action}, {0.0, "tap-well"}});
        // Long enough for the well's count to drop if the tap-well line did run.
        Seconds(2.0);
        EXPECT_TRUE(runner.Failed());
        EXPECT_EQ(runner.Error(), c.Error);
        EXPECT_FALSE(runner.Finished());
        // The log is shared by all three rounds, but each message names another cell, so a count
        // of one holds in every round.
        EXPECT_EQ(Log().Count(engine::LogLevel::ERROR, c.Error), 1);
        EXPECT_EQ(Well().GetCurrentCreateNumber(), 10) << "nothing after the failure runs";
    }
    EXPECT_EQ(m_DumpTimes.size(), std::size(cases)) << "the lines before it ran";
}

TEST_F(ScriptRunnerTest, QuitIsReportedAtItsTimeAndEndsTheScript) {
    // Three lines share the time 0.5, so their order in the script decides: the dump must run, the
    // quit must stop the script, and the tap after it must not happen.
    ScriptRunner& runner =
        Start({{0.0, "key Escape"}, {0.5, "dump"}, {0.5, "quit"}, {0.5, "tap-well"}});
    Frames(1);
    EXPECT_TRUE(World().GetInput().WasPressed("Escape")) << "the key went down in that frame";
    Frames(1);
    EXPECT_FALSE(World().GetInput().WasPressed("Escape"));

    // Works back over the two frames already stepped to the moment Start was called, from which
    // the script's times are counted.
    const double start = World().GetTime().GameTime - 2.0 * TestWorld::FrameSeconds;
    Seconds(0.4);
    EXPECT_FALSE(runner.QuitRequested());
    EXPECT_TRUE(m_DumpTimes.empty());
    // Takes the script from about 0.43 s to 0.63 s, across the shared time of 0.5.
    Seconds(0.2);
    EXPECT_TRUE(runner.QuitRequested());
    ASSERT_EQ(m_DumpTimes.size(), 1u);
    // A line runs in the first step at or after its time: never early, and less than one frame
    // late. The small margin absorbs the rounding of the time to six decimals.
    EXPECT_GE(m_DumpTimes[0], start + 0.5 - 1e-6);
    EXPECT_LT(m_DumpTimes[0], start + 0.5 + TestWorld::FrameSeconds);
    EXPECT_FALSE(runner.Finished()) << "the line after the quit never ran";
    Seconds(1.0);
    EXPECT_EQ(Well().GetCurrentCreateNumber(), 10);
}

TEST_F(ScriptRunnerTest, TapScreenMapsReferencePixelsThroughTheScreensScale) {
    // The headless drawing area is 540 x 960: half the reference size.
    ASSERT_EQ(World().ScreenSize(), glm::ivec2(540, 960));
    struct Case {
        std::string Action;
        glm::vec2 Screen;
    };
    const Case cases[] = {
        {"tap-screen 0 0", {0.0f, 0.0f}},
        {"tap-screen 540 960", {270.0f, 480.0f}},
        {"tap-screen 1080 1920", {540.0f, 960.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Action);
        Start({{0.0, c.Action}});
        Frames(1);
        // After one frame only the touch down has happened, so the last position is the mapped
        // point itself; the two frames that follow let the tap lift and the script end.
        EXPECT_EQ(World().GetInput().LastPosition(), c.Screen);
        Frames(2);
        EXPECT_TRUE(m_Runner->Finished());
    }
}

}  // namespace

namespace {

// Hears the focus hook the way every component does.
class FocusRecorder final : public engine::Component {
public:
    // Keeps both clocks, because game time stands still between the two reports and only real time
    // can show when the second one came.
    struct Report {
        bool HasFocus = false;
        double GameTime = 0.0;
        double RealTime = 0.0;
    };
    std::vector<Report> Reports;

protected:
    void OnApplicationFocus(bool hasFocus) override {
        const engine::Time& time = GetWorld().GetTime();
        Reports.push_back({hasFocus, time.GameTime, time.RealTime});
    }
};

// The game stands paused from the focus loss on, so the script's clock goes on in real time
// there: the return still comes at its time.
TEST_F(ScriptRunnerTest, FocusLinesReachEveryComponentAsTheWindowWouldAtTheirTime) {
    auto& recorder = World().CreateObject("FocusRecorder").AddComponent<FocusRecorder>();
    const double realStart = World().GetTime().RealTime;
    ScriptRunner& runner = Start({{0.5, "focus lost"}, {1.0, "focus gained"}});
    // Stops at 0.4 s, before the first line is due; the next wait ends at 1.1 s, after the second.
    Seconds(0.4);
    EXPECT_TRUE(recorder.Reports.empty());
    Seconds(0.7);
    EXPECT_TRUE(runner.Finished());
    ASSERT_EQ(recorder.Reports.size(), 2u);
    EXPECT_FALSE(recorder.Reports[0].HasFocus);
    EXPECT_TRUE(recorder.Reports[1].HasFocus);
    EXPECT_NEAR(recorder.Reports[0].RealTime, realStart + 0.5, TestWorld::FrameSeconds);
    EXPECT_NEAR(recorder.Reports[1].RealTime, realStart + 1.0, TestWorld::FrameSeconds);
    // Had the runner gone on counting game time, the second line would never have come due, since
    // that clock stays near the moment of the loss.
    EXPECT_NEAR(recorder.Reports[1].GameTime, recorder.Reports[0].GameTime,
                TestWorld::FrameSeconds)
        << "game time stood still while the window was away";
    // The game hears it too: the ads manager follows the app's state.
    EXPECT_EQ(Log().Count(engine::LogLevel::INFO, "App State changed to : BACKGROUND"), 1);
    EXPECT_EQ(Log().Count(engine::LogLevel::INFO, "App State changed to : FOREGROUND"), 1);
}

}  // namespace
