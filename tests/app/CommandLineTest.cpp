// The game binary's command line: which options go together, and what a run is made of.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Parses a line as the program would get it: the program's name goes first, so an empty list still
// gives a count of 1. The pointers borrow the strings in `arguments`, which live until this
// function returns, and are taken once that list no longer changes. No null pointer closes the
// array, so the count alone marks its end.
CommandLine Read(std::vector<std::string> arguments) {
    std::vector<const char*> argv{"slimewell"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

// A refusal has to be the right one: each row checks the outcome and also a piece of the message,
// so a line refused for some other reason fails the test.
TEST(CommandLineTest, OptionsThatDoNotGoTogetherAreRefusedWithTheReason) {
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        // Most rows give only the piece that tells one refusal from another, which leaves the rest
        // of the wording free to change. Two rows, for size and for frames, also fix the range
        // that the message prints.
        const char* Reason;  // part of the one-line error
    };
    // The first rows hold options that clash or are malformed; the later ones hold numbers just
    // past a limit, far past it, or not numbers at all. The frame limit is a day at 60 frames a
    // second: 86400 x 60 = 5184000, so 5184001 is refused. The seed 18446744073709551616 is 2^64,
    // one more than 64 bits hold, and level 2147483648 is 2^31, one more than a signed 32-bit
    // number holds. 1e400 overflows a double, while 1e39 fits a double but not a float. The clock
    // row is well formed, but February has no 30th.
    const Case cases[] = {
        {"--after without --screenshot", {"--headless", "--after", "2"}, "--after goes with"},
        {"--board without --edit", {"--board", "5x5"}, "go with --edit"},
        {"--summons without --edit", {"--summons", "3"}, "go with --edit"},
        {"--edit with --level", {"--edit", "3", "--level", "3"}, "do not go together"},
        {"--screenshot with a script",
         {"--screenshot", "a.png", "--script", "run.txt"},
         "--screenshot-at"},
        {"--screenshot with --until", {"--screenshot", "a.png", "--until", "3"}, "--screenshot-at"},
        {"an unknown option", {"--fly"}, "unknown option --fly"},
        {"an option without its value", {"--seed"}, "needs a value"},
        {"a value that is no number", {"--level", "two"}, "bad value for --level"},
        {"a renderer that is none of the three",
         {"--renderer", "opengl"},
         "bad value for --renderer: opengl"},
        {"--renderer headless", {"--headless", "--renderer", "software"}, "goes with the window"},
        {"--renderer for a screenshot",
         {"--screenshot", "a.png", "--renderer", "auto"},
         "goes with the window"},
        // Numbers out of what the game can run with.
        {"a size larger than the renderer draws",
         {"--screenshot", "a.png", "--size", "30000x30000"},
         "bad value for --size: 30000x30000 (WxH, from 90x160 to 8192x8192)"},
        {"a size one pixel too wide", {"--size", "8193x960"}, "bad value for --size"},
        {"a size one pixel too tall", {"--size", "540x8193"}, "bad value for --size"},
        {"a size too narrow to draw in", {"--size", "89x960"}, "bad value for --size"},
        {"a size too low to draw in", {"--size", "540x159"}, "bad value for --size"},
        {"a size of nothing", {"--size", "0x0"}, "bad value for --size"},
        {"a negative size", {"--size", "-540x960"}, "bad value for --size"},
        {"a size beyond a whole number", {"--size", "99999999999x960"}, "bad value for --size"},
        {"a size with one side", {"--size", "540"}, "bad value for --size"},
        {"negative frames", {"--headless", "--frames", "-1"}, "bad value for --frames"},
        {"frames beyond a day",
         {"--headless", "--frames", "5184001"},
         "bad value for --frames: 5184001 (a whole number from 0 to 5184000)"},
        {"frames beyond a long",
         {"--headless", "--frames", "99999999999999999999"},
         "bad value for --frames"},
        {"a negative seed", {"--seed", "-1"}, "bad value for --seed"},
        {"a seed beyond 64 bits", {"--seed", "18446744073709551616"}, "bad value for --seed"},
        {"a seed with a fraction", {"--seed", "1.5"}, "bad value for --seed"},
        {"--until that is not a number", {"--headless", "--until", "nan"}, "bad value for --until"},
        {"--until without end", {"--headless", "--until", "inf"}, "bad value for --until"},
        {"--until beyond a double", {"--headless", "--until", "1e400"}, "bad value for --until"},
        {"--until beyond a day", {"--headless", "--until", "86401"}, "bad value for --until"},
        {"negative --until", {"--headless", "--until", "-1"}, "bad value for --until"},
        {"--after that is not a number",
         {"--screenshot", "a.png", "--after", "nan"},
         "bad value for --after"},
        {"--after without end",
         {"--screenshot", "a.png", "--after", "infinity"},
         "bad value for --after"},
        {"--after beyond a day",
         {"--screenshot", "a.png", "--after", "1e39"},
         "bad value for --after"},
        {"a picture at no time", {"--screenshot-at", "nan:a.png"}, "bad value for --screenshot-at"},
        {"a picture at the end of time",
         {"--screenshot-at", "inf:a.png"},
         "bad value for --screenshot-at"},
        {"a picture beyond a day",
         {"--screenshot-at", "86401:a.png"},
         "bad value for --screenshot-at"},
        {"a picture without a file", {"--screenshot-at", "4:"}, "bad value for --screenshot-at"},
        {"level zero", {"--level", "0"}, "bad value for --level"},
        {"a level beyond ours", {"--level", "100001"}, "bad value for --level"},
        {"a level beyond a whole number", {"--level", "2147483648"}, "bad value for --level"},
        {"edit level zero", {"--edit", "0"}, "bad value for --edit"},
        {"edit a level beyond ours", {"--edit", "100001"}, "bad value for --edit"},
        {"negative summons", {"--edit", "1", "--summons", "-1"}, "bad value for --summons"},
        {"more summons than the map maker sets",
         {"--edit", "1", "--summons", "151"},
         "bad value for --summons"},
        {"a board of no cells", {"--edit", "1", "--board", "0x5"}, "bad value for --board"},
        {"a board wider than a level holds",
         {"--edit", "1", "--board", "21x5"},
         "bad value for --board"},
        {"a board beyond a whole number",
         {"--edit", "1", "--board", "5x99999999999"},
         "bad value for --board"},
        {"a clock on no day", {"--clock", "2026-02-30T10:00:00Z"}, "bad value for --clock"},
        {"an empty profile folder", {"--profile-dir", ""}, "bad value for --profile-dir"},
        {"an empty script", {"--headless", "--script", ""}, "bad value for --script"},
    };
    for (const Case& c : cases) {
        // Every row runs through the same checks, so the trace puts the row's name into a failure
        // message.
        SCOPED_TRACE(c.Name);
        const CommandLine read = Read(c.Arguments);
        // EXPECT lets the remaining rows run after a failure, so one run lists every row that went
        // wrong.
        EXPECT_EQ(read.Result, CommandLine::Outcome::BAD);
        // An empty error fails here too, since no reason can be found in it. The full message is
        // printed to show what was said instead.
        EXPECT_NE(read.Error.find(c.Reason), std::string::npos) << read.Error;
    }
}

// The counterpart of the refusals: limits are inclusive, so 8192 is taken where 8193 is not, and
// 86400 where 86401 is not. When a limit moves, the rows in both tests have to move with it.
TEST(CommandLineTest, TheLimitsOfEachNumberAreStillTaken) {
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
    };
    // The two --edit rows put several limits on one line: level 100000 with 20x20 cells and 150
    // summons at the top, then level 1 with 1x1 and 0 summons at the bottom.
    const Case cases[] = {
        {"the largest size", {"--screenshot", "a.png", "--size", "8192x8192"}},
        {"the smallest size", {"--size", "90x160"}},
        {"a day of frames", {"--headless", "--frames", "5184000"}},
        {"no frames", {"--headless", "--frames", "0"}},
        {"the largest seed", {"--seed", "18446744073709551615"}},
        {"a day of game time",
         {"--headless", "--until", "86400", "--screenshot-at", "86400:a.png"}},
        {"a picture a day in", {"--screenshot", "a.png", "--after", "86400"}},
        {"our last level", {"--level", "100000"}},
        {"the largest new level", {"--edit", "100000", "--board", "20x20", "--summons", "150"}},
        {"a new level without summons", {"--edit", "1", "--board", "1x1", "--summons", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const CommandLine read = Read(c.Arguments);
        EXPECT_EQ(read.Result, CommandLine::Outcome::RUN) << read.Error;
    }
    // Being accepted does not show that a number came through whole, so the largest values are
    // read back. The seed is 2^64 - 1: a detour through a double would round it, and a signed
    // 64-bit number could not hold it.
    const RunOptions largest =
        Read({"--size", "8192x8192", "--seed", "18446744073709551615"}).Options;
    EXPECT_EQ(largest.Size, glm::ivec2(8192, 8192));
    EXPECT_EQ(largest.Seed, UINT64_MAX);
}

TEST(CommandLineTest, TheModeFollowsFromTheOptionsTogether) {
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        RunMode Mode;
    };
    // The row with both --headless and --screenshot settles which wins: the run is a SCREENSHOT.
    // --edit has no mode of its own and stays a WINDOW run.
    const Case cases[] = {
        {"nothing", {}, RunMode::WINDOW},
        {"--headless", {"--headless", "--script", "run.txt", "--until", "4"}, RunMode::HEADLESS},
        {"--screenshot, headless or not",
         {"--headless", "--screenshot", "a.png"},
         RunMode::SCREENSHOT},
        {"--screenshot with --after",
         {"--screenshot", "a.png", "--after", "1.5"},
         RunMode::SCREENSHOT},
        {"--edit with a new board",
         {"--edit", "4", "--board", "6x7", "--summons", "12"},
         RunMode::WINDOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const CommandLine read = Read(c.Arguments);
        // ASSERT ends the whole test at the first refused row, because the mode of a line that was
        // not accepted proves nothing.
        ASSERT_EQ(read.Result, CommandLine::Outcome::RUN) << read.Error;
        EXPECT_EQ(read.Options.Mode, c.Mode);
    }
    const RunOptions edit = Read({"--edit", "4", "--board", "6x7", "--summons", "12"}).Options;
    // The three values are optional and are dereferenced below, which is undefined when one is
    // empty, so the test must stop here if one is missing.
    ASSERT_TRUE(edit.Edit && edit.Board && edit.Summons);
    EXPECT_EQ(*edit.Edit, 4);
    // The board is written width first: 6x7 gives x = 6 and y = 7. The sides differ so that
    // swapping them would show.
    EXPECT_EQ(edit.Board->x, 6);
    EXPECT_EQ(edit.Board->y, 7);
    EXPECT_EQ(*edit.Summons, 12);
    // --help and --version decide the outcome even after a valid --level, which alone would give
    // RUN.
    EXPECT_EQ(Read({"--level", "3", "--help"}).Result, CommandLine::Outcome::HELP);
    EXPECT_EQ(Read({"--level", "3", "--version"}).Result, CommandLine::Outcome::VERSION);
    EXPECT_TRUE(Read({}).Options.DataDir.empty()) << "no --data-dir: the game's own data folder";
}

TEST(CommandLineTest, TheWindowsRendererIsTheOneAskedForOrLeftToChoose) {
    using engine::sdl::RendererChoice;
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        // Empty stands for an option that was not given, which is kept apart from an explicit
        // AUTO.
        std::optional<RendererChoice> Renderer;
    };
    // No row combines --renderer with --headless or --screenshot, since those pairs are refused;
    // the last row shows that it does go with a size and a level.
    const Case cases[] = {
        {"not given", {}, std::nullopt},
        {"auto", {"--renderer", "auto"}, RendererChoice::AUTO},
        {"accelerated", {"--renderer", "accelerated"}, RendererChoice::ACCELERATED},
        {"software, with other window options",
         {"--size", "360x640", "--renderer", "software", "--level", "2"},
         RendererChoice::SOFTWARE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const CommandLine read = Read(c.Arguments);
        ASSERT_EQ(read.Result, CommandLine::Outcome::RUN) << read.Error;
        EXPECT_EQ(read.Options.Mode, RunMode::WINDOW);
        // An empty optional equals only another empty one, so filling in AUTO when the option is
        // absent would fail the first row.
        EXPECT_EQ(read.Options.Renderer, c.Renderer);
    }
    // The usage text has to name the option as well, or a player could not find it from the help.
    EXPECT_NE(CommandLine::Usage().find("--renderer"), std::string::npos);
}

}  // namespace
