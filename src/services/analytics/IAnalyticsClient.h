#pragma once

#include <optional>
#include <string>
#include <utility>

// The client library of the analytics service. Sending is fire-and-forget: nothing reports back.
class IAnalyticsClient {
public:
    virtual ~IAnalyticsClient() = default;
    // One event, with no parameter or with one string parameter (name, value).
    virtual void LogEvent(const std::string& eventName,
                          const std::optional<std::pair<std::string, std::string>>& parameter) = 0;
};
