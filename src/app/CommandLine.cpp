/*
 * Turns argv into a CommandLine that main acts on. Parse walks the arguments once: it handles the
 * bare flags itself, asks TakesValue about the rest, and hands an option with the argument after
 * it to ParseValue. That picks a Read helper, which checks the text against a range or form and
 * fills a field of RunOptions. A helper returns an empty string for success and otherwise the form
 * it accepts, which Parse wraps into the message of a BAD result. Rules about options that exclude
 * or need one another run after the loop, so the order of options does not matter to them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "editor/pfb_MapMaker.h"
#include "flow/LevelConfigJson.h"
#include "harness/RunClock.h"
#include "services/ads/TestAdService.h"

namespace {

// The smallest and largest drawing the game makes: below 90 x 160 the screens' text and buttons
// have no room left; beyond 8192 pixels a side the renderer's surfaces fail or take gigabytes.
constexpr glm::ivec2 MIN_SIZE{90, 160};
constexpr glm::ivec2 MAX_SIZE{8192, 8192};
// The longest run the command line asks for: a day of game time, or that many fixed frames. A
// longer one is a typo that would keep a headless run going for days.
constexpr double MAX_RUN_SECONDS = 24.0 * 60.0 * 60.0;
// 86400 seconds times 60 frames gives 5184000, which also fits a 32-bit long.
constexpr long MAX_FRAMES = static_cast<long>(MAX_RUN_SECONDS) * 60;
// Level numbers above this are no level of ours; the profile counts on from the level played.
constexpr int MAX_LEVEL_NUMBER = 100000;

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    // from_chars skips no leading space and takes no plus sign, and it stops at the first
    // character it cannot use. For "12x" it reports no error, so the test on `end` is what refuses
    // the text. `out` already holds 12 by then, which is why the Read helpers parse into a local
    // first.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Why `text` is no whole number from `low` to `high`; empty when it is one (then in `out`).
template <class T>
std::string ReadWhole(std::string_view text, T low, T high, T& out) {
    T value{};
    // The range tests run only after a successful parse; `out` stays untouched on a refusal.
    if (!ParseNumber(text, value) || value < low || value > high) {
        return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    }
    out = value;
    return {};
}

// Game seconds from 0 to MAX_RUN_SECONDS; not NaN, not infinite.
std::string ReadSeconds(std::string_view text, double& out) {
    double seconds = 0.0;
    // from_chars reads "nan" and "inf" as doubles. NaN compares false with both bounds, so only
    // isfinite keeps it out. Exponents are fine: "1e3" is 1000 seconds.
    if (!ParseNumber(text, seconds) || !std::isfinite(seconds) || seconds < 0.0 ||
        seconds > MAX_RUN_SECONDS) {
        // The cast makes the message say 86400 rather than 86400.000000.
        return "game seconds from 0 to " + std::to_string(static_cast<long>(MAX_RUN_SECONDS));
    }
    out = seconds;
    return {};
}

// "WxH", from `low` to `high` either way.
std::string ReadSize(std::string_view text, glm::ivec2 low, glm::ivec2 high, glm::ivec2& out) {
    const std::string problem = "WxH, from " + std::to_string(low.x) + "x" + std::to_string(low.y) +
                                " to " + std::to_string(high.x) + "x" + std::to_string(high.y);
    // The first x splits the text, so "540x960x2" leaves "960x2" for the height, which ParseNumber
    // refuses.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return problem;
    }
    glm::ivec2 size{0, 0};
    // With nothing after the x, as in "540x", substr(x + 1) starts exactly at the end. That is
    // allowed and gives an empty text, which does not parse.
    if (!ParseNumber(text.substr(0, x), size.x) || !ParseNumber(text.substr(x + 1), size.y) ||
        size.x < low.x || size.y < low.y || size.x > high.x || size.y > high.y) {
        return problem;
    }
    out = size;
    return {};
}

// A value that must not be empty (a file or folder).
std::string ReadPath(std::string_view text, std::optional<std::filesystem::path>& out) {
    if (text.empty()) {
        return "an empty path";
    }
    out = std::filesystem::path(text);
    return {};
}

// Options that take a value. Why the value does not fit the option; empty when it does.
std::string ParseValue(std::string_view arg, std::string_view value, RunOptions& options) {
    // On a bad value some branches still store a zero or an empty path. Nobody reads it, because
    // Parse then returns a fresh BAD result without these options.
    if (arg == "--data-dir") {
        // DataDir is a plain path, not an optional, so the value goes through a local that
        // ReadPath can fill.
        std::optional<std::filesystem::path> folder;
        std::string problem = ReadPath(value, folder);
        options.DataDir = folder.value_or(std::filesystem::path());
        return problem;
    }
    if (arg == "--profile-dir") {
        return ReadPath(value, options.ProfileDir);
    }
    if (arg == "--frames") {
        long frames = 0;
        // ReadWhole deduces one T from low, high and out, so the zero has to be 0L to match
        // `frames`; a plain 0 would not compile. Zero itself is accepted: a headless run with
        // neither script nor end time then stops before its next step.
        std::string problem = ReadWhole(value, 0L, MAX_FRAMES, frames);
        options.Frames = frames;
        return problem;
    }
    if (arg == "--seed") {
        uint64_t seed = 0;
        // Every 64-bit value is a valid seed, so the range test refuses nothing here. from_chars
        // does the work: it takes no minus sign for an unsigned type, so "-1" is refused instead
        // of wrapping round, and 18446744073709551616 is refused as too large.
        std::string problem =
            ReadWhole(value, uint64_t{0}, std::numeric_limits<uint64_t>::max(), seed);
        options.Seed = seed;
        return problem;
    }
    if (arg == "--screenshot") {
        // The mode is set here and wins over --headless, whichever of the two comes first.
        options.Mode = RunMode::SCREENSHOT;
        std::optional<std::filesystem::path> file;
        std::string problem = ReadPath(value, file);
        options.ScreenshotFile = file.value_or(std::filesystem::path());
        return problem;
    }
    if (arg == "--after" || arg == "--until") {
        // Both targets are optional<double>, so the conditional below names the field itself and
        // the assignment lands in the chosen one.
        double seconds = 0.0;
        std::string problem = ReadSeconds(value, seconds);
        (arg == "--after" ? options.AfterSeconds : options.Until) = seconds;
        return problem;
    }
    if (arg == "--size") {
        options.SizeGiven = true;
        return ReadSize(value, MIN_SIZE, MAX_SIZE, options.Size);
    }
    if (arg == "--level" || arg == "--edit") {
        int number = 0;
        std::string problem = ReadWhole(value, 1, MAX_LEVEL_NUMBER, number);
        (arg == "--level" ? options.Level : options.Edit) = number;
        return problem;
    }
    if (arg == "--summons") {
        int number = 0;
        // The upper bound is the map maker's own constant, so a change there also changes what is
        // accepted here.
        std::string problem = ReadWhole(value, 0, pfb_MapMaker::MaxSummons, number);
        options.Summons = number;
        return problem;
    }
    if (arg == "--board") {
        glm::ivec2 board{0, 0};
        std::string problem =
            ReadSize(value, glm::ivec2(1), glm::ivec2(LevelConfigJson::MaxBoardSize), board);
        options.Board = board;
        return problem;
    }
    if (arg == "--renderer") {
        options.Renderer = engine::sdl::ParseRendererChoice(value);
        return options.Renderer ? "" : "auto, accelerated or software";
    }
    if (arg == "--font") {
        // An empty value passes here, unlike the other paths. When the given file yields no font,
        // OpenText in main.cpp tries the default one.
        options.FontFile = std::filesystem::path(value);
        return {};
    }
    if (arg == "--script") {
        return ReadPath(value, options.Script);
    }
    if (arg == "--trace") {
        return ReadPath(value, options.Trace);
    }
    if (arg == "--screenshot-at") {
        // The first colon splits, so the file name may contain more of them: "2.5:out:1.png" is
        // second 2.5 and file "out:1.png".
        const std::size_t colon = value.find(':');
        ScreenshotAt shot;
        // "2.5:" has its colon at 3 and a size of 4, so it is refused for want of a file. ":a.png"
        // gets past this test and fails in ReadSeconds on the empty time.
        if (colon == std::string_view::npos || colon + 1 >= value.size()) {
            return "S:FILE";
        }
        if (std::string problem = ReadSeconds(value.substr(0, colon), shot.Seconds);
            !problem.empty()) {
            return "S:FILE, S " + problem;
        }
        shot.File = std::filesystem::path(value.substr(colon + 1));
        // Pictures are kept in the order given; main sorts them by time before the run, with equal
        // times staying in this order.
        options.ShotsAt.push_back(std::move(shot));
        return {};
    }
    if (arg == "--clock") {
        options.ClockTicks = RunClock::ParseIso8601(value);
        return options.ClockTicks ? "" : "a UTC time YYYY-MM-DDTHH:MM:SSZ";
    }
    if (arg == "--ads") {
        // This only checks the name. The text is stored, and main parses it again to set the mode.
        if (!ParseTestAdMode(value)) {
            return "ok, nofill, offline or fail-open";
        }
        options.Ads = std::string(value);
        return {};
    }
    // Reached only by an option that TakesValue lists but no branch above handles.
    return "an option this game does not know";
}

// A new option with a value needs an entry here and a branch in ParseValue; without the entry,
// Parse calls it unknown before looking at its value.
bool TakesValue(std::string_view arg) {
    static constexpr std::string_view kWithValue[] = {
        "--data-dir",      "--profile-dir", "--frames", "--seed",    "--screenshot",
        "--after",         "--size",        "--level",  "--edit",    "--summons",
        "--board",         "--font",        "--script", "--trace",   "--until",
        "--screenshot-at", "--clock",       "--ads",    "--renderer"};
    for (const std::string_view known : kWithValue) {
        if (arg == known) {
            return true;
        }
    }
    return false;
}

// Starts from a default CommandLine, so options read before the error are dropped.
CommandLine Bad(std::string error) {
    CommandLine result;
    result.Result = CommandLine::Outcome::BAD;
    result.Error = std::move(error);
    return result;
}

}  // namespace

// The defaults and limits in this text are typed by hand. They repeat MIN_SIZE, MAX_SIZE, the
// RunOptions defaults and main's headless frame count, and must be changed along with them.
std::string CommandLine::Usage() {
    return "usage: slimewell [options]\n"
           "  (no mode)              open the game's window on the home screen\n"
           "  --headless             no window, no sound device, no vibration: fixed 1/60 s "
           "frames\n"
           "                         as fast as the machine allows (until --until, the script's\n"
           "                         end or its quit; otherwise --frames frames)\n"
           "  --seed N               seed of the game's one random generator (default: picked "
           "from\n"
           "                         the clock and written to the trace's first line)\n"
           "  --profile-dir DIR      where the player's profile and files live (created if "
           "missing)\n"
           "  --level N              set the profile's level to N and start it at once\n"
           "  --data-dir DIR         where levels and the cell table are read (default: the "
           "game's\n"
           "                         data folder: data/ beside the binary, else\n"
           "                         ../share/slimewell/data from it, else the source tree's)\n"
           "  --script FILE          timed input actions, one per line (see the README)\n"
           "  --trace FILE           the run's events, log lines and sounds as JSON lines\n"
           "  --until SECONDS        stop after that much game time\n"
           "  --screenshot-at S:FILE an off-screen picture at game time S (repeatable)\n"
           "  --clock ISO-8601       the calendar's start (YYYY-MM-DDTHH:MM:SSZ, UTC); it then "
           "moves\n"
           "                         with the run's frames\n"
           "  --ads MODE             the local test ad service: ok, nofill, offline or fail-open\n"
           "  --frames N             frames to run headless when nothing else ends the run "
           "(default\n"
           "                         120); with a window, quit after N\n"
           "  --screenshot FILE      draw off-screen and write the frame at --after as a PNG file\n"
           "  --after SECONDS        game seconds before --screenshot's picture (default 0)\n"
           "  --size WxH             drawing size in pixels (default 540x960; 90x160 to "
           "8192x8192)\n"
           "  --font FILE            font file for text (default: DejaVu Sans through fontconfig)\n"
           "  --renderer R           the window's renderer: auto (the default: accelerated, "
           "unless\n"
           "                         there is no graphics device or its OpenGL driver draws on\n"
           "                         the processor, as llvmpipe, softpipe and swrast do; then\n"
           "                         software), accelerated or software\n"
           "  --edit N               open the map maker on Levels/N.json of the data folder (a\n"
           "                         missing file starts a new level); SAVE writes the file, PLAY\n"
           "                         plays it, Escape comes back\n"
           "  --board WxH            board of a new level for --edit (default 8x8)\n"
           "  --summons K            summons of a new level for --edit (default 10)\n"
           "  --version              the game's version\n"
           "  --help                 this text\n";
}

// Reading stops at the first error, --help or --version, and later arguments are not looked at:
// "--seed x --help" reports the bad seed.
CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    CommandLine result;
    RunOptions& options = result.Options;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            result.Result = Outcome::HELP;
            return result;
        }
        if (arg == "--version") {
            result.Result = Outcome::VERSION;
            return result;
        }
        if (arg == "--headless") {
            headless = true;
            continue;
        }
        if (!TakesValue(arg)) {
            return Bad("unknown option " + std::string(arg));
        }
        if (i + 1 >= argc) {
            return Bad(std::string(arg) + " needs a value");
        }
        // Advancing i keeps the loop from reading the value as an option. The value is taken as it
        // stands, so "--trace --headless" names a trace file "--headless".
        const std::string_view value = argv[++i];
        if (const std::string problem = ParseValue(arg, value, options); !problem.empty()) {
            return Bad("bad value for " + std::string(arg) + ": " + std::string(value) + " (" +
                       problem + ")");
        }
    }
    // Checked after the loop so that --after may come before --screenshot.
    if (options.AfterSeconds && options.Mode != RunMode::SCREENSHOT) {
        return Bad("--after goes with --screenshot FILE");
    }
    if ((options.Board || options.Summons) && !options.Edit) {
        return Bad("--board and --summons go with --edit N");
    }
    if (options.Edit && options.Level) {
        return Bad("--edit and --level do not go together");
    }
    // RunScreenshot in main.cpp steps the world without the script or an end time, so both would
    // be silently ignored.
    if (options.Mode == RunMode::SCREENSHOT && (options.Script || options.Until)) {
        return Bad("--screenshot takes one picture; script a run with --screenshot-at S:FILE");
    }
    // Only the window device is opened with a renderer choice.
    if (options.Renderer && (headless || options.Mode == RunMode::SCREENSHOT)) {
        return Bad("--renderer goes with the window, not --headless or --screenshot");
    }
    if (headless && options.Mode != RunMode::SCREENSHOT) {
        options.Mode = RunMode::HEADLESS;  // a screenshot run is headless anyway
    }
    return result;
}
