/*
 * Routes analytics events through Send, which traces the name and then passes the event to the
 * client if one is set. The constraint variants first claim their key and drop the event when it
 * is already taken. Client and keys share one static table, reached through Registered() so that
 * its reset is registered before use.
 */
#include "services/analytics/FirebaseManager.h"

#include <algorithm>
#include <utility>

#include "engine/StaticTables.h"
#include "services/analytics/AnalyticsTrace.h"

namespace {

struct Tables {
    std::unique_ptr<IAnalyticsClient> Client;
    std::vector<std::string> Constraints;
};

Tables& State() {
    static Tables tables;
    return tables;
}

void ResetTables() {
    // Goes to State() directly, because Registered() would register this reset again while it is
    // running.
    State().Client.reset();
    State().Constraints.clear();
}

Tables& Registered() {
    engine::RegisterStaticReset(&ResetTables);
    return State();
}

void Send(const std::string& eventName,
          const std::optional<std::pair<std::string, std::string>>& parameter) {
    // The trace gets only the name; the parameter goes to the client alone.
    AnalyticsTrace::Report(eventName);
    if (IAnalyticsClient* client = Registered().Client.get()) {
        client->LogEvent(eventName, parameter);
    }
}

// True the first time `key` is used in this run.
bool ClaimConstraint(const std::string& key) {
    std::vector<std::string>& constraints = Registered().Constraints;
    if (std::find(constraints.begin(), constraints.end(), key) != constraints.end()) {
        return false;
    }
    // The key is taken whether or not a client is set, so an event sent before SetClient is not
    // sent again afterwards.
    constraints.push_back(key);
    return true;
}

}  // namespace

void FirebaseManager::SetClient(std::unique_ptr<IAnalyticsClient> client) {
    Registered().Client = std::move(client);
}

IAnalyticsClient* FirebaseManager::GetClient() {
    return Registered().Client.get();
}

void FirebaseManager::LogEvent(const std::string& eventName) {
    Send(eventName, std::nullopt);
}

void FirebaseManager::LogEvent(const std::string& eventName, const std::string& ParameterName,
                               const std::string& ParameterValue) {
    Send(eventName, std::make_pair(ParameterName, ParameterValue));
}

void FirebaseManager::LogEventConstraint(const std::string& EventName,
                                         const std::string& ConstraintExclusive) {
    if (ClaimConstraint(ConstraintExclusive)) {
        LogEvent(EventName);
    }
}

void FirebaseManager::LogEventConstraint(const std::string& EventName,
                                         const std::string& ParameterName,
                                         const std::string& ParameterValue,
                                         const std::string& ConstraintExclusive) {
    if (ClaimConstraint(ConstraintExclusive)) {
        LogEvent(EventName, ParameterName, ParameterValue);
    }
}

const std::vector<std::string>& FirebaseManager::Constraints() {
    // This is the live table: later claims add to it and the reset empties it, so copy it to keep
    // a snapshot.
    return Registered().Constraints;
}
