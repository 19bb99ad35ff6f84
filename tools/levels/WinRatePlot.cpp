/*
 * Turns a check report into a PNG by running gnuplot as a child process. DrawWinRatePlot writes
 * two data files and a script into a scratch folder, runs gnuplot there, reads the picture back
 * and only then writes it to its destination. The label numbers written by PointData are the ones
 * PlotScript's series test for, so both must come from the same enum values. Each step that can
 * fail puts its reason in the caller's error string and ends the drawing.
 */
#include "WinRatePlot.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ScratchFolder.h"
#include "foundation/persistence/SafeFile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The files gnuplot works on, in its working folder.
constexpr const char* kBandFile = "bands.dat";
constexpr const char* kPointFile = "points.dat";
constexpr const char* kScriptFile = "levels.gp";
// PlotScript names this as gnuplot's output and DrawWinRatePlot reads it back; it resolves inside
// the scratch folder because gnuplot is started there.
constexpr const char* kPictureFile = "levels.png";
constexpr const char* kLogFile = "gnuplot.log";

// The label column of PointData for a level without a label: after every band.
constexpr int kNoLabel = static_cast<int>(CurveBand::SUPER_HARD) + 1;

// Turns a rate from 0 to 1 into a percentage with two decimals: 0.4567 becomes "45.67".
std::string Percent(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", rate * 100.0);
    return text;
}

int LabelColumn(const LevelSummary& level) {
    return level.Label ? static_cast<int>(*level.Label) : kNoLabel;
}

// The first line of what gnuplot said, for an error.
std::string FirstLine(const fs::path& file) {
    const SafeFile::ReadResult read = SafeFile::ReadAll(file);
    std::string text(read.Bytes.begin(), read.Bytes.end());
    const std::size_t start = text.find_first_not_of(" \n\r\t");
    if (start == std::string::npos) {
        return "nothing said";
    }
    const std::size_t end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Runs gnuplot on the script in `folder`, with its output and errors into the log there.
bool RunGnuplot(const fs::path& folder, std::string& error) {
    const std::string log = (folder / kLogFile).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they are added. Reading from /dev/null means
    // gnuplot finds end of file at once instead of waiting on the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the action that opens the log, since it copies whatever standard output is at
    // that moment; both streams then share one file and one write position.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The script names its files without a folder, so gnuplot has to work in this one. The log was
    // opened before the change of folder, so its path is still read from this program's own
    // folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::string program = "gnuplot";
    std::string script = kScriptFile;
    char* argv[] = {program.data(), script.data(), nullptr};
    pid_t pid = -1;
    // Looks gnuplot up on PATH. The error number comes back as the return value, not in errno,
    // which is why the checks below use it.
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == ENOENT) {
        error = "gnuplot is not installed: the picture needs the package " +
                std::string(GnuplotPackage) + " (bash scripts/install-deps.sh installs it)";
        return false;
    }
    if (spawned != 0) {
        error = "could not start gnuplot: " + std::string(std::strerror(spawned));
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait while gnuplot is still running, so EINTR waits again; any
    // other error means its status can't be had.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = "lost gnuplot: " + std::string(std::strerror(errno));
            return false;
        }
    }
    // The exit code means something only after a normal exit, so a gnuplot killed by a signal is
    // caught by the first test.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "gnuplot failed: " + FirstLine(folder / kLogFile);
        return false;
    }
    return true;
}

bool WriteScratch(const fs::path& file, std::string_view text, std::string& error) {
    const SafeFile::WriteResult written = SafeFile::TryWriteAtomic(file, text, {});
    if (!written.Ok()) {
        error = "could not write " + file.string() + ": " + written.Reason;
        return false;
    }
    return true;
}

}  // namespace

WinBand TargetBandOf(int level) {
    // A level the curve has no design for gets a default WinBand rather than an error.
    const std::optional<LevelDesign> design = DesignOf(level);
    return design ? BandRates(design->Band) : WinBand{};
}

std::string BandData() {
    std::string text;
    for (int level = PlotFirstLevel; level <= PlotLastLevel; ++level) {
        const WinBand band = TargetBandOf(level);
        text += std::to_string(level) + " " + Percent(band.Low) + " " + Percent(band.High) + "\n";
    }
    return text;
}

std::string PointData(const CheckReport& report) {
    std::string text;
    for (const LevelSummary& level : report.Levels) {
        // The report may hold levels outside the picture's span; with a span of 1 to 100, level
        // 101 gets no line.
        if (level.Facts.Level < PlotFirstLevel || level.Facts.Level > PlotLastLevel) {
            continue;
        }
        text += std::to_string(level.Facts.Level) + " " + Percent(level.WinRate) + " " +
                std::to_string(LabelColumn(level)) + "\n";
    }
    return text;
}

std::string PlotScript(bool unlabelled) {
    struct Series {
        int Label;
        const char* Title;
        const char* Colour;
    };
    // One plot series per label value. The numbers must match what LabelColumn writes, or a
    // level's point would match no series and vanish from the picture.
    const Series series[] = {
        {static_cast<int>(CurveBand::EASY), "easy", "#2e9e44"},
        {static_cast<int>(CurveBand::STEADY), "steady", "#8bbf2a"},
        {static_cast<int>(CurveBand::TOUGH), "tough", "#e0b000"},
        {static_cast<int>(CurveBand::HARD), "hard", "#f08a00"},
        {static_cast<int>(CurveBand::SUPER_HARD), "super hard", "#d7263d"},
        {kNoLabel, "no label", "#808080"},
    };
    // Half a level of room at each end, 0.5 to 100.5, keeps the boxes of the first and last level
    // whole. gnuplot works out the sums itself.
    const std::string span =
        "[" + std::to_string(PlotFirstLevel) + "-0.5:" + std::to_string(PlotLastLevel) + "+0.5]";
    std::string script =
        "set terminal pngcairo size 1600,700 font 'DejaVu Sans,13'\n"
        "set output '" +
        std::string(kPictureFile) +
        "'\n"
        "set title \"The aiming bot's win rate per level, over each level's target band\"\n"
        "set xlabel 'level'\n"
        "set ylabel 'win rate (%)'\n"
        "set xrange " +
        span +
        "\n"
        "set yrange [0:100]\n"
        "set xtics 5\n"
        "set ytics 10\n"
        "set grid xtics ytics lc rgb '#dddddd'\n"
        "set key outside right top\n"
        "set style fill solid 0.45 noborder\n";
    // Each box is given as x, y, x low, x high, y low, y high. For the data line "7 40.00 60.00"
    // it is centred on 7 and 50 and reaches from 6.5 to 7.5 and from 40 to 60, so neighbouring
    // levels' boxes touch. It comes first in the plot command so that the points are drawn over
    // it.
    script += "plot '" + std::string(kBandFile) +
              "' using 1:(($2+$3)/2):($1-0.5):($1+0.5):2:3 with boxxyerror lc rgb '#a9cce3'"
              " title 'target band'";
    for (const Series& entry : series) {
        // Without this the key would list "no label" even when every level has one.
        if (entry.Label == kNoLabel && !unlabelled) {
            continue;
        }
        // Every series reads the same file and keeps its own rows: where the third column differs,
        // 1/0 is undefined to gnuplot and no point is drawn. The backslash carries the plot
        // command on to the next line.
        script += ", \\\n     '" + std::string(kPointFile) +
                  "' using 1:($3==" + std::to_string(entry.Label) +
                  "?$2:1/0) with points pt 7 ps 1.4 lc rgb '" + entry.Colour + "' title '" +
                  entry.Title + "'";
    }
    return script + "\n";
}

bool DrawWinRatePlot(const CheckReport& report, const fs::path& png, std::string& error) {
    // Declared first so the folder outlives every use of its files and goes away on every return
    // below.
    const ScratchFolder scratch;
    if (scratch.Path().empty()) {
        error = "could not make a scratch folder for gnuplot's files";
        return false;
    }
    const fs::path& folder = scratch.Path();
    bool unlabelled = false;
    for (const LevelSummary& level : report.Levels) {
        unlabelled |= !level.Label.has_value();
    }
    // The order matters: gnuplot needs all three files in place. The first step to fail has set
    // the error and the rest are not run.
    if (!WriteScratch(folder / kBandFile, BandData(), error) ||
        !WriteScratch(folder / kPointFile, PointData(report), error) ||
        !WriteScratch(folder / kScriptFile, PlotScript(unlabelled), error) ||
        !RunGnuplot(folder, error)) {
        return false;
    }
    const SafeFile::ReadResult picture = SafeFile::ReadAll(folder / kPictureFile);
    // A clean exit from gnuplot is not taken as proof of a picture; an empty file is refused here,
    // before the old picture is touched.
    if (!picture.Ok() || picture.Bytes.empty()) {
        error = "gnuplot wrote no picture: " +
                (picture.Ok() ? std::string("the file is empty") : picture.Error);
        return false;
    }
    const SafeFile::WriteResult written = SafeFile::TryWriteAtomic(png, picture.Bytes, {});
    if (!written.Ok()) {
        error = "could not write " + png.string() + ": " +
                (written.Reason.empty() ? written.Subject.string() : written.Reason);
        return false;
    }
    return true;
}
