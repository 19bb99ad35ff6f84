/*
 * Keeps a process-wide list of listeners and passes them each reported event name, in the order
 * they were added. The list holds plain pointers and owns none of them.
 */
#include "services/analytics/AnalyticsTrace.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<IAnalyticsTraceListener*>& Listeners() {
    static std::vector<IAnalyticsTraceListener*> listeners;
    return listeners;
}

}  // namespace

void AnalyticsTrace::AddListener(IAnalyticsTraceListener* listener) {
    auto& listeners = Listeners();
    // Null and repeats are ignored, so a single RemoveListener undoes any number of adds.
    if (listener != nullptr &&
        std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void AnalyticsTrace::RemoveListener(IAnalyticsTraceListener* listener) {
    auto& listeners = Listeners();
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void AnalyticsTrace::Report(std::string_view eventName) {
    // A copy: a listener may add or remove listeners while it is told; one removed meanwhile is
    // not told.
    const std::vector<IAnalyticsTraceListener*> listeners = Listeners();
    // A listener added during this loop is not in the copy and first hears the next event.
    for (IAnalyticsTraceListener* listener : listeners) {
        const auto& live = Listeners();
        if (std::find(live.begin(), live.end(), listener) != live.end()) {
            listener->OnAnalyticsEvent(eventName);
        }
    }
}
