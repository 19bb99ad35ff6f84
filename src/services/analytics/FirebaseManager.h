#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/analytics/IAnalyticsClient.h"

// Sends the game's named events to the analytics service. Static: the client and the keys of the
// once-per-run events are process-wide tables that empty with the world. Without a client events
// are only traced.
class FirebaseManager {
public:
    // Prefix of the level-start event: "play_level_" followed by the level number.
    static inline const std::string m_play_level = "play_level_";

    static void SetClient(std::unique_ptr<IAnalyticsClient> client);
    [[nodiscard]] static IAnalyticsClient* GetClient();

    static void LogEvent(const std::string& eventName);
    static void LogEvent(const std::string& eventName, const std::string& ParameterName,
                         const std::string& ParameterValue);
    // Sends the event only the first time `ConstraintExclusive` is used in this run; several
    // events may share one key.
    static void LogEventConstraint(const std::string& EventName,
                                   const std::string& ConstraintExclusive);
    static void LogEventConstraint(const std::string& EventName, const std::string& ParameterName,
                                   const std::string& ParameterValue,
                                   const std::string& ConstraintExclusive);

    // Keys of the once-per-run events sent so far, oldest first.
    [[nodiscard]] static const std::vector<std::string>& Constraints();
};
