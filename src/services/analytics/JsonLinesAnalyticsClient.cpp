/*
 * Appends each event to a file as one JSON object on its own line. The file is opened anew for
 * every event, and since the caller gets no result, a failed write only goes to the log, once per
 * client.
 */
#include "services/analytics/JsonLinesAnalyticsClient.h"

#include <array>
#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/Log.h"

namespace {

bool& PlayerFolderSetting() {
    static bool use = false;
    return use;
}

std::string WallClockUtc() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::array<char, 32> buffer{};
    // Whole seconds only; events within one second are told apart by their order in the file.
    std::strftime(buffer.data(), buffer.size(), "%Y-%m-%dT%H:%M:%SZ", &parts);
    return buffer.data();
}

}  // namespace

JsonLinesAnalyticsClient::JsonLinesAnalyticsClient(std::filesystem::path file)
    : m_File(std::move(file)) {}

void JsonLinesAnalyticsClient::UsePlayerFolder(bool use) {
    PlayerFolderSetting() = use;
}

bool JsonLinesAnalyticsClient::UsesPlayerFolder() {
    return PlayerFolderSetting();
}

void JsonLinesAnalyticsClient::LogEvent(
    const std::string& eventName,
    const std::optional<std::pair<std::string, std::string>>& parameter) {
    // The ordered type keeps insertion order, so a line reads time, name, params.
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = WallClockUtc();
    line["name"] = eventName;
    if (parameter) {
        line["params"] = nlohmann::ordered_json::object({{parameter->first, parameter->second}});
    }
    std::error_code error;
    if (m_File.has_parent_path()) {
        // This overload reports through error instead of throwing; its text is added to the log if
        // the write then fails.
        std::filesystem::create_directories(m_File.parent_path(), error);
    }
    std::ofstream out(m_File, std::ios::app);
    if (out) {
        // Indent -1 keeps the object on one line, and replace substitutes invalid UTF-8 where dump
        // would otherwise throw.
        out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        // Flushed here so that a write error shows in the check below.
        out.flush();
    }
    if (!out) {
        if (!m_ReportedFailure) {
            m_ReportedFailure = true;
            engine::Log::Error("Analytics events cannot be written to " + m_File.string() +
                               (error ? ": " + error.message() : std::string()));
        }
    }
}
