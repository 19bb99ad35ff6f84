#pragma once

#include <string_view>

// Told of each event sent to the analytics service, by name. Called on the main thread.
class IAnalyticsTraceListener {
public:
    virtual ~IAnalyticsTraceListener() = default;
    virtual void OnAnalyticsEvent(std::string_view eventName) = 0;
};

// The listeners of the process (the run's trace). A listener removes itself before it dies.
namespace AnalyticsTrace {
void AddListener(IAnalyticsTraceListener* listener);
void RemoveListener(IAnalyticsTraceListener* listener);
void Report(std::string_view eventName);
}  // namespace AnalyticsTrace
