/*
 * Turns the record of one run into a line of JSON and back. Encoding writes each field under a
 * fixed key; decoding looks up the same keys and gives nothing when one is missing or of the wrong
 * type. A key renamed on one side must be renamed on the other, or decoding refuses the lines.
 */
#include "RunWire.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/JsonNesting.h"

namespace {

using Json = nlohmann::ordered_json;

// A goal named A with 3 left becomes the pair ["A",3]; the array keeps the goals in order.
Json GoalsToJson(const std::vector<GoalCount>& goals) {
    Json list = Json::array();
    for (const GoalCount& goal : goals) {
        list.push_back(Json::array({goal.Name, goal.Number}));
    }
    return list;
}

// The fields are read without exceptions: a line that does not fit gives nothing.
bool ReadInt(const Json& object, const char* key, int& out) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) {
        return false;
    }
    out = found->get<int>();
    return true;
}

// Entries are appended, so out must come in empty. A bad entry leaves the earlier ones in out, and
// the caller then drops the whole record.
bool ReadGoals(const Json& object, const char* key, std::vector<GoalCount>& out) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) {
        return false;
    }
    for (const Json& entry : *found) {
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() ||
            !entry[1].is_number_integer()) {
            return false;
        }
        out.push_back({entry[0].get<std::string>(), entry[1].get<int>()});
    }
    return true;
}

}  // namespace

std::string EncodeRunRecord(const RunRecord& record) {
    const BotRunResult& result = record.Result;
    Json line;
    line["level"] = record.Level;
    line["run"] = record.Run;
    line["outcome"] = RunOutcomeName(result.Outcome);
    line["turns"] = result.Turns;
    line["well_taps"] = result.WellTaps;
    line["bins"] = result.Bins;
    line["summons_left"] = result.SummonsLeft;
    line["seconds"] = result.GameSeconds;
    line["goals_at_start"] = GoalsToJson(result.GoalsAtStart);
    line["goals_left"] = GoalsToJson(result.GoalsLeft);
    line["error"] = result.Error;
    // Without an indent dump writes a single line, and line breaks inside strings such as the
    // error are escaped.
    return line.dump();
}

std::optional<RunRecord> DecodeRunRecord(std::string_view line) {
    // The nesting check reads the raw text, so it has to come before the parser.
    if (engine::JsonNesting::Problem(line)) {
        return std::nullopt;
    }
    // Malformed text gives a discarded value instead of throwing; that is not an object, so the
    // next test refuses it too.
    const Json object = Json::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
    if (!object.is_object()) {
        return std::nullopt;
    }
    RunRecord record;
    BotRunResult& result = record.Result;
    const auto outcome = object.find("outcome");
    const auto seconds = object.find("seconds");
    const auto error = object.find("error");
    // The types are tested before the get calls below, which would throw on a mismatch. Seconds
    // may be any JSON number, whole or not.
    if (outcome == object.end() || !outcome->is_string() || seconds == object.end() ||
        !seconds->is_number() || error == object.end() || !error->is_string()) {
        return std::nullopt;
    }
    const std::optional<RunOutcome> parsed = ParseRunOutcome(outcome->get<std::string>());
    // The reads fill the record one by one and stop at the first failure; a partly filled record
    // is not returned.
    if (!parsed || !ReadInt(object, "level", record.Level) || !ReadInt(object, "run", record.Run) ||
        !ReadInt(object, "turns", result.Turns) || !ReadInt(object, "well_taps", result.WellTaps) ||
        !ReadInt(object, "bins", result.Bins) ||
        !ReadInt(object, "summons_left", result.SummonsLeft) ||
        !ReadGoals(object, "goals_at_start", result.GoalsAtStart) ||
        !ReadGoals(object, "goals_left", result.GoalsLeft)) {
        return std::nullopt;
    }
    result.Outcome = *parsed;
    result.GameSeconds = seconds->get<double>();
    result.Error = error->get<std::string>();
    return record;
}
