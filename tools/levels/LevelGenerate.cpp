/*
 * Makes levels whose win rate lands in a wanted band, by proposing layouts and measuring them with
 * bot runs. RunGenerate first checks that each requested file may be replaced; then, level by
 * level, TuneSummons searches for a summons count while RunPlayer plays each candidate in the
 * worker pool from a scratch data folder. Only a level that lands is saved to the real data
 * folder, and its manifest record carries a fingerprint of its text. A later run compares that
 * fingerprint with the file to tell its own output from a level changed since.
 */
#include "LevelGenerate.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DifficultyCurve.h"
#include "LevelCheck.h"
#include "LevelGenerator.h"
#include "ProgressDisplay.h"
#include "RunSeeds.h"
#include "RunWire.h"
#include "ScratchFolder.h"
#include "WorkerPool.h"
#include "engine/JsonNesting.h"
#include "flow/ConfigController.h"
#include "flow/GridConfig.h"
#include "flow/GridConfigJson.h"
#include "flow/LevelConfigJson.h"
#include "foundation/persistence/SafeFile.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Layouts tried per level before it is reported as not fitting its band.
constexpr int kTries = 6;
// How far inside its band the search aims, so that a check with more runs stays in it: a quarter
// of the band's width, at most this.
constexpr double kMostMargin = 0.03;
// Summons tried above the fewest at first; the search goes up to MostSummons only when needed.
constexpr int kFirstReach = 30;
// Steps a level's search takes, about, for the time-left estimate before any level is done.
constexpr int kStepsGuess = 6;

void Complain(const std::string& message) {
    std::fprintf(stderr, "slimewell-levels: %s\n", message.c_str());
}

// FNV-1a over the bytes: tells a file generate wrote from one changed since.
std::string Fingerprint(std::string_view bytes) {
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte such as 0xE9 would otherwise be
        // sign-extended and flip the upper bits of the hash as well.
        hash ^= static_cast<uint8_t>(c);
        hash *= 0x100000001B3ULL;
    }
    // Sixteen hexadecimal digits, padded with zeros, and the terminator, so fingerprints have one
    // length and can be compared as text.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string Percent(double rate) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f %%", rate * 100.0);
    return text;
}

// Serves both the real data folder and the scratch folder, which share the same layout.
fs::path LevelFile(const fs::path& dataDir, int level) {
    return dataDir / "Levels" / (std::to_string(level) + ".json");
}

// The manifest: one record per level generate made, by level.
struct Manifest {
    // The map keeps the levels in ascending order, which is also the order in which they are
    // written back.
    std::map<int, Json> Levels;
};

// Reads the manifest; none is an empty one. False, with the reason, when it is there but does not
// read as one.
bool ReadManifest(const fs::path& file, Manifest& manifest, std::string& why) {
    const SafeFile::ReadResult read = SafeFile::ReadAll(file);
    // Tested before Ok, so that a first run without a manifest starts from an empty one instead of
    // failing.
    if (read.Missing) {
        return true;
    }
    if (!read.Ok()) {
        why = read.Error;
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(read.Bytes.data()),
                                read.Bytes.size());
    // Runs ahead of the parser, so a text it turns down is not parsed at all.
    if (std::optional<std::string> tooDeep = engine::JsonNesting::Problem(text)) {
        why = std::move(*tooDeep);
        return false;
    }
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // which the next test catches.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("Levels") ||
        !document["Levels"].is_array()) {
        why = "not a manifest of generated levels (an object with a \"Levels\" list)";
        return false;
    }
    // Each record must have an integer Level and a string Fingerprint, because WhyNotReplace reads
    // the fingerprint without testing for it again. The whole record is kept, other fields
    // included, so levels outside this run are written back as they were read. If a level occurs
    // twice, the later record wins.
    for (const Json& record : document["Levels"]) {
        if (!record.is_object() || !record.contains("Level") ||
            !record["Level"].is_number_integer() || !record.contains("Fingerprint") ||
            !record["Fingerprint"].is_string()) {
            why = "a record without its Level and Fingerprint";
            return false;
        }
        manifest.Levels[record["Level"].get<int>()] = record;
    }
    return true;
}

// Writes the complete manifest each time, not just the new record, so the map must still hold what
// ReadManifest put into it.
bool WriteManifest(const fs::path& file, const Manifest& manifest) {
    Json levels = Json::array();
    for (const auto& [level, record] : manifest.Levels) {
        levels.push_back(record);
    }
    Json document = Json::object();
    document["About"] =
        "Levels made by slimewell-levels generate; a level whose file no longer has its "
        "fingerprint was changed by hand since.";
    document["Levels"] = std::move(levels);
    const SafeFile::WriteResult written =
        SafeFile::TryWriteAtomic(file, document.dump(2) + "\n", {});
    if (!written.Ok()) {
        Complain("could not write " + file.string() + ": " + written.Reason);
        return false;
    }
    return true;
}

// Whether generate may write the level's file: there is none, the manifest names it with its
// present bytes, or --force. The reason when not.
std::optional<std::string> WhyNotReplace(const fs::path& file, int level, const Manifest& manifest,
                                         bool force) {
    std::error_code error;
    // With --force the file is not even read, so neither a missing record nor a changed
    // fingerprint holds the level back.
    if (force || !fs::exists(file, error)) {
        return std::nullopt;
    }
    const SafeFile::ReadResult read = SafeFile::ReadAll(file);
    if (!read.Ok()) {
        return file.string() + ": " + read.Error;
    }
    const auto record = manifest.Levels.find(level);
    const std::string bytes(read.Bytes.begin(), read.Bytes.end());
    // Must come before the fingerprint test, which reads through the iterator.
    if (record == manifest.Levels.end()) {
        return file.string() + " was not made by generate: left as it is (--force replaces it)";
    }
    // The comparison is on exact bytes: a change of whitespace alone is enough for the file to
    // count as changed.
    if (record->second["Fingerprint"].get<std::string>() != Fingerprint(bytes)) {
        return file.string() +
               " was changed since generate made it: left as it is (--force replaces it)";
    }
    return std::nullopt;
}

// The runs of one level in the workers, seeded as a check with its default seed seeds them.
class RunPlayer {
public:
    RunPlayer(WorkerPool& pool, ProgressDisplay& progress, int runs)
        : m_Pool(pool), m_Progress(progress), m_Runs(runs) {}

    // The aiming bot's win rate of the level stored as `level` in the scratch folder; none, with
    // the reason in `failure`, when the runs could not all be played.
    std::optional<double> WinRate(int level, std::string& failure) {
        std::vector<std::string> jobs;
        for (int run = 0; run < m_Runs; ++run) {
            // The stored and the seeded level are the same number here, because the scratch folder
            // keeps each level under its own number.
            jobs.push_back(std::to_string(level) + " " + std::to_string(level) + " " +
                           std::to_string(run));
        }
        int won = 0;
        int answered = 0;
        const bool ran = m_Pool.Run(
            jobs,
            [&](std::size_t job, std::string_view answer) {
                const std::optional<RunRecord> record = DecodeRunRecord(answer);
                // With only one level in the list, the job's index is also its run number, which
                // lets the record be checked against it directly.
                if (!record || record->Run != static_cast<int>(job) || record->Level != level) {
                    if (failure.empty()) {
                        failure = "a worker answered job " + jobs[job] +
                                  " with something else: " + std::string(answer);
                    }
                    return;
                }
                // A run with an error fails the whole measurement, because counting it as not won
                // would push the rate down for a reason other than the level's difficulty.
                if (!record->Result.Error.empty() && failure.empty()) {
                    failure = "a run could not be played: " + record->Result.Error;
                }
                won += record->Result.Outcome == RunOutcome::WON ? 1 : 0;
                ++answered;
                ++m_Played;
                m_Progress.RunDone();
            },
            failure);
        // All three are needed: the pool can finish although a record was rejected or a run had an
        // error, and a rate over fewer runs than asked for would not compare with the others.
        if (!ran || !failure.empty() || answered != m_Runs) {
            if (failure.empty()) {
                failure = "the workers failed";
            }
            return std::nullopt;
        }
        // For example, 42 wins in 100 runs give 0.42.
        return static_cast<double>(won) / static_cast<double>(m_Runs);
    }

    // Counts over all levels and candidates; RunGenerate projects the remaining work from it.
    [[nodiscard]] long Played() const { return m_Played; }

private:
    WorkerPool& m_Pool;
    ProgressDisplay& m_Progress;
    int m_Runs;
    long m_Played = 0;
};

// Where a layout's search ended.
struct Search {
    enum class End { LANDED, TOO_EASY, TOO_HARD, FAILED };
    // Starts as FAILED, so the early returns in TuneSummons report a failure without having to set
    // it.
    End How = End::FAILED;
    // The summons and the rate closest to the band that the search met.
    int Summons = 0;
    double Rate = 0.0;
    // Starts at 1.0, the full width of the scale of rates, so that a measured rate closer to the
    // band replaces it.
    double Distance = 1.0;
};

// Zero inside the band, otherwise the gap to the nearer edge: for a band from 0.40 to 0.60, a rate
// of 0.35 gives 0.05 and 0.70 gives 0.10.
double DistanceToBand(const WinBand& band, double rate) {
    if (band.Holds(rate)) {
        return 0.0;
    }
    return rate < band.Low ? band.Low - rate : rate - band.High;
}

// Tunes the summons of `config`, written for each step to the scratch folder, by bisection.
Search TuneSummons(LevelConfig config, const WinBand& band, int fewest, const fs::path& scratch,
                   RunPlayer& player, std::string& failure) {
    const int level = config.LevelData.Level;
    // A band from 0.40 to 0.60 has a quarter width of 0.05, capped to 0.03, so the aim is 0.43 to
    // 0.57. A band only 0.08 wide gets a margin of 0.02.
    const double margin = std::min(kMostMargin, (band.High - band.Low) / 4.0);
    const double aimLow = band.Low + margin;
    // At the top of the scale there is no harder-to-reach edge to stay clear of, so a band
    // reaching 1.0 is aimed at in full, and a rate of exactly 1.0 counts as landed.
    const double aimHigh = band.High >= 1.0 ? 1.0 : band.High - margin;
    const auto aimed = [&](double rate) {
        return rate >= aimLow && (rate < aimHigh || (aimHigh >= 1.0 && rate <= 1.0));
    };
    std::map<int, double> rates;
    Search search;
    // Measures one summons count: writes the level to the scratch folder, has it played, and
    // remembers the rate. A repeated count is answered from `rates` without new runs. Each new
    // rate may also update the closest one in `search`, where a tie keeps the earlier count.
    const auto rateAt = [&](int summons) -> std::optional<double> {
        if (const auto known = rates.find(summons); known != rates.end()) {
            return known->second;
        }
        config.LevelData.CreateNumber = summons;
        const SafeFile::WriteResult written = SafeFile::TryWriteAtomic(
            LevelFile(scratch, level), LevelConfigJson::ToText(config), {});
        if (!written.Ok()) {
            failure =
                "could not write the level to play in " + scratch.string() + ": " + written.Reason;
            return std::nullopt;
        }
        const std::optional<double> rate = player.WinRate(level, failure);
        if (rate) {
            rates[summons] = *rate;
            const double distance = DistanceToBand(band, *rate);
            if (distance < search.Distance) {
                search.Distance = distance;
                search.Summons = summons;
                search.Rate = *rate;
            }
        }
        return rate;
    };

    const auto low = rateAt(fewest);
    if (!low) {
        return search;
    }
    // The search cannot go below the fewest summons, so a rate already over the aim here leaves
    // nothing to tune.
    if (*low >= aimLow) {
        search.How = aimed(*low) ? Search::End::LANDED : Search::End::TOO_EASY;
        if (search.How == Search::End::LANDED) {
            search.Summons = fewest;
            search.Rate = *low;
        }
        return search;
    }
    // The smallest summons count whose rate reaches aimLow lies in (below, above].
    int below = fewest;
    // When `fewest` already equals MostSummons, so does `above`: the remembered rate is used
    // again, the widening below is passed over, and the result is TOO_HARD.
    int above = std::min(MostSummons, fewest + kFirstReach);
    std::optional<double> high = rateAt(above);
    if (high && *high < aimLow && above < MostSummons) {
        // The old upper end has just been shown to fall short, so it becomes the lower end and the
        // counts under it are not searched again.
        below = above;
        above = MostSummons;
        high = rateAt(above);
    }
    if (!high) {
        return search;
    }
    if (*high < aimLow) {
        search.How = Search::End::TOO_HARD;
        return search;
    }
    // The rate at `below` stays under aimLow and the rate at `above` reaches it. From 10 and 40
    // the first middle is 25; if that reaches aimLow, the range becomes 10 to 25, and so on until
    // the two are neighbours. A range of 30 takes about five steps.
    while (above - below > 1) {
        const int middle = below + (above - below) / 2;
        const auto rate = rateAt(middle);
        if (!rate) {
            return search;
        }
        (*rate >= aimLow ? above : below) = middle;
    }
    // Present without a new measurement, because `above` only ever takes counts that rateAt has
    // rated.
    const double rate = rates[above];
    if (aimed(rate)) {
        search.How = Search::End::LANDED;
        // Set again because the closest count kept so far may be another one: a rate inside the
        // band but short of the aim has distance 0 too and may have been met first.
        search.Summons = above;
        search.Rate = rate;
    } else {
        // One summons more jumps from under the band to over it: this layout is too coarse.
        search.How = Search::End::TOO_EASY;
    }
    return search;
}

// `pieces` is passed separately because the tries may have moved it away from design.Pieces. The
// record's Try counts from 0, while the printed line counts from 1.
Json ManifestRecord(const LevelsCommand& command, const LevelDesign& design, int attempt,
                    uint64_t layoutSeed, int pieces, const Search& search,
                    const std::string& text) {
    const WinBand band = BandRates(design.Band);
    Json record = Json::object();
    record["Level"] = design.Level;
    record["Seed"] = command.Seed;
    record["Try"] = attempt;
    // Stored as text because many JSON readers hold numbers as doubles, which are exact only up to
    // 2^53, while this seed has 64 bits.
    record["LayoutSeed"] = std::to_string(layoutSeed);
    record["Band"] = std::string(CurveBandName(design.Band));
    record["BandLow"] = band.Low;
    record["BandHigh"] = band.High;
    record["Width"] = design.Width;
    record["Height"] = design.Height;
    record["Kinds"] = design.Kinds;
    record["Pieces"] = pieces;
    // The cells that are not open: an 8 by 8 board with 60 open cells has 4.
    record["Holes"] = design.Width * design.Height - OpenCells(design);
    record["CreateNumber"] = search.Summons;
    record["Runs"] = command.Runs;
    record["WinRate"] = search.Rate;
    record["Fingerprint"] = Fingerprint(text);
    return record;
}

}  // namespace

// Settles everything that could refuse the request before a level is written, then handles the
// levels one after another. A technical failure ends the run at once, while a level that finds no
// fitting layout is only noted and the next one follows.
int RunGenerate(const LevelsCommand& command, const fs::path& program) {
    const fs::path manifestFile = command.DataDir / GeneratedLevelsManifest;
    Manifest manifest;
    if (std::string why; !ReadManifest(manifestFile, manifest, why)) {
        Complain(manifestFile.string() + ": " + why + "; nothing was generated");
        return ExitLevelFailed;
    }
    bool refused = false;
    // Goes through the whole range before giving up, so that one attempt names each file that
    // stands in the way.
    for (int level = *command.First; level <= *command.Last; ++level) {
        if (const auto why =
                WhyNotReplace(LevelFile(command.DataDir, level), level, manifest, command.Force)) {
            Complain(*why);
            refused = true;
        }
    }
    if (refused) {
        Complain("nothing was generated");
        return ExitLevelFailed;
    }
    const fs::path gridConfigFile = command.DataDir / ConfigController::GridConfigPath;
    const std::unique_ptr<GridConfig> gridConfig = GridConfigJson::LoadFile(gridConfigFile);
    if (gridConfig == nullptr) {
        Complain(gridConfigFile.string() + ": the cell table does not load; nothing was generated");
        return ExitLevelFailed;
    }

    // The candidates are played from a data folder of our own.
    const ScratchFolder scratch;
    std::error_code error;
    if (scratch.Path().empty() || !fs::create_directories(scratch.Path() / "Levels", error) ||
        !fs::copy_file(gridConfigFile, scratch.Path() / ConfigController::GridConfigPath, error)) {
        Complain("could not make a data folder to play the levels from" +
                 (error ? ": " + error.message() : std::string()));
        return ExitLevelFailed;
    }

    const int levels = *command.Last - *command.First + 1;
    // The total is only a first guess: 3 levels with 100 runs each start at 3 * 6 * 100 = 1800
    // runs. It is corrected after each level.
    ProgressDisplay progress(
        stderr, isatty(STDERR_FILENO) != 0 ? ProgressStyle::BAR : ProgressStyle::LEVEL_LINES,
        levels, static_cast<long>(levels) * kStepsGuess * command.Runs);
    WorkerPool pool;
    std::string failure;
    // The workers get the default seed of LevelsCommand, not command.Seed, which only varies the
    // layouts. The measured rate is thus tied to the seeds a check uses when it is given none.
    const std::vector<std::string> arguments = {"worker",
                                                "--data-dir",
                                                scratch.Path().string(),
                                                "--policy",
                                                "aim",
                                                "--seed",
                                                std::to_string(LevelsCommand{}.Seed)};
    // Only one candidate's runs are in the pool at a time, so workers beyond command.Runs would
    // stay idle.
    if (!pool.Start(program, arguments, std::min(command.Jobs, command.Runs), failure)) {
        progress.Finish();
        Complain(failure);
        return ExitLevelFailed;
    }
    RunPlayer player(pool, progress, command.Runs);

    std::vector<std::string> lines;
    std::vector<std::string> unfit;
    for (int level = *command.First; level <= *command.Last; ++level) {
        // Read without a check, so DesignOf must have a design for each level from First to Last.
        const LevelDesign design = *DesignOf(level);
        const WinBand band = BandRates(design.Band);
        const int most = MostPieces(OpenCells(design));
        int pieces = std::min(design.Pieces, most);
        Search closest;
        int closestTry = 0;
        bool landed = false;
        for (int attempt = 0; attempt < kTries && !landed; ++attempt) {
            // Each try has a seed of its own, derived from the command's seed, the level and the
            // try, so the same command proposes its layouts from the same seeds again.
            const uint64_t layoutSeed = SeedsForRun(command.Seed, level, attempt).Game;
            LevelConfig config = ProposeLevel(design, layoutSeed, pieces);
            const int fewest = FewestSummons(config.LevelData, *gridConfig);
            Search search;
            // Such a layout needs more summons than a level may have, so it is given up without
            // playing a single run.
            if (fewest > MostSummons) {
                search.How = Search::End::TOO_HARD;
            } else {
                search = TuneSummons(config, band, fewest, scratch.Path(), player, failure);
            }
            // FAILED means that a file or the workers let the search down, not that the layout was
            // unsuitable, so further tries are not made. Levels finished before this one stay
            // saved and recorded.
            if (search.How == Search::End::FAILED) {
                progress.Finish();
                Complain("level " + std::to_string(level) + ": " + failure);
                return ExitLevelFailed;
            }
            // The first try is taken whatever its distance, so there is something to report even
            // if no candidate was played; later ones must be strictly closer.
            if (search.Distance < closest.Distance || attempt == 0) {
                closest = search;
                closestTry = attempt;
            }
            if (search.How == Search::End::LANDED) {
                // TuneSummons worked on its own copy, so the count it found is put into this level
                // before the text is made and saved.
                config.LevelData.CreateNumber = search.Summons;
                const std::string text = LevelConfigJson::ToText(config);
                std::string whyNot;
                if (!LevelConfigJson::SaveFile(LevelFile(command.DataDir, level), config,
                                               &whyNot)) {
                    progress.Finish();
                    Complain("level " + std::to_string(level) + ": " + whyNot);
                    return ExitLevelFailed;
                }
                // The fingerprint is taken from `text`, so a later run recognises the file only as
                // long as SaveFile writes exactly what ToText returns.
                manifest.Levels[level] =
                    ManifestRecord(command, design, attempt, layoutSeed, pieces, search, text);
                // Written after each level instead of once at the end, so a failure at a later
                // level leaves the finished ones on record and replaceable without --force.
                if (!WriteManifest(manifestFile, manifest)) {
                    progress.Finish();
                    return ExitLevelFailed;
                }
                landed = true;
                const std::string line =
                    "level " + std::to_string(level) + ": " + Percent(search.Rate) + " won (" +
                    std::string(CurveBandName(design.Band)) + " " + Percent(band.Low) + " to " +
                    Percent(band.High) + ") with " + std::to_string(search.Summons) + " summons, " +
                    std::to_string(pieces) + " goal pieces, try " + std::to_string(attempt + 1);
                lines.push_back(line);
                progress.LevelDone(line);
            } else if (search.How == Search::End::TOO_EASY) {
                pieces = std::max(2 * design.Kinds, pieces - std::max(1, pieces * 3 / 10));
            } else {
                pieces = std::min(most, pieces + std::max(1, pieces * 3 / 10));
            }
        }
        if (!landed) {
            const std::string line =
                "level " + std::to_string(level) + ": no layout landed in " +
                std::string(CurveBandName(design.Band)) + " " + Percent(band.Low) + " to " +
                Percent(band.High) + " after " + std::to_string(kTries) + " tries; closest " +
                Percent(closest.Rate) + " with " + std::to_string(closest.Summons) +
                " summons on try " + std::to_string(closestTry + 1) +
                "; the level was left as it was";
            unfit.push_back(line);
            progress.LevelDone(line);
        }
        // The time left, from what the levels so far took.
        const int done = level - *command.First + 1;
        // Runs played so far plus the average per finished level for each one left: 1200 runs
        // after 2 of 5 levels give 1200 + 600 * 3 = 3000. `done` is at least 1, so the division is
        // defined.
        progress.ExpectRuns(player.Played() +
                            player.Played() / done * static_cast<long>(levels - done));
    }
    progress.Finish();
    // The result lines wait until the progress display is finished. Landed levels go to standard
    // output and the others to standard error, and a single level that did not land makes the exit
    // code ExitLevelFailed.
    for (const std::string& line : lines) {
        std::printf("%s\n", line.c_str());
    }
    for (const std::string& line : unfit) {
        Complain(line);
    }
    return unfit.empty() ? ExitOk : ExitLevelFailed;
}
