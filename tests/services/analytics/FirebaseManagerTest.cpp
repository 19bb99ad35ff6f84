/*
 * Follows analytics events from the manager's static calls to the client that receives them, and
 * checks the file written by the JSON lines client. The manager's client and its once-per-run keys
 * are static state that a new engine::World clears, so a world is made first and a client
 * installed afterwards. A recording client keeps events in memory for comparison, while the file
 * client writes under a temporary folder and its lines are parsed back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/JsonLinesAnalyticsClient.h"
#include "services/analytics/RecordingAnalyticsClient.h"
#include "support/TestWorld.h"

namespace {

using Event = RecordingAnalyticsClient::Event;

class FirebaseManagerTest : public ::testing::Test {
protected:
    // The world member is built before this body runs, so its reset cannot wipe out the client
    // installed here.
    FirebaseManagerTest() {
        auto client = std::make_unique<RecordingAnalyticsClient>();
        // The plain pointer is taken before ownership moves to the manager. It can be used only as
        // long as that client stays installed.
        recorder = client.get();
        FirebaseManager::SetClient(std::move(client));
    }

    engine::World world;
    RecordingAnalyticsClient* recorder = nullptr;
};

TEST_F(FirebaseManagerTest, EventsGoOutWithTheirOneParameter) {
    // The constant is a prefix that takes the level number: 12 gives "play_level_12".
    FirebaseManager::LogEvent(FirebaseManager::m_play_level + std::to_string(12));
    FirebaseManager::LogEvent("shop", "item", "life");
    const std::vector<Event> expected = {
        {"play_level_12", std::nullopt},
        {"shop", std::make_pair(std::string("item"), std::string("life"))},
    };
    EXPECT_EQ(recorder->Events(), expected);
}

// The key alone decides whether an event goes out. In the last case "b" is dropped because "a" has
// already used the key "k".
TEST_F(FirebaseManagerTest, OncePerRunEventsAreKeyedApartFromTheirNames) {
    struct Call {
        const char* Name;
        const char* Key;
    };
    struct Case {
        const char* Title;
        std::vector<Call> Calls;
        std::vector<std::string> Sent;
    };
    const std::vector<Case> cases = {
        {"same key twice", {{"first_win", "win"}, {"first_win", "win"}}, {"first_win"}},
        {"another key sends again", {{"a", "k1"}, {"a", "k2"}}, {"a", "a"}},
        {"events sharing a key", {{"a", "k"}, {"b", "k"}}, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        // A new world empties the keys left by the previous case. It also drops the client, so the
        // new one has to be set after this line.
        engine::World caseWorld;
        auto client = std::make_unique<RecordingAnalyticsClient>();
        RecordingAnalyticsClient* caseRecorder = client.get();
        FirebaseManager::SetClient(std::move(client));
        for (const Call& call : c.Calls) {
            FirebaseManager::LogEventConstraint(call.Name, call.Key);
        }
        std::vector<std::string> sent;
        for (const Event& event : caseRecorder->Events()) {
            sent.push_back(event.Name);
        }
        EXPECT_EQ(sent, c.Sent);
    }
}

// The second call differs in its value but shares the key "tutorial_done", so only the parameter
// "1" arrives.
TEST_F(FirebaseManagerTest, OncePerRunFormWithAParameterSendsIt) {
    FirebaseManager::LogEventConstraint("tutorial", "step", "1", "tutorial_done");
    FirebaseManager::LogEventConstraint("tutorial", "step", "2", "tutorial_done");
    const std::vector<Event> expected = {
        {"tutorial", std::make_pair(std::string("step"), std::string("1"))}};
    EXPECT_EQ(recorder->Events(), expected);
}

TEST_F(FirebaseManagerTest, ANewRunStartsWithNoKeysAndNoClient) {
    FirebaseManager::LogEventConstraint("a", "k");
    // Makes sure a key is really held; otherwise finding none in the next world would prove
    // nothing.
    ASSERT_EQ(FirebaseManager::Constraints(), std::vector<std::string>{"k"});
    {
        engine::World next;
        EXPECT_TRUE(FirebaseManager::Constraints().empty());
        EXPECT_EQ(FirebaseManager::GetClient(), nullptr);
        // There is no client to receive this, and the call only has to return without failing.
        FirebaseManager::LogEvent("nobody hears this");
    }
}

TEST(FirstWorldAnalyticsTest, TestWorldsRecordInMemory) {
    TestWorld world;
    // The cast gives null for a missing client as well as for one of another type, so both would
    // fail here.
    EXPECT_NE(dynamic_cast<RecordingAnalyticsClient*>(FirebaseManager::GetClient()), nullptr);
}

class JsonLinesAnalyticsClientTest : public ::testing::Test {
protected:
    // The folder carries the name of the running test, so tests of this fixture do not share
    // files. It is cleared beforehand as well, because an aborted run may have left some behind.
    JsonLinesAnalyticsClientTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("slimewell-analytics-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        std::filesystem::remove_all(folder);
    }
    ~JsonLinesAnalyticsClientTest() override { std::filesystem::remove_all(folder); }

    // Each line must be a complete JSON document by itself, since parse throws on a broken one. A
    // file that cannot be opened gives an empty list.
    [[nodiscard]] std::vector<nlohmann::json> Lines(const std::filesystem::path& file) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

    std::filesystem::path folder;
};

TEST_F(JsonLinesAnalyticsClientTest, AppendsOneLinePerEventWithTimeAndName) {
    // The "player" folder does not exist yet, so the client has to create it.
    const std::filesystem::path file = folder / "player" / JsonLinesAnalyticsClient::FILE_NAME;
    {
        // This client is gone before the second one opens the same file, so two lines at the end
        // show that existing content is kept and added to.
        JsonLinesAnalyticsClient client(file);
        client.LogEvent("play_level_3", std::nullopt);
    }
    JsonLinesAnalyticsClient again(file);
    again.LogEvent("shop", std::make_pair(std::string("item"), std::string("life")));

    const std::vector<nlohmann::json> lines = Lines(file);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0]["name"], "play_level_3");
    EXPECT_FALSE(lines[0].contains("params"));
    EXPECT_EQ(lines[1]["name"], "shop");
    EXPECT_EQ(lines[1]["params"], nlohmann::json({{"item", "life"}}));
    // Ten characters of date, a T, eight of time and a Z make 20. The time itself changes from run
    // to run, so only the length and the ending are checked.
    for (const nlohmann::json& line : lines) {
        const std::string time = line["time"];
        // 2024-05-01T12:34:56Z
        EXPECT_EQ(time.size(), 20U) << time;
        EXPECT_EQ(time.back(), 'Z') << time;
    }
}

TEST_F(JsonLinesAnalyticsClientTest, AnUnwritableFileIsReportedOnceByName) {
    // The capture starts before the client is made, so a report from its constructor would be
    // counted too.
    engine::LogCapture capture;
    std::filesystem::create_directories(folder / "taken");
    // A folder where the file should be: every write fails.
    JsonLinesAnalyticsClient client(folder / "taken");
    client.LogEvent("a", std::nullopt);
    // A second failing write must stay silent, which keeps the count at one.
    client.LogEvent("b", std::nullopt);
    EXPECT_EQ(
        capture.CountContaining(engine::LogLevel::ERROR, "Analytics events cannot be written to " +
                                                             (folder / "taken").string()),
        1);
}

}  // namespace
