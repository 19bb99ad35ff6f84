/*
 * Feeds script texts and files to ScriptFile and compares the actions and error messages that come
 * out. A line holds a time in seconds, an action and its arguments, and becomes either one action
 * or one error. A bad line does not stop the reading, so a script can have both, and Ok is true
 * only without errors. Parse takes the text and the name to show in messages; Load takes a path
 * and first has to find a regular file of acceptable size there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/ScratchDirectory.h"
#include "harness/ScriptFile.h"

namespace {

TEST(ScriptFileTest, ReadsEveryActionWithItsArguments) {
    const ScriptFile script = ScriptFile::Parse(
        "# a whole run\n"
        "\n"
        "0 press btnStart   # from the home screen\n"
        "0.5 tap-well\n"
        "  1\ttap-cell 2 3\r\n"
        "1 drag 1 2 3 4\n"
        ".75e0 dump\n"  // not a plain decimal: left out
        "2.25 drag-to-bin 4 1\n"
        "3 press PopupWin/btnHome\n"
        "3 tap-screen 540 960.5\n"
        "4 key Escape\n"
        "4 dump\n"
        "5 focus lost\n"
        "6.5 focus gained\n"
        "10 quit",
        "run.txt");
    ASSERT_EQ(
        script.Errors(),
        (std::vector<std::string>{"run.txt:7: time '.75e0' is not a decimal number of seconds"}));

    // Which fields an action fills depends on its verb: press, key and focus put their word in
    // Name, tap-cell and drag-to-bin use Cell, drag adds ToCell, and tap-screen uses Point. The
    // others must stay at zero or empty.
    struct Expected {
        double Time;
        ScriptVerb Verb;
        int Line;
        glm::ivec2 Cell;
        glm::ivec2 ToCell;
        glm::vec2 Point;
        std::string Name;
    };
    // Cells count from 1, so 0, 0 cannot be mistaken for a cell that was read.
    const glm::ivec2 none{0, 0};
    const glm::vec2 nowhere{0.0f, 0.0f};
    const Expected expected[] = {
        {0.0, ScriptVerb::PRESS, 3, none, none, nowhere, "btnStart"},
        {0.5, ScriptVerb::TAP_WELL, 4, none, none, nowhere, ""},
        {1.0, ScriptVerb::TAP_CELL, 5, {2, 3}, none, nowhere, ""},
        {1.0, ScriptVerb::DRAG, 6, {1, 2}, {3, 4}, nowhere, ""},
        {2.25, ScriptVerb::DRAG_TO_BIN, 8, {4, 1}, none, nowhere, ""},
        {3.0, ScriptVerb::PRESS, 9, none, none, nowhere, "PopupWin/btnHome"},
        {3.0, ScriptVerb::TAP_SCREEN, 10, none, none, {540.0f, 960.5f}, ""},
        {4.0, ScriptVerb::KEY, 11, none, none, nowhere, "Escape"},
        {4.0, ScriptVerb::DUMP, 12, none, none, nowhere, ""},
        {5.0, ScriptVerb::FOCUS, 13, none, none, nowhere, "lost"},
        {6.5, ScriptVerb::FOCUS, 14, none, none, nowhere, "gained"},
        {10.0, ScriptVerb::QUIT, 15, none, none, nowhere, ""},
    };
    // The loop below indexes the actions by the length of the expected table, so a differing count
    // has to end the test here.
    ASSERT_EQ(script.Actions().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ScriptAction& action = script.Actions()[i];
        const Expected& want = expected[i];
        SCOPED_TRACE("line " + std::to_string(want.Line));
        EXPECT_DOUBLE_EQ(action.Time, want.Time);
        EXPECT_EQ(action.Verb, want.Verb);
        EXPECT_EQ(action.Line, want.Line);
        EXPECT_EQ(action.Cell, want.Cell);
        EXPECT_EQ(action.ToCell, want.ToCell);
        EXPECT_EQ(action.Point, want.Point);
        EXPECT_EQ(action.Name, want.Name);
        // Where gives the same file and line prefix that the error messages begin with.
        EXPECT_EQ(script.Where(action), "run.txt:" + std::to_string(want.Line));
    }
}

// Pins the exact wording of each message. The long numbers probe different limits: a 1 with 39
// zeros is too large for a float (about 3.4e38) but fits a double, so as a coordinate it is out of
// range and as a time it is merely beyond the longest run. 400 nines exceed even a double (about
// 1.8e308), so as a time they are called not finite.
TEST(ScriptFileTest, NamesTheLineAndReasonOfEveryBadLine) {
    struct Case {
        const char* Name;
        std::string Text;
        std::string Error;
    };
    // Messages quote the script's own spelling: 0.50 is repeated as 0.50, not as 0.5, so the user
    // can find it in the file. Verbs and focus states are matched with their case, and a comment
    // is cut off before the arguments are counted, so "tap-cell 2 # 3" is one number short.
    const Case cases[] = {
        {"unknown action", "1 jump", "run.txt:1: unknown action 'jump'"},
        {"action names are exact", "1 Tap-Well", "run.txt:1: unknown action 'Tap-Well'"},
        {"time going back", "0 dump\n\n2 dump\n1.5 dump",
         "run.txt:4: time 1.5 is earlier than the previous line's 2"},
        {"time as written", "0.50 dump\n0.25 dump",
         "run.txt:2: time 0.25 is earlier than the previous line's 0.50"},
        {"negative time", "-1 dump", "run.txt:1: time -1 is negative"},
        {"time is a word", "soon dump",
         "run.txt:1: time 'soon' is not a decimal number of seconds"},
        {"infinite time", "inf dump", "run.txt:1: time 'inf' is not a decimal number of seconds"},
        {"not a number", "nan dump", "run.txt:1: time 'nan' is not a decimal number of seconds"},
        {"time too large to hold", std::string(400, '9') + " dump",
         "run.txt:1: time " + std::string(400, '9') + " is not finite"},
        {"time alone", "# header\n3", "run.txt:2: time 3 has no action"},
        {"missing cell", "1 tap-cell 2", "run.txt:1: tap-cell needs X Z"},
        {"extra cell number", "1 tap-cell 2 3 4", "run.txt:1: tap-cell needs X Z"},
        {"zero is no cell", "1 tap-cell 0 3",
         "run.txt:1: tap-cell X '0' is not a positive integer"},
        {"negative cell", "1 tap-cell 2 -3",
         "run.txt:1: tap-cell Z '-3' is not a positive integer"},
        {"fraction of a cell", "1 drag 1 1 2 1.5",
         "run.txt:1: drag Z2 '1.5' is not a positive integer"},
        {"short drag", "1 drag 1 1 2", "run.txt:1: drag needs X1 Z1 X2 Z2"},
        {"bin drag", "1 drag-to-bin x 1", "run.txt:1: drag-to-bin X 'x' is not a positive integer"},
        {"press without a name", "1 press", "run.txt:1: press needs NAME"},
        {"empty path part", "1 press PopupWin//btnHome",
         "run.txt:1: press PopupWin//btnHome: a part of the path is empty"},
        {"tap-screen word", "1 tap-screen 10 top", "run.txt:1: tap-screen Y 'top' is not a number"},
        {"tap-screen short", "1 tap-screen 10", "run.txt:1: tap-screen needs X Y"},
        {"tap-screen beyond a float", "1 tap-screen 1" + std::string(39, '0') + " 5",
         "run.txt:1: tap-screen X '1" + std::string(39, '0') +
             "' is beyond the range of a coordinate"},
        {"tap-screen below a float", "1 tap-screen 5 -1" + std::string(39, '0'),
         "run.txt:1: tap-screen Y '-1" + std::string(39, '0') +
             "' is beyond the range of a coordinate"},
        {"tap-screen beyond a double", "1 tap-screen " + std::string(400, '9') + " 5",
         "run.txt:1: tap-screen X '" + std::string(400, '9') +
             "' is beyond the range of a coordinate"},
        {"tap-screen in exponent form", "1 tap-screen 1e39 5",
         "run.txt:1: tap-screen X '1e39' is not a number"},
        {"time beyond a day", "86400.5 dump",
         "run.txt:1: time 86400.5 is beyond the longest run, 86400 s"},
        {"time far beyond a day", "1" + std::string(39, '0') + " dump",
         "run.txt:1: time 1" + std::string(39, '0') + " is beyond the longest run, 86400 s"},
        {"key without a name", "1 key", "run.txt:1: key needs NAME"},
        {"focus without a state", "1 focus", "run.txt:1: focus needs lost|gained"},
        {"focus of another state", "1 focus away",
         "run.txt:1: focus 'away' is neither lost nor gained"},
        {"focus states are exact", "1 focus Lost",
         "run.txt:1: focus 'Lost' is neither lost nor gained"},
        {"type without text", "1 type", "run.txt:1: type needs TEXT"},
        {"type of a comment only", "1 type   # 12", "run.txt:1: type needs TEXT"},
        {"quit with words", "1 quit now", "run.txt:1: quit takes no arguments"},
        {"comment cuts the arguments", "1 tap-cell 2 # 3", "run.txt:1: tap-cell needs X Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const ScriptFile script = ScriptFile::Parse(c.Text, "run.txt");
        EXPECT_FALSE(script.Ok());
        // The whole list is compared, so a bad line must give exactly one error and not a second
        // one that follows from the first.
        EXPECT_EQ(script.Errors(), (std::vector<std::string>{c.Error}));
        EXPECT_EQ(script.FirstError(), c.Error);
    }
}

TEST(ScriptFileTest, TypeTakesTheRestOfItsLineWithoutTheBlanksAround) {
    struct Case {
        const char* Line;
        const char* Text;
    };
    // The text runs to the end of the line or to a comment. Blanks at both ends go, but the two
    // inside "Level  one" stay, and words that look like another action are plain text here.
    // Letters outside ASCII pass through unchanged.
    const Case cases[] = {
        {"2 type 12", "12"},
        {"2\ttype\t7\t", "7"},
        {"2 type   Level  one  # the name", "Level  one"},
        {"2 type tap-cell 1 1", "tap-cell 1 1"},
        {"2 type Mưa", "Mưa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const ScriptFile script = ScriptFile::Parse(c.Line, "run.txt");
        EXPECT_TRUE(script.Ok()) << script.FirstError();
        // The checks below read the first action, so the test must stop here if there is none.
        ASSERT_EQ(script.Actions().size(), 1u);
        EXPECT_EQ(script.Actions()[0].Verb, ScriptVerb::TYPE);
        EXPECT_DOUBLE_EQ(script.Actions()[0].Time, 2.0);
        EXPECT_EQ(script.Actions()[0].Name, c.Text);
    }
    // Its time counts like any other line's.
    const ScriptFile late = ScriptFile::Parse("3 dump\n2 type 5", "run.txt");
    EXPECT_EQ(
        late.Errors(),
        (std::vector<std::string>{"run.txt:2: time 2 is earlier than the previous line's 3"}));
}

TEST(ScriptFileTest, BadLinesAreLeftOutAndTheRestIsStillRead) {
    const ScriptFile script = ScriptFile::Parse(
        "1 dump\n"
        "0.5 dump\n"    // earlier than 1: left out, and not the time later lines compare with
        "0.75 jump\n"   // earlier as well, reported for its time first
        "1 tap-cell\n"  // left out
        "1 quit\n",
        "run.txt");
    EXPECT_EQ(script.Errors(), (std::vector<std::string>{
                                   "run.txt:2: time 0.5 is earlier than the previous line's 1",
                                   "run.txt:3: time 0.75 is earlier than the previous line's 1",
                                   "run.txt:4: tap-cell needs X Z",
                               }));
    ASSERT_EQ(script.Actions().size(), 2u);
    EXPECT_EQ(script.Actions()[0].Line, 1);
    EXPECT_EQ(script.Actions()[1].Line, 5);
    EXPECT_EQ(script.Actions()[1].Verb, ScriptVerb::QUIT);
}

TEST(ScriptFileTest, EmptyAndCommentOnlyScriptsHaveNoActionsAndNoErrors) {
    // A text of no length, one of blank lines, and one of comments, the second of them indented.
    for (const char* text : {"", "\n\n", "# nothing to do\n   # still nothing\n"}) {
        SCOPED_TRACE(text);
        const ScriptFile script = ScriptFile::Parse(text, "run.txt");
        EXPECT_TRUE(script.Ok());
        EXPECT_TRUE(script.Actions().empty());
        // Asking for the first error is allowed when there is none and gives an empty string.
        EXPECT_EQ(script.FirstError(), "");
    }
}

TEST(ScriptFileTest, LoadsAFileAndNamesItInMessages) {
    ScratchDirectory folder;
    const std::filesystem::path path = folder.Path() / "run.txt";
    {
        // The braces around these lines close the stream before Load opens the file; until then
        // the text could still sit in the stream's buffer.
        std::ofstream out(path, std::ios::binary);
        out << "0 press btnStart\n1 jump\n";
    }
    const ScriptFile script = ScriptFile::Load(path);
    EXPECT_EQ(script.FileName(), path.string());
    // The good line is kept although the one after it is bad, the same as with Parse.
    ASSERT_EQ(script.Actions().size(), 1u);
    EXPECT_EQ(script.Actions()[0].Name, "btnStart");
    EXPECT_EQ(script.Errors(),
              (std::vector<std::string>{path.string() + ":2: unknown action 'jump'"}));
}

TEST(ScriptFileTest, MissingFileIsOneError) {
    ScratchDirectory folder;
    const std::filesystem::path path = folder.Path() / "missing.txt";
    const ScriptFile script = ScriptFile::Load(path);
    EXPECT_TRUE(script.Actions().empty());
    // There is no line to blame, so the message goes straight from the path to the reason.
    EXPECT_EQ(script.Errors(),
              (std::vector<std::string>{path.string() + ": cannot open the file"}));
}

TEST(ScriptFileTest, WhatIsNoReadableScriptFileIsOneErrorNamingWhy) {
    ScratchDirectory folder;
    const std::filesystem::path aFolder = folder.Path() / "scripts";
    std::filesystem::create_directory(aFolder);
    const std::filesystem::path pipe = folder.Path() / "pipe";
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would wait for
    // good. Load has to notice what kind of file it is without getting stuck, or the test would
    // hang instead of failing.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path huge = folder.Path() / "huge.txt";
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before it is resized.
    std::ofstream(huge, std::ios::binary) << "0 dump\n";
    // One byte over the limit is the smallest size that must be refused. The file still begins
    // with a valid line, so a Load that read it anyway would return an action and fail the check
    // below.
    std::filesystem::resize_file(huge, ScriptFile::MaxFileBytes + 1);  // sparse: no disk taken
    struct Case {
        const char* Name;
        std::filesystem::path Path;
        std::string Reason;
    };
    // The device delivers zeros without end, so reading until the end of the file would not
    // return; like the pipe, it has to be refused for its kind. The last reason gives both the
    // actual size and the limit.
    const Case cases[] = {
        {"a folder", aFolder, "is a folder, not a script file"},
        {"a named pipe, which may never end", pipe, "is not a regular file"},
        {"a device", "/dev/zero", "is not a regular file"},
        {"a file larger than a script may be", huge,
         "is " + std::to_string(ScriptFile::MaxFileBytes + 1) + " bytes, more than a script's " +
             std::to_string(ScriptFile::MaxFileBytes)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const ScriptFile script = ScriptFile::Load(c.Path);
        EXPECT_FALSE(script.Ok());
        // None of these files may yield a part of a script: no actions, and one error naming the
        // path.
        EXPECT_TRUE(script.Actions().empty());
        EXPECT_EQ(script.Errors(), (std::vector<std::string>{c.Path.string() + ": " + c.Reason}));
    }
}

}  // namespace
