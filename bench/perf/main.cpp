// The performance report of the game: `make bench` runs it. In one run it plays the endless-chain
// scene of bench/scene/ in-process (headless, then drawn off-screen), builds fresh worlds and
// opens the game's window on a virtual display, then prints every figure beside its target.
//
// usage: slimewell_perf [--no-window] [--allocation-sites [N]]
//   --no-window leaves out the idle window under Xvfb; --allocation-sites plays only the headless
//   scene and prints the N (default 25) call stacks that allocate most often after the warm-up.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "IdleWindow.h"
#include "SceneRun.h"

namespace {

// The budget of one frame at 60 frames a second, about 16,667 us. The percentages and both p99
// verdicts are worked out against it: 1 % is about 167 us, 50 % about 8,333 us.
constexpr double FRAME_MICROSECONDS = 1e6 / 60.0;
// Game seconds of the scene drawn off-screen: the fill, merges and their chains.
constexpr double OFFSCREEN_SECONDS = 30.0;

struct Percentiles {
    double P50 = 0.0;
    double P99 = 0.0;
};

// Takes its own copy because it sorts; the caller's frame times stay in playing order. The result
// is a time that was really measured, with nothing interpolated between two neighbours.
Percentiles PercentilesOf(std::vector<double> values) {
    // An empty list has to leave here: the clamp below would get a lower bound of 1 above an upper
    // bound of 0, which std::clamp does not allow.
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    // Nearest rank, counted from 1. Of 150 values the 0.99 share gives ceil(148.5) = 149, so index
    // 148, the second largest; the 0.50 share gives rank 75, index 74. The clamp keeps the rank at
    // 1 or more, so taking 1 off cannot wrap round.
    const auto at = [&values](double share) {
        const auto rank =
            static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
        return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
    };
    return {at(0.50), at(0.99)};
}

// The kernel keeps this as a high-water mark that does not fall when memory is freed, so the
// moment of the call decides which stages are included.
double PeakResidentMegabytesSoFar() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// One line of the report: what, the measured value, the target and whether it is met.
struct Row {
    std::string Figure;
    std::string Measured;
    std::string Target;  // empty: shown for information
    // Looked at only when Target is set; rows shown for information pass false and get no verdict.
    bool Met = false;
};

// All three numbers are passed to snprintf as doubles, whatever the text uses, so the format may
// hold at most three conversions and each must be a floating one: counts are cast and printed with
// %.0f. Text beyond 159 characters is cut off.
std::string Format(const char* format, double a, double b = 0.0, double c = 0.0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// A progress line redrawn in place on a terminal; elsewhere (a log, CI) only the stages.
const bool kOnTerminal = ::isatty(STDERR_FILENO) != 0;

// The carriage return without a line feed makes each call overwrite the last one, and the padded
// fields keep the columns still. The total serves the display alone.
void Progress(const char* stage, double done, double total, const char* unit) {
    if (!kOnTerminal) {
        return;
    }
    std::fprintf(stderr, "\r  %-28s %7.1f / %.0f %s ", stage, done, total, unit);
    std::fflush(stderr);
}

// Ends a stage's progress line. Those lines take up to about 52 columns, so 70 blanks wipe them
// before the stage's name is written in their place.
void Stage(const char* text) {
    if (kOnTerminal) {
        std::fprintf(stderr, "\r%-70s\r", "");
    }
    std::fprintf(stderr, "  %s\n", text);
}

// The scene's data folder: its levels beside the game's own cell table, as the game reads it.
bool PrepareSceneData(const std::filesystem::path& dataDir, std::string& error) {
    std::error_code code;
    // The folder must go first: neither copy below may overwrite, so files left by an earlier run
    // would make this one fail.
    std::filesystem::remove_all(dataDir, code);
    std::filesystem::create_directories(dataDir, code);
    std::filesystem::copy(std::filesystem::path(SLIMEWELL_BENCH_SCENE_DIR) / "Levels",
                          dataDir / "Levels", std::filesystem::copy_options::recursive, code);
    // The second copy sets the code anew, so it runs only after the first succeeded; otherwise a
    // failed copy of the levels would be forgotten.
    if (!code) {
        std::filesystem::copy_file(std::filesystem::path(SLIMEWELL_DATA_DIR) / "GridConfig.json",
                                   dataDir / "GridConfig.json", code);
    }
    if (code) {
        error =
            "could not make the scene's data folder " + dataDir.string() + ": " + code.message();
        return false;
    }
    return true;
}

// The first two columns start at the widths of their headings, 6 and 8, and grow to the longest
// entry. The table goes to standard output while progress and messages go to standard error, so a
// redirected report holds the table alone.
void PrintTable(const std::vector<Row>& rows) {
    std::size_t figureWidth = 6;
    std::size_t measuredWidth = 8;
    for (const Row& row : rows) {
        figureWidth = std::max(figureWidth, row.Figure.size());
        measuredWidth = std::max(measuredWidth, row.Measured.size());
    }
    const int fw = static_cast<int>(figureWidth);
    const int mw = static_cast<int>(measuredWidth);
    std::printf("\n%-*s  %-*s  %-16s  %s\n", fw, "figure", mw, "measured", "target", "");
    for (const Row& row : rows) {
        const char* verdict = row.Target.empty() ? "" : (row.Met ? "met" : "MISSED");
        std::printf("%-*s  %-*s  %-16s  %s\n", fw, row.Figure.c_str(), mw, row.Measured.c_str(),
                    row.Target.c_str(), verdict);
    }
}

}  // namespace

// Returns 2 for an unknown option, 1 when the data folder or the headless scene fails, and 0
// otherwise. A missed target changes only the printed verdict, not the exit code.
int main(int argc, char** argv) {
    bool window = true;
    int allocationSites = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--no-window") {
            window = false;
        } else if (argument == "--allocation-sites") {
            allocationSites = 25;
            // The next argument is taken as the count only if it reads as a positive number. In
            // "--allocation-sites --no-window" atoi gives 0, so 25 stands and the second option is
            // parsed on the next turn.
            if (i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
                allocationSites = std::atoi(argv[++i]);
            }
        } else {
            std::fprintf(stderr,
                         "slimewell_perf: unknown option %s\nusage: slimewell_perf [--no-window] "
                         "[--allocation-sites [N]]\n",
                         argv[i]);
            return 2;
        }
    }
    const std::filesystem::path work = SLIMEWELL_BENCH_WORK_DIR;
    const std::filesystem::path sceneData = work / "scene-data";
    const std::filesystem::path script =
        std::filesystem::path(SLIMEWELL_BENCH_SCENE_DIR) / "chain.txt";
    std::string error;
    if (!PrepareSceneData(sceneData, error)) {
        std::fprintf(stderr, "slimewell_perf: %s\n", error.c_str());
        return 1;
    }
    // This mode returns before any row is made. Recording has to be switched on before the scene
    // plays, as the sites are printed from what was kept during it.
    if (allocationSites > 0) {
        SceneOptions options;
        options.DataDir = sceneData;
        options.Script = script;
        options.RecordAllocationSites = true;
        const SceneResult scene = PlayScene(options);
        if (!scene.Ok) {
            std::fprintf(stderr, "slimewell_perf: the scene failed: %s\n", scene.Error.c_str());
            return 1;
        }
        std::fprintf(stderr, "%zu allocations in %ld frames after %.0f s of warm-up\n",
                     scene.Allocations, scene.MeasuredFrames, options.WarmUpSeconds);
        PrintAllocationSites(allocationSites);
        return 0;
    }
    std::vector<Row> rows;
    std::fprintf(stderr, "slimewell_perf: %u cores\n", std::thread::hardware_concurrency());

    // Start-up first, while the process is fresh.
    Stage("start to first frame");
    // The order of the two calls matters: only the first meets a process that has built no world
    // yet, and only it is held to the target.
    const double firstFrame = FirstFrameMilliseconds();
    const double nextFirstFrame = FirstFrameMilliseconds();
    rows.push_back({"start to first frame (first world, in-process)", Format("%.1f ms", firstFrame),
                    "<= 100 ms", firstFrame <= 100.0});
    rows.push_back({"  a fresh world again in the same process", Format("%.1f ms", nextFirstFrame),
                    "", false});

    SceneOptions headless;
    headless.DataDir = sceneData;
    headless.Script = script;
    // The 300 is the total shown on the progress line and does not stop the scene; with
    // UntilSeconds unset it runs to the script's end.
    headless.Progress = [](double seconds) {
        Progress("endless chain, headless", seconds, 300.0, "game s");
    };
    const SceneResult scene = PlayScene(headless);
    Stage("endless chain, headless");
    // The rows that follow are built from this result, so a failure ends the report here. A failed
    // off-screen run costs only its own rows.
    if (!scene.Ok) {
        std::fprintf(stderr, "slimewell_perf: the scene failed: %s\n", scene.Error.c_str());
        return 1;
    }
    // Read before the off-screen scene, whose memory would otherwise raise the peak. The row
    // itself is added last.
    const double headlessPeak = PeakResidentMegabytesSoFar();
    // The wall time includes the script's touches. A scene of 300 game seconds played in 0.05 s
    // gives 6000 x, which meets the target.
    const double factor = scene.GameSeconds / scene.WallSeconds;
    const Percentiles update = PercentilesOf(scene.FrameMicroseconds);
    // Format takes three numbers at most, so the fourth comes from a second call joined on.
    rows.push_back({"scene",
                    Format("%.0f game s, %.0f frames, %.0f merges", scene.GameSeconds,
                           static_cast<double>(scene.Frames), static_cast<double>(scene.Merges)) +
                        Format(", %.0f droplet hits", static_cast<double>(scene.DropletHits)),
                    "", false});
    rows.push_back(
        {"real-time factor (headless)", Format("%.0f x", factor), ">= 5000 x", factor >= 5000.0});
    rows.push_back({"frame update p50",
                    Format("%.1f us = %.2f %% of 16.67 ms", update.P50,
                           100.0 * update.P50 / FRAME_MICROSECONDS),
                    "", false});
    // A p99 of 120 us prints as 0.72 % and is met.
    rows.push_back({"frame update p99",
                    Format("%.1f us = %.2f %% of 16.67 ms", update.P99,
                           100.0 * update.P99 / FRAME_MICROSECONDS),
                    "<= 1 %", update.P99 <= 0.01 * FRAME_MICROSECONDS});
    // At least 1, so that a scene ending within the warm-up does not divide by zero.
    const double measured = static_cast<double>(std::max(scene.MeasuredFrames, 1L));
    const double perFrame = static_cast<double>(scene.Allocations) / measured;
    // The verdict uses the total and not the average: a single allocation in 18,000 frames prints
    // as 0.0 and still misses the target.
    rows.push_back({"heap allocations per frame",
                    Format("%.1f (%.0f bytes), most in a frame %.0f", perFrame,
                           static_cast<double>(scene.AllocatedBytes) / measured,
                           static_cast<double>(scene.MostAllocationsInAFrame)),
                    "0", scene.Allocations == 0});
    rows.push_back({"  frames without an allocation",
                    Format("%.0f of %.0f (after %.0f s of warm-up)",
                           static_cast<double>(scene.FramesWithoutAllocation), measured,
                           headless.WarmUpSeconds),
                    "", false});

    // Copying the headless options keeps the script, seed and clock the same, so both runs play
    // one scene. The progress callback is copied too and has to be replaced, or it would show the
    // headless label.
    SceneOptions offscreen = headless;
    offscreen.Offscreen = true;
    offscreen.UntilSeconds = OFFSCREEN_SECONDS;
    offscreen.Progress = [](double seconds) {
        Progress("endless chain, off-screen", seconds, OFFSCREEN_SECONDS, "game s");
    };
    const SceneResult drawn = PlayScene(offscreen);
    Stage("endless chain, drawn off-screen at 540 x 960");
    if (drawn.Ok) {
        const Percentiles draw = PercentilesOf(drawn.FrameMicroseconds);
        rows.push_back({"off-screen frame p50 (540 x 960)",
                        Format("%.2f ms = %.1f %% of 16.67 ms", draw.P50 / 1e3,
                               100.0 * draw.P50 / FRAME_MICROSECONDS),
                        "", false});
        rows.push_back({"off-screen frame p99 (540 x 960)",
                        Format("%.2f ms = %.1f %% of 16.67 ms", draw.P99 / 1e3,
                               100.0 * draw.P99 / FRAME_MICROSECONDS),
                        "<= 50 %", draw.P99 <= 0.5 * FRAME_MICROSECONDS});
        // The item counts are sums over the run, so they are divided by the frames: 6,000 kept of
        // 9,000 drawn in 100 frames prints "60 of 90 items a frame".
        const auto frames = static_cast<double>(std::max(drawn.Frames, 1L));
        rows.push_back({"  frames drawn over the kept layer",
                        std::to_string(drawn.FramesFromKeptLayer) + " of " +
                            std::to_string(drawn.Frames) +
                            Format("; %.0f of %.0f items a frame from it",
                                   static_cast<double>(drawn.KeptItems) / frames,
                                   static_cast<double>(drawn.DrawnItems) / frames),
                        "", false});
    } else {
        rows.push_back(
            {"off-screen frame (540 x 960)", "not measured: " + drawn.Error, "<= 50 %", false});
    }

    if (window) {
        IdleWindowOptions idle;
        idle.GameBinary = SLIMEWELL_GAME_BINARY;
        idle.WorkDir = work / "idle-window";
        // The callback is given the time left and shows the time done: with 15 s in all and 12
        // left it prints 3.0 / 15. It holds a reference to the options it is stored in, so they
        // must outlive the measurement.
        idle.Progress = [&idle](double left) {
            Progress("idle home screen under Xvfb", idle.WarmUpSeconds + idle.MeasureSeconds - left,
                     idle.WarmUpSeconds + idle.MeasureSeconds, "s");
        };
        const IdleWindowResult result = MeasureIdleWindow(idle);
        Stage("idle home screen in a window under Xvfb");
        if (result.Measured) {
            // The share is a fraction of one core: 0.03 prints as 3.0 % and is compared with 0.05.
            rows.push_back({"idle home screen, CPU",
                            Format("%.1f %% of a core", 100.0 * result.CpuShareOfACore), "<= 5 %",
                            result.CpuShareOfACore <= 0.05});
            rows.push_back({"  drawn with", result.Renderer, "", false});
            rows.push_back({"  the virtual display itself, CPU",
                            Format("%.1f %% of a core", 100.0 * result.DisplayServerCpuShare), "",
                            false});
            rows.push_back({"peak resident memory, window",
                            Format("%.0f MB", result.PeakResidentMegabytes), "<= 100 MB",
                            result.PeakResidentMegabytes <= 100.0});
        } else {
            // The target stays and Met is false, so a window that could not be measured prints as
            // MISSED and does not pass unnoticed.
            rows.push_back(
                {"idle home screen, CPU", "not measured: " + result.Reason, "<= 5 %", false});
        }
    } else {
        rows.push_back({"idle home screen, CPU", "not measured (--no-window)", "<= 5 %", false});
    }
    rows.push_back({"peak resident memory, headless",
                    Format("%.0f MB (this program, after the scene)", headlessPeak), "", false});
    PrintTable(rows);
    return 0;
}
