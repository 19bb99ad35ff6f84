#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/analytics/IAnalyticsClient.h"

// Keeps every event in memory, oldest first: the analytics of worlds that must not write files
// (tests, and runs that did not ask for the analytics file).
class RecordingAnalyticsClient final : public IAnalyticsClient {
public:
    struct Event {
        std::string Name;
        std::optional<std::pair<std::string, std::string>> Parameter;
        bool operator==(const Event&) const = default;
    };

    void LogEvent(const std::string& eventName,
                  const std::optional<std::pair<std::string, std::string>>& parameter) override {
        m_Events.push_back({eventName, parameter});
    }

    [[nodiscard]] const std::vector<Event>& Events() const { return m_Events; }

private:
    std::vector<Event> m_Events;
};
