#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "LevelBot.h"

// One run as a worker hands it back to the check: which run it was and how it went, as one line
// of JSON (no line break inside).
struct RunRecord {
    // The level number the run's seeds come from, and the run's index within its level.
    int Level = 0;
    int Run = 0;
    BotRunResult Result;

    friend bool operator==(const RunRecord&, const RunRecord&) = default;
};

[[nodiscard]] std::string EncodeRunRecord(const RunRecord& record);
// Empty when the line is not a record written by EncodeRunRecord.
[[nodiscard]] std::optional<RunRecord> DecodeRunRecord(std::string_view line);
