#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "services/analytics/IAndroidBridge.h"

// The version code of the installed package, read from the Android system through the bridge:
// the current activity (static field "currentActivity" of HOST_PLAYER_CLASS), its package manager
// and package name, the package record ("getPackageInfo" with flags 0) and its "versionCode".
// The class, the activity, the package manager and the package record are released in reverse
// order when the lookup ends, also when a step fails.
class VersionCodeManager {
public:
    static constexpr const char* HOST_PLAYER_CLASS = "org.slimewell.game.SlimewellActivity";

    // The bridge used by GetVersionCode (not owned; must outlive its use). Null, or destroying
    // the world, restores the desktop bridge.
    static void SetBridge(IAndroidBridge* bridge);
    [[nodiscard]] static IAndroidBridge& Bridge();

    // The version code; 0 when a step fails, with an error naming the step.
    [[nodiscard]] static int32_t GetVersionCode();
    // The version code, or empty when a step fails (the error names the step).
    [[nodiscard]] static std::optional<int32_t> TryGetVersionCode(IAndroidBridge& bridge);

    // The version code of this build as the desktop bridge answers it: major * 10000 +
    // minor * 100 + patch of the build's version.
    [[nodiscard]] static int32_t BuildVersionCode();
};

// The desktop's stand-in for the Java side: it knows just the objects the version lookup walks
// and answers BuildVersionCode().
std::unique_ptr<IAndroidBridge> MakeDesktopAndroidBridge();
