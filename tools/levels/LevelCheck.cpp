/*
 * Loads levels, has a bot play them, and turns the outcomes into messages, report files and an
 * exit code. ChooseLevels supplies both RunCheck, which spreads the runs over worker processes,
 * and RunSpeed, which plays a single level in its own process. RunWorker is the other end of
 * RunCheck's pool: it reads job lines and answers with records, which RunCheck files by level and
 * run. RunReport plays nothing and works from the JSON lines of an earlier check. Seeds come from
 * the command's seed, the level's number and the run, so they do not depend on which worker gets a
 * job.
 */
#include "LevelCheck.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LevelReport.h"
#include "ProgressDisplay.h"
#include "RunSeeds.h"
#include "RunWire.h"
#include "ScratchFolder.h"
#include "WinRatePlot.h"
#include "WorkerPool.h"
#include "engine/Log.h"
#include "flow/ConfigController.h"
#include "flow/LevelConfigJson.h"
#include "flow/level/LevelConfig.h"
#include "foundation/persistence/SafeFile.h"

namespace {

namespace fs = std::filesystem;

// The files --out writes into its folder.
constexpr const char* kJsonLinesFile = "levels.jsonl";
constexpr const char* kMarkdownFile = "levels.md";
// The file report draws beside them.
constexpr const char* kPictureFile = "levels.png";
// The figure a run of the speed measure is held against.
constexpr double kTargetCpuSecondsPerRun = 0.05;

void Complain(const std::string& message) {
    std::fprintf(stderr, "slimewell-levels: %s\n", message.c_str());
}

// A path as the reports show it: below the working folder when it is, as given otherwise.
std::string ShownPath(const fs::path& path) {
    std::error_code error;
    // For a path outside the working folder this climbs with "..": from /a/b, /a/c/1.json shows as
    // ../c/1.json. The path as given is used only when the lookup fails or comes back empty.
    const fs::path near = fs::proximate(path, error);
    return (error || near.empty() ? path : near).generic_string();
}

// Keeps the first error line written while it lives.
class FirstError final : public engine::ILogSink {
public:
    // The log is handed this object's own address, so the object must stay put until the
    // destructor takes it off again; that is why copying is deleted.
    FirstError() { engine::Log::AddSink(this); }
    ~FirstError() override { engine::Log::RemoveSink(this); }
    FirstError(const FirstError&) = delete;
    FirstError& operator=(const FirstError&) = delete;

    void Write(const engine::LogEntry& entry) override {
        // An empty m_First means that nothing is kept yet, so later errors, often consequences of
        // the first, do not overwrite it.
        if (entry.Level == engine::LogLevel::ERROR && m_First.empty()) {
            m_First = entry.Message;
        }
    }
    [[nodiscard]] const std::string& First() const { return m_First; }

private:
    std::string m_First;
};

// The level in the file; null with the reason in `why` when it does not load.
std::unique_ptr<LevelConfig> LoadLevelFile(const fs::path& file, std::string& why) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        why = "no such level file";
        return nullptr;
    }
    // Keeps the loader's own lines off the console, since the callers report the reason
    // themselves. There is no return between here and the call that turns the console on again,
    // and a new one would leave it off.
    engine::Log::SetConsoleEnabled(false);
    std::unique_ptr<LevelConfig> config;
    {
        // The inner block limits the sink to this one load; its text has to be copied out before
        // the block ends.
        const FirstError sink;
        config = LevelConfigJson::LoadFile(file);
        why = sink.First();
    }
    engine::Log::SetConsoleEnabled(true);
    // The loader's line begins with the file's name, which the report shows beside it.
    const std::string prefix = file.generic_string() + ": ";
    // For example, "Levels/3.json: bad width" becomes "bad width" when the file was given as
    // Levels/3.json.
    if (why.starts_with(prefix)) {
        why.erase(0, prefix.size());
    }
    // Makes sure a failed load has a reason even when nothing was logged as an error.
    if (config == nullptr && why.empty()) {
        why = "the file could not be read";
    }
    return config;
}

// Pairs what the reports say of a level with the number it is played under. The two numbers differ
// for a level given by file, which is stored as 1 but keeps its own number for seeds and reports.
struct CheckedLevel {
    LevelFacts Facts;
    // Its number under the data root the runs play from.
    int StoredAs = 0;
};

// The levels a command names, read and sorted out, and where the runs find them.
struct LevelSet {
    fs::path DataRoot;
    std::vector<CheckedLevel> Levels;
    std::vector<LevelProblem> Problems;
    // When the set could not be made at all.
    std::string Fatal;
    // A level given by file is played from a copy in a data folder of its own.
    std::unique_ptr<ScratchFolder> Scratch;
};

// Directory order is unspecified, so the numbers are sorted before they are returned. A folder
// that cannot be opened gives an empty list, which ChooseLevels turns into a fatal message.
std::vector<int> StoredLevelNumbers(const fs::path& levels) {
    std::vector<int> numbers;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(levels, error)) {
        const std::string stem = entry.path().stem().string();
        // Accepts just the names that std::to_string would give back, because callers rebuild the
        // file name from the number: 12.json passes, while 012.json, 0.json and 12a.json do not.
        // At most nine digits keeps the value within a 32-bit int, so std::stoi cannot overflow.
        if (entry.path().extension() != ".json" || stem.empty() || stem.size() > 9 ||
            stem.front() == '0' ||
            !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        numbers.push_back(std::stoi(stem));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Adds one entry to either Levels or Problems, so a file that does not load leaves the others
// unaffected. The number comes from the caller, not from the level number inside the file.
void AddLevel(LevelSet& set, const fs::path& file, int number, int storedAs) {
    std::string why;
    const std::unique_ptr<LevelConfig> config = LoadLevelFile(file, why);
    if (config == nullptr) {
        set.Problems.push_back({ShownPath(file), why});
        return;
    }
    const LevelData& data = config->LevelData;
    set.Levels.push_back(
        {{number, ShownPath(file), data.Width, data.Height, data.CreateNumber}, storedAs});
}

// Handles three cases in order: a single file, a range from First to Last, or else each stored
// level. Last is read without a check, so it must be set whenever First is.
LevelSet ChooseLevels(const LevelsCommand& command) {
    LevelSet set;
    const fs::path levels = command.DataDir / "Levels";
    if (command.File) {
        std::string why;
        const std::unique_ptr<LevelConfig> config = LoadLevelFile(*command.File, why);
        if (config == nullptr) {
            set.Problems.push_back({ShownPath(*command.File), why});
            return set;
        }
        // Owned by the set, so the folder lives as long as the set whose DataRoot points into it.
        set.Scratch = std::make_unique<ScratchFolder>();
        const fs::path& root = set.Scratch->Path();
        std::error_code error;
        // The steps depend on each other and stop at the first failure: the Levels folder must
        // exist before the level is copied in, and the grid configuration goes along because the
        // level is played from this root.
        if (root.empty() || !fs::create_directories(root / "Levels", error) ||
            !fs::copy_file(command.DataDir / ConfigController::GridConfigPath,
                           root / ConfigController::GridConfigPath, error) ||
            !fs::copy_file(*command.File, root / "Levels" / "1.json", error)) {
            set.Fatal = "could not make a data folder to play " + ShownPath(*command.File) +
                        " from" + (error ? ": " + error.message() : "");
            return set;
        }
        set.DataRoot = root;
        const LevelData& data = config->LevelData;
        // Reports and seeds use the number in the file's data, while the 1 matches the copy's
        // name, 1.json.
        set.Levels.push_back(
            {{data.Level, ShownPath(*command.File), data.Width, data.Height, data.CreateNumber},
             1});
        return set;
    }
    set.DataRoot = command.DataDir;
    if (command.First) {
        // A number in the range without a file is not skipped: it goes through AddLevel and
        // becomes a "no such level file" problem.
        for (int number = *command.First; number <= *command.Last; ++number) {
            AddLevel(set, levels / (std::to_string(number) + ".json"), number, number);
        }
        return set;
    }
    const std::vector<int> numbers = StoredLevelNumbers(levels);
    if (numbers.empty()) {
        set.Fatal = "no stored levels in " + ShownPath(levels);
    }
    for (const int number : numbers) {
        AddLevel(set, levels / (std::to_string(number) + ".json"), number, number);
    }
    return set;
}

// Seventeen significant digits are enough for a double to survive the trip through text, so the
// workers get exactly the cap given to the check.
std::string SecondsText(double seconds) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", seconds);
    return text;
}

// Builds the line shown when a level is done. A rate of 0.42 over 100 runs of level 7 gives "level
// 7: 42 % won of 100 runs", followed by the band if there is a label and by the stuck runs if
// there are some.
std::string LevelLine(const LevelSummary& summary) {
    char rate[16];
    std::snprintf(rate, sizeof rate, "%.0f %%", summary.WinRate * 100.0);
    std::string line = "level " + std::to_string(summary.Facts.Level) + ": " + rate + " won of " +
                       std::to_string(summary.Runs) + " runs";
    if (summary.Label) {
        line += " (" + std::string(CurveBandName(*summary.Label)) + ")";
    }
    if (summary.Stuck > 0) {
        line += ", " + std::to_string(summary.Stuck) + " runs the bot could not play";
    }
    return line;
}

bool WriteReportFile(const fs::path& file, const std::string& text) {
    const SafeFile::WriteResult written = SafeFile::TryWriteAtomic(file, text, {});
    if (!written.Ok()) {
        // Without a reason, the path the write result names as its subject is shown instead, so
        // the message does not end at the colon.
        Complain("could not write " + ShownPath(file) + ": " +
                 (written.Reason.empty() ? ShownPath(written.Subject) : written.Reason));
        return false;
    }
    return true;
}

}  // namespace

// Plays each level's runs through the pool and reports what was completed. Levels that did not
// load are complained about at once, then carried into the report as problems, so they also decide
// the exit code.
int RunCheck(const LevelsCommand& command, const fs::path& program) {
    LevelSet set = ChooseLevels(command);
    for (const LevelProblem& problem : set.Problems) {
        Complain(problem.File + ": " + problem.What);
    }
    if (!set.Fatal.empty()) {
        Complain(set.Fatal);
        return ExitLevelFailed;
    }
    // Checked before the job list is built, and multiplied as long so that the product is not cut
    // to an int. Only levels that loaded count towards the limit.
    if (static_cast<long>(set.Levels.size()) * command.Runs > MostRunsOfACheck) {
        Complain(std::to_string(set.Levels.size()) + " levels with --runs " +
                 std::to_string(command.Runs) + " are more than the " +
                 std::to_string(MostRunsOfACheck) + " runs a check plays");
        return ExitBadCommandLine;
    }

    // Jobs are laid out level by level with command.Runs entries each, and jobLevel runs parallel
    // to them. With 3 runs per level, job 7 is level index 2, run 1.
    std::vector<std::string> jobs;
    std::vector<std::size_t> jobLevel;
    for (std::size_t level = 0; level < set.Levels.size(); ++level) {
        for (int run = 0; run < command.Runs; ++run) {
            jobs.push_back(std::to_string(set.Levels[level].StoredAs) + " " +
                           std::to_string(set.Levels[level].Facts.Level) + " " +
                           std::to_string(run));
            jobLevel.push_back(level);
        }
    }
    // Each run has its slot from the start, so answers can be stored in whatever order they
    // arrive.
    std::vector<std::vector<BotRunResult>> results(set.Levels.size(),
                                                   std::vector<BotRunResult>(command.Runs));
    std::vector<int> received(set.Levels.size(), 0);
    std::vector<std::optional<LevelSummary>> summaries(set.Levels.size());
    std::string failure;

    if (!jobs.empty()) {
        // An explicit wish for progress lines wins even on a terminal; otherwise the bar appears
        // only when standard error is a terminal.
        const ProgressStyle style = command.ProgressLines        ? ProgressStyle::RUN_LINES
                                    : isatty(STDERR_FILENO) != 0 ? ProgressStyle::BAR
                                                                 : ProgressStyle::LEVEL_LINES;
        ProgressDisplay progress(stderr, style, static_cast<int>(set.Levels.size()),
                                 static_cast<long>(jobs.size()));
        WorkerPool pool;
        // More workers than jobs would have nothing to do, so the smaller number is started.
        const int workers = static_cast<int>(
            std::min<std::size_t>(static_cast<std::size_t>(command.Jobs), jobs.size()));
        const std::vector<std::string> arguments = {"worker",
                                                    "--data-dir",
                                                    set.DataRoot.string(),
                                                    "--policy",
                                                    std::string(BotPolicyName(command.Policy)),
                                                    "--seed",
                                                    std::to_string(command.Seed),
                                                    "--cap",
                                                    SecondsText(command.CapSeconds)};
        if (!pool.Start(program, arguments, workers, failure) ||
            !pool.Run(
                jobs,
                [&](std::size_t job, std::string_view answer) {
                    const std::size_t level = jobLevel[job];
                    // Works because each level has exactly command.Runs consecutive jobs; a change
                    // to the job order above must change this too.
                    const int run = static_cast<int>(job % static_cast<std::size_t>(command.Runs));
                    const std::optional<RunRecord> record = DecodeRunRecord(answer);
                    // The record must name the run and level that were asked for. A mismatch is
                    // not counted, so its level never reaches its full number of runs and ends up
                    // among the problems; only the first such failure is kept.
                    if (!record || record->Run != run ||
                        record->Level != set.Levels[level].Facts.Level) {
                        if (failure.empty()) {
                            failure = "a worker answered job " + jobs[job] +
                                      " with something else: " + std::string(answer);
                        }
                        return;
                    }
                    results[level][static_cast<std::size_t>(run)] = record->Result;
                    progress.RunDone();
                    // The summary is made once, on the answer that completes the level, when its
                    // row of results holds no unfilled slot.
                    if (++received[level] == command.Runs) {
                        summaries[level] =
                            Summarize(set.Levels[level].Facts, command.Policy, results[level]);
                        progress.LevelDone(LevelLine(*summaries[level]));
                    }
                },
                failure)) {
            if (failure.empty()) {
                failure = "the workers failed";
            }
        }
        progress.Finish();
    }

    CheckReport report;
    report.Policy = command.Policy;
    report.RunsPerLevel = command.Runs;
    report.Seed = command.Seed;
    report.Problems = set.Problems;
    // Goes through the levels in the chosen order, not in the order they finished, so the report
    // does not depend on the timing of the workers. A level without a summary is listed as a
    // problem even if some of its runs were played.
    for (std::size_t level = 0; level < set.Levels.size(); ++level) {
        if (summaries[level]) {
            report.Levels.push_back(*summaries[level]);
        } else {
            report.Problems.push_back(
                {set.Levels[level].Facts.File, "not every run was played: " + failure});
        }
    }
    if (!failure.empty()) {
        Complain(failure);
    }
    const std::string markdown = ReportMarkdown(report);
    std::fputs(markdown.c_str(), stdout);
    std::fflush(stdout);
    bool written = true;
    if (command.Out) {
        // The second file is attempted only when the first was written.
        written = WriteReportFile(*command.Out / kJsonLinesFile, ReportJsonLines(report)) &&
                  WriteReportFile(*command.Out / kMarkdownFile, markdown);
    }
    // A level that did not load, a failed worker or an unwritten file each lead to
    // ExitLevelFailed, although the report has been printed by then.
    return report.Problems.empty() && failure.empty() && written ? ExitOk : ExitLevelFailed;
}

// Rebuilds the report from its JSON lines. Out is read without a check, so the command must carry
// it.
int RunReport(const LevelsCommand& command) {
    const fs::path lines = command.In / kJsonLinesFile;
    const SafeFile::ReadResult read = SafeFile::ReadAll(lines);
    if (!read.Ok()) {
        // The hint to run a check first is added only when the file is missing, not when it exists
        // but cannot be read.
        Complain("could not read " + ShownPath(lines) + ": " + read.Error +
                 (read.Missing
                      ? " (slimewell-levels check --out " + ShownPath(command.In) + " writes it)"
                      : ""));
        return ExitLevelFailed;
    }
    std::string problem;
    const std::optional<CheckReport> report = ReadReportJsonLines(
        std::string_view(reinterpret_cast<const char*>(read.Bytes.data()), read.Bytes.size()),
        problem);
    if (!report) {
        Complain(ShownPath(lines) + ": " + problem);
        return ExitLevelFailed;
    }
    const fs::path& out = *command.Out;
    std::error_code error;
    // create_directories returns false for a folder that already exists, so that case has to be
    // ruled out first.
    if (!fs::is_directory(out, error) && !fs::create_directories(out, error)) {
        Complain("could not make the folder " + ShownPath(out) + ": " + error.message());
        return ExitLevelFailed;
    }
    const fs::path table = out / kMarkdownFile;
    const fs::path picture = out / kPictureFile;
    const bool tableWritten = WriteReportFile(table, ReportMarkdown(*report));
    if (tableWritten) {
        std::printf("wrote %s (%zu levels, %zu that could not be checked)\n",
                    ShownPath(table).c_str(), report->Levels.size(), report->Problems.size());
    }
    // Tried even when the table could not be written; the last return still reports that failure.
    if (!DrawWinRatePlot(*report, picture, problem)) {
        Complain("no picture " + ShownPath(picture) + ": " + problem);
        return ExitLevelFailed;
    }
    std::printf("wrote %s\n", ShownPath(picture).c_str());
    return tableWritten ? ExitOk : ExitLevelFailed;
}

// Serves one job per line until standard input closes, which is the normal end and returns ExitOk.
// A malformed line ends the worker instead of being skipped, so no job goes unanswered while later
// ones are served.
int RunWorker(const LevelsCommand& command) {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream fields(line);
        int storedAs = 0;
        int level = 0;
        int run = 0;
        if (!(fields >> storedAs >> level >> run)) {
            Complain("worker: a job is \"<level as stored> <level seeded> <run>\", not \"" + line +
                     "\"");
            return ExitBadCommandLine;
        }
        // Seeded with the level's own number rather than storedAs, so a level played from its copy
        // 1.json gets the same seeds as under its own number.
        const RunSeeds seeds = SeedsForRun(command.Seed, level, run);
        BotRunOptions options;
        options.DataRoot = command.DataDir;
        options.Level = storedAs;
        options.GameSeed = seeds.Game;
        options.BotSeed = seeds.Bot;
        options.Policy = command.Policy;
        options.CapSeconds = command.CapSeconds;
        const RunRecord record{level, run, PlayLevel(options)};
        // The record goes out as one line and is flushed at once, so the reader has it before the
        // worker turns to the next job.
        std::cout << EncodeRunRecord(record) << '\n' << std::flush;
    }
    return ExitOk;
}

// Measures the first chosen level only, one run after another, with seeds derived as in RunWorker.
// Each run's timings are summed and divided by the number of runs at the end.
int RunSpeed(const LevelsCommand& command) {
    const LevelSet set = ChooseLevels(command);
    for (const LevelProblem& problem : set.Problems) {
        Complain(problem.File + ": " + problem.What);
    }
    // With no level and no fatal message, the problems printed above already say why.
    if (!set.Fatal.empty() || set.Levels.empty()) {
        if (!set.Fatal.empty()) {
            Complain(set.Fatal);
        }
        return ExitLevelFailed;
    }
    const CheckedLevel& level = set.Levels.front();
    BotRunTimings sum;
    double gameSeconds = 0.0;
    int won = 0;
    rusage before{};
    // Taken around the whole loop, so the process figure also includes work that PlayLevel's own
    // timings do not cover.
    getrusage(RUSAGE_SELF, &before);
    for (int run = 0; run < command.Runs; ++run) {
        const RunSeeds seeds = SeedsForRun(command.Seed, level.Facts.Level, run);
        BotRunOptions options;
        options.DataRoot = set.DataRoot;
        options.Level = level.StoredAs;
        options.GameSeed = seeds.Game;
        options.BotSeed = seeds.Bot;
        options.Policy = command.Policy;
        options.CapSeconds = command.CapSeconds;
        BotRunTimings timings;
        const BotRunResult result = PlayLevel(options, &timings);
        sum.Build += timings.Build;
        sum.Frames += timings.Frames;
        sum.Choosing += timings.Choosing;
        sum.Teardown += timings.Teardown;
        sum.FrameCount += timings.FrameCount;
        gameSeconds += result.GameSeconds;
        won += result.Outcome == RunOutcome::WON ? 1 : 0;
        // Returns to the start of the line and clears it before writing, so the counter stays on
        // one line; nothing is written when standard error is redirected.
        if (isatty(STDERR_FILENO) != 0) {
            std::fprintf(stderr, "\r\033[Krun %d of %d", run + 1, command.Runs);
        }
    }
    if (isatty(STDERR_FILENO) != 0) {
        std::fputs("\r\033[K", stderr);
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    // User plus system time, after minus before: 2.5 s + 0.5 s less 0.3 s + 0.1 s gives 2.6 s.
    const double process = seconds(after.ru_utime) + seconds(after.ru_stime) -
                           seconds(before.ru_utime) - seconds(before.ru_stime);
    const double runs = command.Runs;
    std::printf("level %d (%s), %s policy, %d runs one after another in one process, seed %llu\n",
                level.Facts.Level, level.Facts.File.c_str(),
                std::string(BotPolicyName(command.Policy)).c_str(), command.Runs,
                static_cast<unsigned long long>(command.Seed));
    // The target is only printed for comparison; missing it does not change the exit code.
    std::printf("CPU seconds a run: %.4f (target under %.2f; the whole process: %.4f)\n",
                sum.Total() / runs, kTargetCpuSecondsPerRun, process / runs);
    std::printf("  building the world and starting the level: %.4f\n", sum.Build / runs);
    std::printf("  frames: %.4f (%.0f frames a run, %.1f us a frame)\n", sum.Frames / runs,
                static_cast<double>(sum.FrameCount) / runs,
                sum.FrameCount > 0 ? sum.Frames / static_cast<double>(sum.FrameCount) * 1e6 : 0.0);
    std::printf("  the bot choosing its moves: %.4f\n", sum.Choosing / runs);
    std::printf("  destroying the world: %.4f\n", sum.Teardown / runs);
    // Speed is game time over the processor time spent on frames: 60 game seconds in 0.04 s is
    // 1500 x. Without measured frame time it prints 0 instead of dividing by zero.
    std::printf("game seconds a run: %.1f (%.0f x real time); won %d of %d\n", gameSeconds / runs,
                sum.Frames > 0.0 ? gameSeconds / sum.Frames : 0.0, won, command.Runs);
    return ExitOk;
}
