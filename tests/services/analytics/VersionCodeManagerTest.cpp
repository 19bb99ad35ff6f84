/*
 * Drives the version code lookup through a fake Java bridge and checks the order of its calls, the
 * release of its handles and the error line for each step that can fail. The lookup goes from a
 * class to its current activity, on to the package manager and package name, and then to the
 * package info that holds the version field. The bridge is a process-wide setting that a new
 * engine::World puts back to the desktop one, so the fake is installed after the world is made.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "foundation/Utils.h"
#include "services/analytics/VersionCodeManager.h"
#include "support/TestWorld.h"

namespace {

// A Java side that hands out numbered handles, notes every call and release, and fails at the
// step it is told to.
class FakeBridge final : public IAndroidBridge {
public:
    // The failing step is given as "FindClass" or as the name of a method or field, spelled as the
    // lookup passes it.
    explicit FakeBridge(std::string failAt = "") : m_FailAt(std::move(failAt)) {}

    std::optional<JavaHandle> FindClass(std::string_view className) override {
        Calls.push_back("FindClass " + std::string(className));
        // Fails under the fixed name of the step and not under the class name, so a test need not
        // spell out the class.
        return Handle("FindClass");
    }
    std::optional<JavaHandle> GetStaticObjectField(JavaHandle javaClass,
                                                   std::string_view field) override {
        Calls.push_back("static " + std::to_string(javaClass) + "." + std::string(field));
        return Handle(field);
    }
    std::optional<JavaHandle> CallObjectMethod(JavaHandle target, std::string_view method,
                                               std::span<const JavaArg> args) override {
        // Each argument is followed by a space, which is why the expected text ends in "0 )".
        std::string call = std::to_string(target) + "." + std::string(method) + "(";
        for (const JavaArg& arg : args) {
            if (const auto* text = std::get_if<std::string>(&arg)) {
                call += "\"" + *text + "\" ";
            } else if (const auto* number = std::get_if<int32_t>(&arg)) {
                call += std::to_string(*number) + " ";
            }
        }
        // The call is noted before its outcome is decided, so a failing step also appears in
        // Calls.
        Calls.push_back(call + ")");
        return Handle(method);
    }
    // Returns text and not a handle, so it uses up no number and leaves nothing to release.
    std::optional<std::string> CallStringMethod(JavaHandle target,
                                                std::string_view method) override {
        Calls.push_back(std::to_string(target) + "." + std::string(method) + "()");
        if (method == m_FailAt) {
            return std::nullopt;
        }
        return std::string("org.example.game");
    }
    std::optional<int32_t> GetIntField(JavaHandle target, std::string_view field) override {
        Calls.push_back("field " + std::to_string(target) + "." + std::string(field));
        if (field == m_FailAt) {
            return std::nullopt;
        }
        return 321;
    }
    void Release(JavaHandle handle) override { Released.push_back(handle); }
    [[nodiscard]] std::string LastError() const override { return "java.lang.Oops"; }

    std::vector<std::string> Calls;
    std::vector<JavaHandle> Released;

private:
    std::optional<JavaHandle> Handle(std::string_view step) {
        if (step == m_FailAt) {
            return std::nullopt;
        }
        // Handles start at 1 and rise by one per successful step; a failing step takes no number.
        return ++m_Next;
    }

    std::string m_FailAt;
    JavaHandle m_Next = 0;
};

TEST(VersionCodeManagerTest, WalksTheBridgeAndReleasesInReverseOrder) {
    engine::World world;
    FakeBridge bridge;
    EXPECT_EQ(VersionCodeManager::TryGetVersionCode(bridge), 321);
    // The numbers trace the handles: 1 is the class, 2 the activity, 3 the package manager and 4
    // the package info.
    const std::vector<std::string> calls = {
        std::string("FindClass ") + VersionCodeManager::HOST_PLAYER_CLASS,
        "static 1.currentActivity",
        "2.getPackageManager()",
        "2.getPackageName()",
        "3.getPackageInfo(\"org.example.game\" 0 )",
        "field 4.versionCode",
    };
    EXPECT_EQ(bridge.Calls, calls);
    EXPECT_EQ(bridge.Released, (std::vector<JavaHandle>{4, 3, 2, 1}));
}

TEST(VersionCodeManagerTest, AFailingStepIsReportedAndWhatWasTakenIsReleased) {
    struct Case {
        const char* Step;
        std::vector<JavaHandle> Released;
    };
    // Failing at getPackageName or at getPackageInfo releases the same three handles: the first
    // would have given a string, and the second fails before handle 4 is handed out.
    const Case cases[] = {
        {"FindClass", {}},
        {"currentActivity", {1}},
        {"getPackageManager", {2, 1}},
        {"getPackageName", {3, 2, 1}},
        {"getPackageInfo", {3, 2, 1}},
        {"versionCode", {4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Step);
        engine::World world;
        engine::LogCapture capture;
        FakeBridge bridge(c.Step);
        VersionCodeManager::SetBridge(&bridge);
        // This entry point turns a failed lookup into 0, where TryGetVersionCode takes the bridge
        // directly and is not tied to the installed one.
        EXPECT_EQ(VersionCodeManager::GetVersionCode(), 0);
        EXPECT_EQ(bridge.Released, c.Released);
        // For the first step the error line names the class that was looked for; for the others it
        // names the method or field.
        const std::string named =
            std::string(c.Step) == "FindClass" ? VersionCodeManager::HOST_PLAYER_CLASS : c.Step;
        EXPECT_EQ(capture.Count(engine::LogLevel::ERROR,
                                "The version code lookup failed at " + named + ": java.lang.Oops"),
                  1);
    }
}

TEST(VersionCodeManagerTest, TheDesktopAnswersTheBuildsVersionCode) {
    TestWorld world;
    EXPECT_EQ(VersionCodeManager::GetVersionCode(), VersionCodeManager::BuildVersionCode());
    EXPECT_EQ(Utils::GetVersionCode(), VersionCodeManager::BuildVersionCode());
    // Zero is the answer of a failed lookup, so a build's own code has to be above it to be told
    // apart.
    EXPECT_GT(VersionCodeManager::BuildVersionCode(), 0);
}

TEST(VersionCodeManagerTest, ANewWorldGoesBackToTheDesktopBridge) {
    // Declared outside the block so that it outlives the world it is installed in. Its address
    // then stays taken, and the comparison at the end cannot match another bridge by chance.
    FakeBridge bridge;
    {
        engine::World world;
        VersionCodeManager::SetBridge(&bridge);
        EXPECT_EQ(&VersionCodeManager::Bridge(), &bridge);
    }
    engine::World next;
    EXPECT_NE(&VersionCodeManager::Bridge(), &bridge);
}

}  // namespace
