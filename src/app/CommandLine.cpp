#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "harness/RunClock.h"
#include "services/ads/TestAdService.h"

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseSeconds(std::string_view text, double& out) {
    double seconds = 0.0;
    if (!ParseNumber(text, seconds) || !std::isfinite(seconds) || seconds < 0.0) {
        return false;
    }
    out = seconds;
    return true;
}

bool ParsePositive(std::string_view text, int& out) {
    int value = 0;
    if (!ParseNumber(text, value) || value <= 0) {
        return false;
    }
    out = value;
    return true;
}

bool ParseSize(std::string_view text, glm::ivec2& out) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return false;
    }
    glm::ivec2 size{0, 0};
    if (!ParseNumber(text.substr(0, x), size.x) || !ParseNumber(text.substr(x + 1), size.y) ||
        size.x <= 0 || size.y <= 0) {
        return false;
    }
    out = size;
    return true;
}

// Options that take a value. False when the value does not fit the option.
bool ParseValue(std::string_view arg, std::string_view value, RunOptions& options) {
    if (arg == "--data-dir") {
        options.DataDir = value;
        return !value.empty();
    }
    if (arg == "--profile-dir") {
        options.ProfileDir = std::filesystem::path(value);
        return !value.empty();
    }
    if (arg == "--frames") {
        long frames = 0;
        if (!ParseNumber(value, frames) || frames < 0) {
            return false;
        }
        options.Frames = frames;
        return true;
    }
    if (arg == "--seed") {
        uint64_t seed = 0;
        if (!ParseNumber(value, seed)) {
            return false;
        }
        options.Seed = seed;
        return true;
    }
    if (arg == "--screenshot") {
        options.Mode = RunMode::SCREENSHOT;
        options.ScreenshotFile = value;
        return !value.empty();
    }
    if (arg == "--after") {
        double seconds = 0.0;
        if (!ParseSeconds(value, seconds)) {
            return false;
        }
        options.AfterSeconds = seconds;
        return true;
    }
    if (arg == "--size") {
        options.SizeGiven = true;
        return ParseSize(value, options.Size);
    }
    if (arg == "--level" || arg == "--edit" || arg == "--summons") {
        int number = 0;
        if (arg == "--summons") {
            if (!ParseNumber(value, number) || number < 0) {
                return false;
            }
            options.Summons = number;
            return true;
        }
        if (!ParsePositive(value, number)) {
            return false;
        }
        (arg == "--level" ? options.Level : options.Edit) = number;
        return true;
    }
    if (arg == "--board") {
        glm::ivec2 board{0, 0};
        if (!ParseSize(value, board)) {
            return false;
        }
        options.Board = board;
        return true;
    }
    if (arg == "--renderer") {
        options.Renderer = engine::sdl::ParseRendererChoice(value);
        return options.Renderer.has_value();
    }
    if (arg == "--font") {
        options.FontFile = std::filesystem::path(value);
        return true;
    }
    if (arg == "--script" || arg == "--trace") {
        (arg == "--script" ? options.Script : options.Trace) = std::filesystem::path(value);
        return !value.empty();
    }
    if (arg == "--until") {
        double seconds = 0.0;
        if (!ParseSeconds(value, seconds)) {
            return false;
        }
        options.Until = seconds;
        return true;
    }
    if (arg == "--screenshot-at") {
        const std::size_t colon = value.find(':');
        ScreenshotAt shot;
        if (colon == std::string_view::npos || colon + 1 >= value.size() ||
            !ParseSeconds(value.substr(0, colon), shot.Seconds)) {
            return false;
        }
        shot.File = std::filesystem::path(value.substr(colon + 1));
        options.ShotsAt.push_back(std::move(shot));
        return true;
    }
    if (arg == "--clock") {
        options.ClockTicks = RunClock::ParseIso8601(value);
        return options.ClockTicks.has_value();
    }
    if (arg == "--ads") {
        if (!ParseTestAdMode(value)) {
            return false;
        }
        options.Ads = std::string(value);
        return true;
    }
    return false;
}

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

CommandLine Bad(std::string error) {
    CommandLine result;
    result.Result = CommandLine::Outcome::BAD;
    result.Error = std::move(error);
    return result;
}

}  // namespace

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
           "  --size WxH             drawing size in pixels (default 540x960)\n"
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
        const std::string_view value = argv[++i];
        if (!ParseValue(arg, value, options)) {
            return Bad("bad value for " + std::string(arg) + ": " + std::string(value));
        }
    }
    if (options.AfterSeconds && options.Mode != RunMode::SCREENSHOT) {
        return Bad("--after goes with --screenshot FILE");
    }
    if ((options.Board || options.Summons) && !options.Edit) {
        return Bad("--board and --summons go with --edit N");
    }
    if (options.Edit && options.Level) {
        return Bad("--edit and --level do not go together");
    }
    if (options.Mode == RunMode::SCREENSHOT && (options.Script || options.Until)) {
        return Bad("--screenshot takes one picture; script a run with --screenshot-at S:FILE");
    }
    if (options.Renderer && (headless || options.Mode == RunMode::SCREENSHOT)) {
        return Bad("--renderer goes with the window, not --headless or --screenshot");
    }
    if (headless && options.Mode != RunMode::SCREENSHOT) {
        options.Mode = RunMode::HEADLESS;  // a screenshot run is headless anyway
    }
    return result;
}
