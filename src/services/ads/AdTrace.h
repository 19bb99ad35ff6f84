#pragma once

#include <string_view>

// Told of each step of the ad cycles. `kind` is "interstitial", "rewarded", "banner" or
// "appopen"; `what` is "load" (an ad arrived), "fail" (a load or an opening failed), "show" (the
// game asked the service to show it), "reward" (the player earned the reward) or "close".
// Called on the main thread.
class IAdTraceListener {
public:
    virtual ~IAdTraceListener() = default;
    virtual void OnAdTrace(std::string_view kind, std::string_view what) = 0;
};

// The listeners of the process (the run's trace). A listener removes itself before it dies.
namespace AdTrace {
void AddListener(IAdTraceListener* listener);
void RemoveListener(IAdTraceListener* listener);
void Report(std::string_view kind, std::string_view what);
}  // namespace AdTrace
