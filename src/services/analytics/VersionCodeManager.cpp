/*
 * Reads the package's version code by walking a chain of Java objects through an IAndroidBridge,
 * and supplies the desktop bridge that answers the same chain with fixed handles. GetVersionCode
 * uses the bridge chosen through SetBridge, or else the desktop one, and TryGetVersionCode does
 * the walk, in which later steps use the handles and the string that earlier ones returned. A
 * HandleScope holds the handles and logs the step that failed. On the desktop the walk ends in
 * BuildVersionCode, which works the number out from SLIMEWELL_VERSION.
 */
#include "services/analytics/VersionCodeManager.h"

#include <array>
#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/StaticTables.h"

#ifndef SLIMEWELL_VERSION
#define SLIMEWELL_VERSION "0.0.0"
#endif

namespace {

// Returns the pointer by reference, so SetBridge and ResetBridge write the same static that Bridge
// reads. Null stands for the desktop bridge.
IAndroidBridge*& ChosenBridge() {
    static IAndroidBridge* bridge = nullptr;
    return bridge;
}

void ResetBridge() {
    ChosenBridge() = nullptr;
}

// Built on the first call and kept until the process ends; ResetBridge clears the chosen pointer
// and leaves this object alone.
IAndroidBridge& DesktopBridge() {
    static const std::unique_ptr<IAndroidBridge> bridge = MakeDesktopAndroidBridge();
    return *bridge;
}

// Handles taken during one lookup, released in reverse order however the lookup ends.
class HandleScope {
public:
    // The bridge must outlive the scope, whose destructor still calls it.
    explicit HandleScope(IAndroidBridge& bridge) : m_Bridge(bridge) {}
    ~HandleScope() {
        for (auto it = m_Handles.rbegin(); it != m_Handles.rend(); ++it) {
            m_Bridge.Release(*it);
        }
    }
    // A copy would release the same handles a second time.
    HandleScope(const HandleScope&) = delete;
    HandleScope& operator=(const HandleScope&) = delete;

    // Keeps a handle the bridge returned; false (with the error logged) when the step failed.
    bool Keep(const std::optional<JavaHandle>& handle, std::string_view step) {
        if (!handle) {
            Failed(step);
            return false;
        }
        m_Handles.push_back(*handle);
        return true;
    }

    // Called directly for the steps that yield a string or a number, since those have no handle
    // for Keep to take.
    void Failed(std::string_view step) const {
        engine::Log::Error("The version code lookup failed at " + std::string(step) + ": " +
                           m_Bridge.LastError());
    }

private:
    IAndroidBridge& m_Bridge;
    std::vector<JavaHandle> m_Handles;
};

// The desktop's Java side: one class, its activity, a package manager and a package record.
class DesktopAndroidBridge final : public IAndroidBridge {
public:
    std::optional<JavaHandle> FindClass(std::string_view className) override {
        if (className != VersionCodeManager::HOST_PLAYER_CLASS) {
            return Fail("no class " + std::string(className));
        }
        return CLASS;
    }
    std::optional<JavaHandle> GetStaticObjectField(JavaHandle javaClass,
                                                   std::string_view field) override {
        if (javaClass != CLASS || field != "currentActivity") {
            return Fail("no static field " + std::string(field));
        }
        return ACTIVITY;
    }
    // Matches the target and the number of arguments as well as the name; the argument values are
    // not looked at.
    std::optional<JavaHandle> CallObjectMethod(JavaHandle target, std::string_view method,
                                               std::span<const JavaArg> args) override {
        if (target == ACTIVITY && method == "getPackageManager" && args.empty()) {
            return PACKAGE_MANAGER;
        }
        if (target == PACKAGE_MANAGER && method == "getPackageInfo" && args.size() == 2) {
            return PACKAGE_INFO;
        }
        return Fail("no method " + std::string(method));
    }
    std::optional<std::string> CallStringMethod(JavaHandle target,
                                                std::string_view method) override {
        if (target == ACTIVITY && method == "getPackageName") {
            return std::string("org.slimewell.game");
        }
        // Fail returns an empty handle, so the string and integer lookups set the error
        // themselves.
        m_LastError = "no method " + std::string(method);
        return std::nullopt;
    }
    std::optional<int32_t> GetIntField(JavaHandle target, std::string_view field) override {
        if (target == PACKAGE_INFO && field == "versionCode") {
            return VersionCodeManager::BuildVersionCode();
        }
        m_LastError = "no field " + std::string(field);
        return std::nullopt;
    }
    // The handles are plain constants with nothing allocated behind them.
    void Release(JavaHandle /*handle*/) override {}
    [[nodiscard]] std::string LastError() const override { return m_LastError; }

private:
    static constexpr JavaHandle CLASS = 1;
    static constexpr JavaHandle ACTIVITY = 2;
    static constexpr JavaHandle PACKAGE_MANAGER = 3;
    static constexpr JavaHandle PACKAGE_INFO = 4;

    std::optional<JavaHandle> Fail(std::string error) {
        m_LastError = std::move(error);
        return std::nullopt;
    }

    // A later success does not clear it, so it is meaningful just after a failure.
    std::string m_LastError;
};

}  // namespace

std::unique_ptr<IAndroidBridge> MakeDesktopAndroidBridge() {
    return std::make_unique<DesktopAndroidBridge>();
}

void VersionCodeManager::SetBridge(IAndroidBridge* bridge) {
    engine::RegisterStaticReset(&ResetBridge);
    ChosenBridge() = bridge;
}

IAndroidBridge& VersionCodeManager::Bridge() {
    IAndroidBridge* chosen = ChosenBridge();
    return chosen != nullptr ? *chosen : DesktopBridge();
}

int32_t VersionCodeManager::GetVersionCode() {
    return TryGetVersionCode(Bridge()).value_or(0);
}

std::optional<int32_t> VersionCodeManager::TryGetVersionCode(IAndroidBridge& bridge) {
    // Declared before the first step, so whichever return is taken, its destructor releases what
    // was kept until then. A failure at "getPackageInfo" releases the package manager, the
    // activity and the class, in that order.
    HandleScope scope(bridge);
    const std::optional<JavaHandle> hostClass = bridge.FindClass(HOST_PLAYER_CLASS);
    if (!scope.Keep(hostClass, HOST_PLAYER_CLASS)) {
        return std::nullopt;
    }
    const std::optional<JavaHandle> activity =
        bridge.GetStaticObjectField(*hostClass, "currentActivity");
    if (!scope.Keep(activity, "currentActivity")) {
        return std::nullopt;
    }
    const std::optional<JavaHandle> packageManager =
        bridge.CallObjectMethod(*activity, "getPackageManager", {});
    if (!scope.Keep(packageManager, "getPackageManager")) {
        return std::nullopt;
    }
    const std::optional<std::string> packageName =
        bridge.CallStringMethod(*activity, "getPackageName");
    if (!packageName) {
        scope.Failed("getPackageName");
        return std::nullopt;
    }
    // Must live until the call returns: the bridge gets a span over this array, not a copy.
    const std::array<JavaArg, 2> args{JavaArg{*packageName}, JavaArg{int32_t{0}}};
    const std::optional<JavaHandle> packageInfo =
        bridge.CallObjectMethod(*packageManager, "getPackageInfo", args);
    if (!scope.Keep(packageInfo, "getPackageInfo")) {
        return std::nullopt;
    }
    const std::optional<int32_t> versionCode = bridge.GetIntField(*packageInfo, "versionCode");
    if (!versionCode) {
        scope.Failed("versionCode");
        return std::nullopt;
    }
    return versionCode;
}

// For example, "1.4.12" gives 1 * 10000 + 4 * 100 + 12 = 10412. Codes keep the order of versions
// while minor and patch stay below 100: "1.0.100" and "1.1.0" both give 10100.
int32_t VersionCodeManager::BuildVersionCode() {
    // "major.minor.patch"; a missing or unreadable part counts as 0.
    const std::string_view version = SLIMEWELL_VERSION;
    // Zeroed, because from_chars leaves its target untouched when it reads no number.
    std::array<int32_t, 3> parts{};
    std::size_t start = 0;
    for (int32_t& part : parts) {
        // With "2.5" (size 3), start is 4 after the second part, so the loop ends and the patch
        // stays 0.
        if (start > version.size()) {
            break;
        }
        // Without a further dot, find returns npos, the largest value, which min turns into the
        // end of the string.
        const std::size_t end = std::min(version.find('.', start), version.size());
        std::from_chars(version.data() + start, version.data() + end, part);
        start = end + 1;
    }
    return parts[0] * 10000 + parts[1] * 100 + parts[2];
}
