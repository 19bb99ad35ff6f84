#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "services/analytics/IAnalyticsClient.h"

// The desktop's analytics service: each event appended to a file as one JSON line,
//   {"time":"2024-05-01T12:34:56Z","name":"play_level_3"}
//   {"time":"...","name":"shop","params":{"item":"life"}}
// with the wall-clock time in UTC. The file is opened for each event, so lines already written
// survive a crash. A failed write is reported once, naming the file, and the event is dropped.
class JsonLinesAnalyticsClient final : public IAnalyticsClient {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    explicit JsonLinesAnalyticsClient(std::filesystem::path file);

    // Whether the first world sends its analytics to FILE_NAME in the player's data folder (a
    // process setting, off until the game turns it on; worlds built without it record in memory).
    static void UsePlayerFolder(bool use);
    [[nodiscard]] static bool UsesPlayerFolder();

    void LogEvent(const std::string& eventName,
                  const std::optional<std::pair<std::string, std::string>>& parameter) override;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_File; }

private:
    std::filesystem::path m_File;
    bool m_ReportedFailure = false;
};
