/*
 * Keeps the process-wide list of ad trace listeners and passes each reported step to them in the
 * order they were added.
 */
#include "services/ads/AdTrace.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<IAdTraceListener*>& Listeners() {
    // Built at the first call, so a listener may register while other static objects are still
    // being constructed.
    static std::vector<IAdTraceListener*> listeners;
    return listeners;
}

}  // namespace

void AdTrace::AddListener(IAdTraceListener* listener) {
    auto& listeners = Listeners();
    // Null and repeated listeners are ignored, so one listener hears each step once.
    if (listener != nullptr &&
        std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void AdTrace::RemoveListener(IAdTraceListener* listener) {
    auto& listeners = Listeners();
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void AdTrace::Report(std::string_view kind, std::string_view what) {
    // A copy: a listener may add or remove listeners while it is told; one removed meanwhile is
    // not told.
    const std::vector<IAdTraceListener*> listeners = Listeners();
    for (IAdTraceListener* listener : listeners) {
        // Looked up again for each listener, since the previous one may have changed the list.
        const auto& live = Listeners();
        if (std::find(live.begin(), live.end(), listener) != live.end()) {
            listener->OnAdTrace(kind, what);
        }
    }
}
