/*
 * Turns the words of the command line into one LevelsCommand, and holds the usage text. The first
 * word picks the verb; report has its own small parser, while the other verbs share one loop that
 * reads the rest from left to right and refuses what does not suit the verb. The first problem
 * found ends the parsing with a BAD command that carries the message. Rules that depend on several
 * options are checked after the loop, so the order of the options does not matter to them. No
 * level is played or written here; the system is asked only for files, folders and the processor
 * count.
 */
#include "LevelsCommandLine.h"

#include <sched.h>

#include <charconv>
#include <cmath>
#include <system_error>

#include "DifficultyCurve.h"

namespace {

// Levels above this are no level of ours (a typo, most likely).
constexpr int kHighestLevelNumber = 100000;
// The most runs of one level, workers and game seconds of one run the tool takes: beyond them a
// check would hold more results than memory, start more processes than the machine can, or play
// a stuck run for days.
constexpr int kMostRuns = 100000;
constexpr int kMostJobs = 256;
constexpr double kLongestCapSeconds = 24.0 * 60.0 * 60.0;

// The whole text must be the number. from_chars stops at the first character that does not fit, so
// "12x" leaves end short of the text's end and is refused; a leading space or "+" and a value too
// large for T are errors. For an unsigned T a minus sign is refused too.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Forms such as "1.5e2" (150) are accepted. from_chars also reads "inf" and "nan", which the
// isfinite test refuses; a NaN would slip through the range comparisons made on the cap later.
std::optional<double> ParseSeconds(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Gives a number from 1 to kHighestLevelNumber, both included, or none.
std::optional<int> ParseLevelNumber(std::string_view text) {
    const std::optional<int> number = ParseWhole<int>(text);
    if (!number || *number < 1 || *number > kHighestLevelNumber) {
        return std::nullopt;
    }
    return number;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The message is for the user; the command's other fields keep their defaults and mean nothing
// when the kind is BAD.
LevelsCommand Bad(std::string error) {
    LevelsCommand command;
    command.What = LevelsCommand::Kind::BAD;
    command.Error = std::move(error);
    return command;
}

// Reads "N" or "A-B" into the command; the problem when it is neither.
std::string ReadLevels(std::string_view word, LevelsCommand& command) {
    // Without a dash, first is the whole word and last is the same, so "5" means 5 to 5. "3-7"
    // splits into 3 and 7. "-5" and "3-" leave an empty half, and "3-5-7" leaves "5-7" as the last
    // number; ParseLevelNumber refuses all of these.
    const std::size_t dash = word.find('-');
    const std::string_view first = word.substr(0, dash);
    const std::string_view last = dash == std::string_view::npos ? first : word.substr(dash + 1);
    const std::optional<int> from = ParseLevelNumber(first);
    const std::optional<int> to = ParseLevelNumber(last);
    if (!from || !to) {
        return "bad level range " + Quoted(word) + ": levels are N or A-B, numbers from 1 to " +
               std::to_string(kHighestLevelNumber);
    }
    if (*from > *to) {
        return "bad level range " + Quoted(word) + ": " + std::to_string(*from) + " comes after " +
               std::to_string(*to);
    }
    // The command is changed only once both numbers have passed, so a bad word leaves it as it
    // was.
    command.First = from;
    command.Last = to;
    return "";
}

// The folder report reads when not told.
constexpr const char* kDefaultReportFolder = "docs";

// `report [--in DIR] [--out DIR]`, the verb already read.
LevelsCommand ParseReport(std::span<const std::string_view> arguments) {
    LevelsCommand command;
    command.What = LevelsCommand::Kind::REPORT;
    command.In = kDefaultReportFolder;
    // The verb sits at index 0, so the options start at 1.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        if (word == "--help" || word == "-h") {
            // Help wins over options already read, but a bad word before it has by then ended the
            // parsing with its own message.
            command.What = LevelsCommand::Kind::HELP;
            return command;
        }
        if (word != "--in" && word != "--out") {
            return Bad("report takes --in DIR and --out DIR, not " + Quoted(word));
        }
        // Checked before ++i below, which would otherwise step past the last argument.
        if (i + 1 >= arguments.size()) {
            return Bad("the option " + Quoted(word) + " needs a value");
        }
        const std::string_view value = arguments[++i];
        if (value.empty()) {
            return Bad("the option " + Quoted(word) + " needs a folder");
        }
        if (word == "--in") {
            command.In = std::filesystem::path(value);
        } else {
            command.Out = std::filesystem::path(value);
        }
    }
    // Filled in after the loop, so that Out follows the final In wherever --in stood on the line.
    if (!command.Out) {
        command.Out = command.In;
    }
    return command;
}

}  // namespace

// Counts the processors this process may run on, not all those of the machine, so a check started
// under a restricted affinity does not start more workers than it has processors. When the call
// fails, as it can on a machine with more processors than cpu_set_t has room for, the answer is 1,
// so the result is at least 1.
int ProcessorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) {
            return count;
        }
    }
    return 1;
}

// The words come without the program's name: arguments[0] is the verb. The result's kind must be
// looked at first, as BAD and HELP can come back with other fields half filled.
LevelsCommand ParseLevelsCommand(std::span<const std::string_view> arguments) {
    if (arguments.empty()) {
        return Bad("no command: check, speed, report or generate");
    }
    LevelsCommand command;
    const std::string_view verb = arguments[0];
    if (verb == "--help" || verb == "-h" || verb == "help") {
        command.What = LevelsCommand::Kind::HELP;
        return command;
    }
    if (verb == "report") {
        // report shares none of the options below, so it leaves before their defaults are set.
        return ParseReport(arguments);
    }
    if (verb == "check") {
        command.What = LevelsCommand::Kind::CHECK;
    } else if (verb == "speed") {
        command.What = LevelsCommand::Kind::SPEED;
    } else if (verb == "generate") {
        command.What = LevelsCommand::Kind::GENERATE;
    } else if (verb == "worker") {
        // The worker verb takes the same options as the others, but neither the message below nor
        // the usage text names it.
        command.What = LevelsCommand::Kind::WORKER;
    } else {
        return Bad("unknown command " + Quoted(verb) + ": check, speed, report or generate");
    }
    // These defaults depend on the machine and the build, so they are set here, before the loop,
    // where --jobs and --data-dir can still replace them.
    command.Jobs = ProcessorCount();
    command.DataDir = SLIMEWELL_DATA_DIR;
    if (command.What == LevelsCommand::Kind::SPEED) {
        // Must come before the options are read, or it would overwrite the number given with
        // --runs.
        command.Runs = 50;
    }

    const bool generate = command.What == LevelsCommand::Kind::GENERATE;
    // One flag covers both ways of naming levels, a range and --file, so that either excludes a
    // second one of any kind.
    bool levelsGiven = false;
    bool seedGiven = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        if (word == "--help" || word == "-h") {
            command.What = LevelsCommand::Kind::HELP;
            return command;
        }
        // Options without a value are handled before the common step that takes the next word as
        // the value; further down they would swallow the word after them.
        if (word == "--progress-lines") {
            if (command.What != LevelsCommand::Kind::CHECK) {
                return Bad("--progress-lines is for check");
            }
            command.ProgressLines = true;
            continue;
        }
        // Any word without two leading dashes is taken for levels, so "-5" or a misspelt verb
        // option such as "-runs" gets the message about level ranges.
        if (!word.starts_with("--")) {
            if (levelsGiven) {
                return Bad("levels given twice: " + Quoted(word));
            }
            if (const std::string problem = ReadLevels(word, command); !problem.empty()) {
                return Bad(problem);
            }
            // The numbers are compared, not the form of the word, so "7-7" passes as one level.
            if (command.What == LevelsCommand::Kind::SPEED && *command.First != *command.Last) {
                return Bad("speed plays one level, not " + Quoted(word));
            }
            levelsGiven = true;
            continue;
        }
        if (word == "--force") {
            if (!generate) {
                return Bad("--force is for generate");
            }
            command.Force = true;
            continue;
        }
        // Refused before a value is asked for, so "generate --cap" at the end of the line gets
        // this reason and not the one about a missing value.
        if (generate &&
            (word == "--file" || word == "--policy" || word == "--out" || word == "--cap")) {
            return Bad("generate takes no " + Quoted(word) +
                       ": it makes stored levels, with the aiming bot");
        }
        if (i + 1 >= arguments.size()) {
            return Bad("the option " + Quoted(word) + " needs a value");
        }
        // Takes the value and moves past it, so the loop goes on with the next option. An option
        // given twice keeps its last value, except for --file, which levelsGiven guards.
        const std::string_view value = arguments[++i];
        if (word == "--file") {
            if (levelsGiven) {
                return Bad("levels given twice: --file " + Quoted(value));
            }
            // The error_code form returns false where the other form would throw, so a path that
            // cannot be looked up gets the same message as a missing file.
            std::error_code error;
            if (!std::filesystem::is_regular_file(value, error)) {
                return Bad("--file " + Quoted(value) + ": no such file");
            }
            command.File = std::filesystem::path(value);
            levelsGiven = true;
        } else if (word == "--runs") {
            const auto runs = ParseWhole<int>(value);
            // The number must be from 1 to kMostRuns: 0 is refused, so a command always asks for
            // at least one run.
            if (!runs || *runs <= 0 || *runs > kMostRuns) {
                return Bad("--runs " + Quoted(value) +
                           ": the runs a level must be a number from 1 to " +
                           std::to_string(kMostRuns));
            }
            command.Runs = *runs;
        } else if (word == "--jobs") {
            const auto jobs = ParseWhole<int>(value);
            if (!jobs || *jobs <= 0 || *jobs > kMostJobs) {
                return Bad("--jobs " + Quoted(value) + ": the workers must be a number from 1 to " +
                           std::to_string(kMostJobs));
            }
            command.Jobs = *jobs;
        } else if (word == "--policy") {
            const auto policy = ParseBotPolicy(value);
            if (!policy) {
                return Bad("--policy " + Quoted(value) + ": unknown policy (random or aim)");
            }
            command.Policy = *policy;
        } else if (word == "--seed") {
            // Any unsigned 64-bit number will do, 0 included.
            const auto seed = ParseWhole<uint64_t>(value);
            if (!seed) {
                return Bad("--seed " + Quoted(value) + ": the seed must be a whole number from 0");
            }
            command.Seed = *seed;
            // The seed's value cannot show whether it was given, since the user may type the
            // default, so generate needs this flag to ask for one.
            seedGiven = true;
        } else if (word == "--out") {
            command.Out = std::filesystem::path(value);
        } else if (word == "--cap") {
            const auto cap = ParseSeconds(value);
            // The range is open at 0 and closed at the top: 0.5 passes, 0 does not, and 86400, a
            // full day of game time, is the largest cap.
            if (!cap || *cap <= 0.0 || *cap > kLongestCapSeconds) {
                return Bad("--cap " + Quoted(value) +
                           ": the cap must be game seconds above 0, at most " +
                           std::to_string(static_cast<long>(kLongestCapSeconds)));
            }
            command.CapSeconds = *cap;
        } else if (word == "--data-dir") {
            std::error_code error;
            if (!std::filesystem::is_directory(value, error)) {
                return Bad("--data-dir " + Quoted(value) + ": no such folder");
            }
            command.DataDir = std::filesystem::path(value);
        } else {
            return Bad("unknown option " + Quoted(word));
        }
    }
    // Speed falls back to level 1. For check, First and Last stay unset when no levels are named,
    // and the usage text promises every stored level in that case. A --file counts as levels
    // given, so it is not joined by level 1.
    if (command.What == LevelsCommand::Kind::SPEED && !levelsGiven) {
        command.First = 1;
        command.Last = 1;
    }
    // Tested after the loop, as the option itself is read alike for check and speed.
    if (command.What == LevelsCommand::Kind::SPEED && command.Out) {
        return Bad("speed writes no files: --out is for check");
    }
    if (generate) {
        // This must come before *command.Last is read. The loop refuses --file for generate, so
        // here levelsGiven means that a range was read and Last is set.
        if (!levelsGiven) {
            return Bad("generate needs the levels to make, A-B");
        }
        // The end of the range is enough to test at the top, since ReadLevels has made sure that
        // First is not above Last and that both are at least 1.
        if (*command.Last > CurveLastLevel) {
            return Bad("generate makes levels " + std::to_string(CurveFirstLevel) + " to " +
                       std::to_string(CurveLastLevel) +
                       ", the levels of the difficulty curve, not " +
                       std::to_string(*command.Last));
        }
        if (!seedGiven) {
            return Bad("generate needs --seed S: the seed its layouts are drawn with");
        }
    }
    return command;
}

// The defaults are written out as plain text, so a change to the 50 runs of speed, the "docs"
// folder or any other default must be repeated here by hand. The same goes for a new option or
// verb.
std::string LevelsUsage() {
    return "Usage:\n"
           "  slimewell-levels check [N | A-B | --file F] [--runs R] [--policy random|aim]\n"
           "                         [--jobs J] [--seed S] [--out DIR] [--cap SECONDS]\n"
           "                         [--data-dir DIR] [--progress-lines]\n"
           "  slimewell-levels speed [N | --file F] [--runs R] [--policy random|aim] [--seed S]\n"
           "                         [--cap SECONDS] [--data-dir DIR]\n"
           "  slimewell-levels report [--in DIR] [--out DIR]\n"
           "  slimewell-levels generate A-B --seed S [--runs R] [--jobs J] [--force]\n"
           "                         [--data-dir DIR]\n"
           "\n"
           "check plays each level R times (100) with the level bot, every stored level of the\n"
           "data folder when none is named, in J worker processes (one per processor), and\n"
           "prints a table of win rates, summons left and turns; --out DIR also writes\n"
           "DIR/levels.jsonl and DIR/levels.md; --progress-lines prints \"run K of N\" on\n"
           "standard error as each run is done instead of the bar. The policy is aim unless told, "
           "the seed 1, the\n"
           "cap on a run 900 game seconds. Run i of level L plays alike for every J.\n"
           "speed plays one level (1) R times (50) in this process and prints the processor\n"
           "time of a run and where it goes.\n"
           "report reads DIR/levels.jsonl (docs) that a check wrote and writes the table\n"
           "levels.md and the picture levels.png (the win rate per level over each level's\n"
           "target band, drawn by gnuplot) into the --out folder (the same one).\n"
           "generate makes levels A to B (of 1 to 100) from the difficulty curve: it lays each\n"
           "out with seed S and tunes its summons until the aiming bot's win rate over R runs\n"
           "lands in the level's band, and records what it made in GeneratedLevels.json of the\n"
           "data folder. A level file it did not make is replaced only with --force.\n"
           "Exit codes: 0 when every level was checked (made; report: both files written), 1\n"
           "when a level could not be (report: a file could not be written), 2 for a bad\n"
           "command line.\n";
}
