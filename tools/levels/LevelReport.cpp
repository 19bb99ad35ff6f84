/*
 * Condenses the runs of each level into counts, a win rate, a median and a label, and carries
 * those summaries as text in two forms. Summarize makes a LevelSummary from run results; a
 * CheckReport of them goes out through ReportJsonLines, comes back through ReadReportJsonLines,
 * and ReportMarkdown turns it into tables and lists for people. Writer and reader share their
 * field names and the way none is written, so a change to one needs the same change in the other.
 * While a line is read, a LineReader keeps the first problem met, and its caller must look at that
 * before using the values.
 */
#include "LevelReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/JsonNesting.h"

namespace {

using Json = nlohmann::ordered_json;

// "64 %", "100 %", "7.5 %": whole percents unless the rate falls between them.
std::string PercentText(double rate) {
    // A rate less than 0.05 percentage points from a whole percent loses its decimal, which also
    // hides floating-point dust. So 0.64 gives "64 %", 0.075 gives "7.5 %", 1 win in 3 gives "33.3
    // %", and 0.9996 gives "100 %".
    const double percent = rate * 100.0;
    char text[32];
    if (std::fabs(percent - std::round(percent)) < 0.05) {
        std::snprintf(text, sizeof text, "%.0f %%", percent);
    } else {
        std::snprintf(text, sizeof text, "%.1f %%", percent);
    }
    return text;
}

// Medians of whole numbers are whole or end in .5, so one decimal shows them exactly: 7 gives "7"
// and 6.5 gives "6.5".
std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f" : "%.1f", value);
    return text;
}

// Markdown cells are split at "|".
std::string CellText(std::string text) {
    std::string out;
    for (const char c : text) {
        if (c == '|') {
            out += "\\|";
        } else if (c == '\n' || c == '\r') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// "easy from 90 %, steady from 75 %, ..., super hard below".
std::string BandsText() {
    std::string text;
    for (const CurveBand band : AllCurveBands) {
        const WinBand rates = BandRates(band);
        // The separator goes before each band but the first, so nothing has to be trimmed at the
        // end.
        text += (text.empty() ? "" : ", ") + std::string(CurveBandName(band));
        // The super hard band closes the list without a number: it takes whatever falls under the
        // bands named with a lower rate.
        text += band == CurveBand::SUPER_HARD ? " below" : " from " + PercentText(rates.Low);
    }
    return text;
}

// The band the curve asks of the level, with a mark when the label misses it; "-" for a level
// off the curve or without a label.
std::string CurveText(const LevelSummary& level) {
    const std::optional<LevelDesign> design = DesignOf(level.Facts.Level);
    if (!design) {
        return "-";
    }
    const WinBand band = BandRates(design->Band);
    std::string text(CurveBandName(design->Band));
    // The mark needs a label; without one the band's name stands alone.
    if (level.Label && !band.Holds(level.WinRate)) {
        // High itself lies on the easy side: a rate equal to it that the band does not hold is
        // marked too easy. Every other miss is taken as too hard.
        text += level.WinRate >= band.High ? " (too easy)" : " (too hard)";
    }
    return text;
}

// Reads one field of a report line, naming the field when it is missing or of another kind.
class LineReader {
public:
    // The reader keeps a reference, so the parsed line must outlive it.
    explicit LineReader(const Json& line) : m_Line(line) {}

    // Empty as long as no read has failed.
    [[nodiscard]] const std::string& Problem() const { return m_Problem; }

    // On failure this notes the problem and returns 0, as the other readers return their own empty
    // value. A caller can thus read a whole line straight through and check Problem once. A number
    // written with a fraction, even 3.0, is refused.
    int Whole(const char* field) {
        const Json* value = Find(field);
        if (value == nullptr || !value->is_number_integer()) {
            Fail(field, "a whole number");
            return 0;
        }
        return value->get<int>();
    }
    uint64_t Seed(const char* field) {
        const Json* value = Find(field);
        // The parser stores whole numbers without a minus sign as unsigned, so this test refuses
        // -1 and still lets through seeds too large for a signed 64-bit number.
        if (value == nullptr || !value->is_number_unsigned()) {
            Fail(field, "a whole number from 0");
            return 0;
        }
        return value->get<uint64_t>();
    }
    double Rate(const char* field) {
        const Json* value = Find(field);
        // The kind is tested first because get<double> throws on a value that is not a number.
        // Both ends, 0 and 1, are allowed.
        if (value == nullptr || !value->is_number() || !(value->get<double>() >= 0.0) ||
            value->get<double>() > 1.0) {
            Fail(field, "a number from 0 to 1");
            return 0.0;
        }
        return value->get<double>();
    }
    std::string Text(const char* field) {
        const Json* value = Find(field);
        if (value == nullptr || !value->is_string()) {
            Fail(field, "a text");
            return {};
        }
        return value->get<std::string>();
    }
    // Null stands for none.
    std::optional<double> MaybeNumber(const char* field) {
        const Json* value = Find(field);
        // Null and a missing field differ here: null is a proper answer meaning none, while a
        // missing field falls through to the failure below.
        if (value != nullptr && value->is_null()) {
            return std::nullopt;
        }
        if (value == nullptr || !value->is_number()) {
            Fail(field, "a number or null");
            return std::nullopt;
        }
        return value->get<double>();
    }
    std::optional<std::string> MaybeText(const char* field) {
        const Json* value = Find(field);
        if (value != nullptr && value->is_null()) {
            return std::nullopt;
        }
        if (value == nullptr || !value->is_string()) {
            Fail(field, "a text or null");
            return std::nullopt;
        }
        return value->get<std::string>();
    }
    std::vector<GoalCount> Goals(const char* field) {
        std::vector<GoalCount> goals;
        const Json* value = Find(field);
        if (value == nullptr || !value->is_object()) {
            Fail(field, "an object of goal counts");
            return goals;
        }
        // An ordered_json object keeps the order of its keys in the text, so the goals come back
        // in the order they were written.
        for (const auto& [name, number] : value->items()) {
            if (!number.is_number_integer()) {
                Fail(field, "an object of goal counts");
                // One bad count drops the goals already gathered, so no partial list is returned.
                return {};
            }
            goals.push_back({name, number.get<int>()});
        }
        return goals;
    }
    // Absent stands for none.
    std::vector<std::string> Texts(const char* field) {
        std::vector<std::string> texts;
        const Json* value = Find(field);
        // ReportJsonLines leaves the list out when it is empty, so a missing field is no problem
        // here, unlike in the other readers.
        if (value == nullptr) {
            return texts;
        }
        if (!value->is_array()) {
            Fail(field, "a list of texts");
            return texts;
        }
        for (const Json& item : *value) {
            if (!item.is_string()) {
                Fail(field, "a list of texts");
                return {};
            }
            texts.push_back(item.get<std::string>());
        }
        return texts;
    }
    void Fail(const char* field, const char* wanted) {
        // The first problem stays. Later ones are often mere results of it, such as a sum that no
        // longer fits because a count was read as 0.
        if (m_Problem.empty()) {
            m_Problem = std::string("\"") + field + "\" is not " + wanted;
        }
    }

private:
    // The pointer leads into m_Line. nullptr means that the field is missing; a field holding null
    // gives a pointer to that null value.
    [[nodiscard]] const Json* Find(const char* field) const {
        const auto found = m_Line.find(field);
        return found == m_Line.end() ? nullptr : &*found;
    }

    const Json& m_Line;
    std::string m_Problem;
};

// One checked level's line; the problem goes to the reader.
LevelSummary ReadLevelLine(LineReader& reader) {
    // Reads on after a failure, leaving empty values in the fields that failed, so the summary
    // counts for nothing until the caller has found reader.Problem() empty. The order of the reads
    // decides which problem of a line is told.
    LevelSummary level;
    level.Facts.Level = reader.Whole("level");
    level.Facts.File = reader.Text("file");
    level.Facts.Width = reader.Whole("width");
    level.Facts.Height = reader.Whole("height");
    level.Facts.Summons = reader.Whole("summons");
    level.Goals = reader.Goals("goals");
    level.Runs = reader.Whole("runs");
    level.Won = reader.Whole("won");
    level.Lost = reader.Whole("lost");
    level.Capped = reader.Whole("capped");
    level.Stuck = reader.Whole("stuck");
    level.WinRate = reader.Rate("win_rate");
    level.MedianSummonsLeft = reader.MaybeNumber("median_summons_left");
    // MaybeNumber gives a double, so the turns are cast back to the int that Summarize made.
    if (const std::optional<double> turns = reader.MaybeNumber("best_turns")) {
        level.BestTurns = static_cast<int>(*turns);
    }
    if (const std::optional<std::string> label = reader.MaybeText("label")) {
        level.Label = ParseCurveBand(*label);
        // A text that names no band must fail here: left alone it would look the same as a level
        // without a label.
        if (!level.Label) {
            reader.Fail("label", "easy, steady, tough, hard, super hard or null");
        }
    }
    level.RunErrors = reader.Texts("run_errors");
    // Each run ends in one of the four outcomes, so 100 runs may be 64 won, 30 lost, 5 capped and
    // 1 stuck. Negative counts are tested on their own, since they could cancel out in the sum.
    if (level.Runs < 0 || level.Won < 0 || level.Lost < 0 || level.Capped < 0 || level.Stuck < 0 ||
        level.Won + level.Lost + level.Capped + level.Stuck != level.Runs) {
        reader.Fail("runs", "the sum of won, lost, capped and stuck");
    }
    return level;
}

}  // namespace

LevelSummary Summarize(const LevelFacts& facts, BotPolicy policy,
                       const std::vector<BotRunResult>& runs) {
    LevelSummary summary;
    summary.Facts = facts;
    summary.Runs = static_cast<int>(runs.size());
    // Both lists get one entry for each won run, so they have the same length and one test for
    // empty below serves both.
    std::vector<int> summonsLeft;
    std::vector<int> turns;
    for (const BotRunResult& run : runs) {
        // A run adds to one count, which keeps the sum that ReadLevelLine checks when the report
        // is read back.
        switch (run.Outcome) {
            case RunOutcome::WON:
                ++summary.Won;
                summonsLeft.push_back(run.SummonsLeft);
                turns.push_back(run.Turns);
                break;
            case RunOutcome::LOST:
                ++summary.Lost;
                break;
            case RunOutcome::CAPPED:
                ++summary.Capped;
                break;
            case RunOutcome::STUCK:
                ++summary.Stuck;
                break;
        }
        // Many runs can fail for the same reason; the search keeps each text once, in the order it
        // first came up.
        if (!run.Error.empty() && std::find(summary.RunErrors.begin(), summary.RunErrors.end(),
                                            run.Error) == summary.RunErrors.end()) {
            summary.RunErrors.push_back(run.Error);
        }
        // The first run that has goals gives them to the level; later runs are not compared with
        // it.
        if (summary.Goals.empty() && !run.GoalsAtStart.empty()) {
            summary.Goals = run.GoalsAtStart;
        }
    }
    // The rate is taken over all runs, so capped and stuck ones weigh against it like lost ones:
    // 60 wins in 100 runs give 0.6 even when 5 of the rest were stuck. Without runs it is 0.0
    // instead of a division by zero.
    summary.WinRate = runs.empty() ? 0.0 : static_cast<double>(summary.Won) / summary.Runs;
    if (!summonsLeft.empty()) {
        std::sort(summonsLeft.begin(), summonsLeft.end());
        // An odd count has one middle value: 2, 5, 9 gives index 1, so 5. An even count takes the
        // mean of the two around the middle: 2, 5, 6, 9 gives (5 + 6) / 2.0 = 5.5, where dividing
        // by 2.0 keeps the half.
        const std::size_t middle = summonsLeft.size() / 2;
        summary.MedianSummonsLeft = summonsLeft.size() % 2 == 1
                                        ? summonsLeft[middle]
                                        : (summonsLeft[middle - 1] + summonsLeft[middle]) / 2.0;
        std::sort(turns.begin(), turns.end());
        // Rounds the share of wins up to a whole count: 64 wins give 3.2, so 4, and 40 wins give
        // 2. The tiny amount taken off keeps a product that rounding has lifted just above a whole
        // number from going up by one more.
        const auto quickest = static_cast<std::size_t>(
            std::ceil(BestWinsShare * static_cast<double>(turns.size()) - 1e-9));
        // The turns are sorted, so the last of the quickest wins holds the most turns among them:
        // with a count of 4 that is index 3. The floor of 1 keeps the index from wrapping below
        // zero.
        summary.BestTurns = turns[std::max<std::size_t>(quickest, 1) - 1];
    }
    // Without runs the rate of 0.0 is a mere default and must not be read as a very hard level, so
    // no label is given.
    if (policy == BotPolicy::AIM && !runs.empty()) {
        summary.Label = BandOf(summary.WinRate);
    }
    return summary;
}

std::vector<int> LevelsOffTheCurve(const CheckReport& report) {
    std::vector<int> levels;
    for (const LevelSummary& level : report.Levels) {
        const std::optional<LevelDesign> design = DesignOf(level.Facts.Level);
        // A level needs both a design on the curve and a label to be judged, so a check with the
        // random policy yields an empty list.
        if (design && level.Label && !BandRates(design->Band).Holds(level.WinRate)) {
            levels.push_back(level.Facts.Level);
        }
    }
    return levels;
}

std::string GoalsText(const std::vector<GoalCount>& goals) {
    if (goals.empty()) {
        return "none";
    }
    std::string text;
    for (const GoalCount& goal : goals) {
        text += (text.empty() ? "" : ", ") + goal.Name + " " + std::to_string(goal.Number);
    }
    return text;
}

std::string ReportJsonLines(const CheckReport& report) {
    std::string text;
    for (const LevelSummary& level : report.Levels) {
        // Keys are written in the order they are set here, which keeps the lines of two reports
        // easy to compare.
        Json line;
        line["level"] = level.Facts.Level;
        line["file"] = level.Facts.File;
        line["width"] = level.Facts.Width;
        line["height"] = level.Facts.Height;
        line["summons"] = level.Facts.Summons;
        // Starting from an object makes a level without goals write {}; a plain Json value would
        // write null, which LineReader::Goals refuses.
        Json goals = Json::object();
        for (const GoalCount& goal : level.Goals) {
            goals[goal.Name] = goal.Number;
        }
        line["goals"] = goals;
        // Policy and seed are repeated on every level's line because the format has no heading
        // line; the reader uses them to tell whether all lines belong to one check.
        line["policy"] = BotPolicyName(report.Policy);
        line["seed"] = report.Seed;
        line["runs"] = level.Runs;
        line["won"] = level.Won;
        line["lost"] = level.Lost;
        line["capped"] = level.Capped;
        line["stuck"] = level.Stuck;
        line["win_rate"] = level.WinRate;
        // None is written as null and not left out, because the reader takes a missing field for a
        // problem. Both sides are wrapped in Json to give the choice one type.
        line["median_summons_left"] =
            level.MedianSummonsLeft ? Json(*level.MedianSummonsLeft) : Json(nullptr);
        line["best_turns"] = level.BestTurns ? Json(*level.BestTurns) : Json(nullptr);
        line["label"] = level.Label ? Json(CurveBandName(*level.Label)) : Json(nullptr);
        if (!level.RunErrors.empty()) {
            line["run_errors"] = level.RunErrors;
        }
        // dump without an indent puts the object on one line and escapes line breaks inside texts,
        // so one "\n" ends each record.
        text += line.dump() + "\n";
    }
    for (const LevelProblem& problem : report.Problems) {
        // These lines carry no "level" field, and its absence is how the reader tells them from a
        // checked level.
        Json line;
        line["file"] = problem.File;
        line["error"] = problem.What;
        text += line.dump() + "\n";
    }
    return text;
}

std::optional<CheckReport> ReadReportJsonLines(std::string_view text, std::string& error) {
    // With no level line in the text, the report keeps the defaults of CheckReport: the aim
    // policy, 0 runs a level and seed 0.
    CheckReport report;
    bool firstLevel = true;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its line break; it then runs to the end of the text, and the next
        // start lies past the end and stops the loop.
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank lines are counted before they are passed over, so the number in a message matches
        // the line in the file.
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        // The depth is checked on the raw text, before the parser gets to work on the nesting.
        if (const std::optional<std::string> tooDeep = engine::JsonNesting::Problem(line)) {
            error = where + *tooDeep;
            return std::nullopt;
        }
        // With exceptions turned off, text that is not JSON comes back as a discarded value, which
        // the next test catches.
        const Json parsed = Json::parse(line, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            error = where + "not a JSON object";
            return std::nullopt;
        }
        LineReader reader(parsed);
        if (!parsed.contains("level")) {
            LevelProblem problem{reader.Text("file"), reader.Text("error")};
            if (!reader.Problem().empty()) {
                error = where + reader.Problem();
                return std::nullopt;
            }
            report.Problems.push_back(std::move(problem));
            continue;
        }
        LevelSummary level = ReadLevelLine(reader);
        const std::string policyName = reader.Text("policy");
        const std::optional<BotPolicy> policy = ParseBotPolicy(policyName);
        // An unknown policy name is told only when the fields before it were fine. Either way a
        // missing policy leaves a problem behind, so the early return below guards the uses of
        // *policy.
        if (reader.Problem().empty() && !policy) {
            reader.Fail("policy", "random or aim");
        }
        const uint64_t seed = reader.Seed("seed");
        if (!reader.Problem().empty()) {
            error = where + reader.Problem();
            return std::nullopt;
        }
        // The first level line sets policy, seed and runs for the report, and each later one must
        // agree. The heading of ReportMarkdown gives one value of each for the whole table, so
        // mixed checks are refused.
        if (firstLevel) {
            report.Policy = *policy;
            report.Seed = seed;
            report.RunsPerLevel = level.Runs;
            firstLevel = false;
        } else if (*policy != report.Policy || seed != report.Seed ||
                   level.Runs != report.RunsPerLevel) {
            error = where +
                    "another check's level: its policy, seed or runs differ from the first level's";
            return std::nullopt;
        }
        report.Levels.push_back(std::move(level));
    }
    return report;
}

std::string ReportMarkdown(const CheckReport& report) {
    std::string text = "# Level check\n\n";
    text += std::to_string(report.RunsPerLevel) + " runs a level, " +
            std::string(BotPolicyName(report.Policy)) + " policy, seed " +
            std::to_string(report.Seed) +
            ". Labels come from the aiming bot's win rate, in the bands of the difficulty "
            "curve: " +
            BandsText() +
            ". The curve column is the band the curve asks of the level, marked when the label "
            "misses it.\n\n";
    text += "| level | size | summons | goals | win rate | median summons left | turns (best " +
            PercentText(BestWinsShare) + ") | label | curve |\n";
    text += "|---:|---|---:|---|---:|---:|---:|---|---|\n";
    for (const LevelSummary& level : report.Levels) {
        // The cells must keep the order and number of the heading's columns. Goal names pass
        // through CellText because a "|" in one would split the row; a dash stands for a value the
        // level does not have.
        text += "| " + std::to_string(level.Facts.Level) + " | " +
                std::to_string(level.Facts.Width) + " x " + std::to_string(level.Facts.Height) +
                " | " + std::to_string(level.Facts.Summons) + " | " +
                CellText(GoalsText(level.Goals)) + " | " + PercentText(level.WinRate) + " | " +
                (level.MedianSummonsLeft ? NumberText(*level.MedianSummonsLeft) : "-") + " | " +
                (level.BestTurns ? std::to_string(*level.BestTurns) : "-") + " | " +
                (level.Label ? std::string(CurveBandName(*level.Label)) : "-") + " | " +
                CurveText(level) + " |\n";
    }
    const std::vector<int> missed = LevelsOffTheCurve(report);
    if (!missed.empty()) {
        // The total counts every level in the report, also those off the curve that could not miss
        // a band.
        text += "\n" + std::to_string(missed.size()) + " of " +
                std::to_string(report.Levels.size()) + " levels land outside their band:";
        for (const int level : missed) {
            text += " " + std::to_string(level);
        }
        text += ".\n";
    }
    bool anyStuck = false;
    // A first pass finds out whether any level has stuck runs, so the heading does not appear over
    // an empty list.
    for (const LevelSummary& level : report.Levels) {
        anyStuck |= level.Stuck > 0;
    }
    if (anyStuck) {
        text += "\nRuns the bot could not play to the end:\n\n";
        for (const LevelSummary& level : report.Levels) {
            // The list goes by stuck runs, so the errors of a level without any are not shown
            // here, though ReportJsonLines writes them.
            if (level.Stuck > 0) {
                text += "- level " + std::to_string(level.Facts.Level) + ": " +
                        std::to_string(level.Stuck) + " of " + std::to_string(level.Runs);
                for (const std::string& error : level.RunErrors) {
                    text += "; " + CellText(error);
                }
                text += "\n";
            }
        }
    }
    if (!report.Problems.empty()) {
        text += "\nLevels that could not be checked:\n\n";
        for (const LevelProblem& problem : report.Problems) {
            // CellText also keeps each item on one line when a message holds line breaks.
            text += "- " + CellText(problem.File) + ": " + CellText(problem.What) + "\n";
        }
    }
    return text;
}
