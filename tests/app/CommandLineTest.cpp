// The game binary's command line: which options go together, and what a run is made of.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

CommandLine Read(std::vector<std::string> arguments) {
    std::vector<const char*> argv{"slimewell"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, OptionsThatDoNotGoTogetherAreRefusedWithTheReason) {
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        const char* Reason;  // part of the one-line error
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const CommandLine read = Read(c.Arguments);
        EXPECT_EQ(read.Result, CommandLine::Outcome::BAD);
        EXPECT_NE(read.Error.find(c.Reason), std::string::npos) << read.Error;
    }
}

TEST(CommandLineTest, TheModeFollowsFromTheOptionsTogether) {
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        RunMode Mode;
    };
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
        ASSERT_EQ(read.Result, CommandLine::Outcome::RUN) << read.Error;
        EXPECT_EQ(read.Options.Mode, c.Mode);
    }
    const RunOptions edit = Read({"--edit", "4", "--board", "6x7", "--summons", "12"}).Options;
    ASSERT_TRUE(edit.Edit && edit.Board && edit.Summons);
    EXPECT_EQ(*edit.Edit, 4);
    EXPECT_EQ(edit.Board->x, 6);
    EXPECT_EQ(edit.Board->y, 7);
    EXPECT_EQ(*edit.Summons, 12);
    EXPECT_EQ(Read({"--level", "3", "--help"}).Result, CommandLine::Outcome::HELP);
    EXPECT_EQ(Read({"--level", "3", "--version"}).Result, CommandLine::Outcome::VERSION);
    EXPECT_TRUE(Read({}).Options.DataDir.empty()) << "no --data-dir: the game's own data folder";
}

TEST(CommandLineTest, TheWindowsRendererIsTheOneAskedForOrLeftToChoose) {
    using engine::sdl::RendererChoice;
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        std::optional<RendererChoice> Renderer;
    };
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
        EXPECT_EQ(read.Options.Renderer, c.Renderer);
    }
    EXPECT_NE(CommandLine::Usage().find("--renderer"), std::string::npos);
}

}  // namespace
