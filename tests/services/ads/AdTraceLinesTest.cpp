/*
 * Checks that a TraceWriter attached to a running test world records ad and analytics events as
 * JSON lines. The test plays one rewarded ad from load to close, logs one analytics event, ends
 * the writer and then reads the file back. Time and frame are checked for presence and then
 * dropped, so the comparison covers the kind, the step and the order of events but not their
 * timing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/MemoryPreferenceStore.h"
#include "engine/World.h"
#include "harness/TraceWriter.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdmobManager.h"
#include "services/ads/TestAdOverlay.h"
#include "services/analytics/FirebaseManager.h"
#include "support/TestWorld.h"

namespace {

class AdTraceLinesTest : public ::testing::Test {
protected:
    // The test's name goes into the file name, so tests of this fixture running side by side don't
    // write to the same file.
    AdTraceLinesTest()
        : file(std::filesystem::temp_directory_path() /
               ("slimewell-adtrace-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                ".jsonl")) {}
    ~AdTraceLinesTest() override { std::filesystem::remove(file); }

    // The trace's lines that carry `key`, without their time and frame.
    [[nodiscard]] std::vector<nlohmann::ordered_json> LinesWith(const char* key) const {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(file);
        std::string text;
        while (std::getline(in, text)) {
            nlohmann::ordered_json line = nlohmann::ordered_json::parse(text);
            if (line.contains(key)) {
                EXPECT_TRUE(line.contains("t") && line.contains("f")) << text;
                line.erase("t");
                line.erase("f");
                lines.push_back(line);
            }
        }
        return lines;
    }

    std::filesystem::path file;
};

nlohmann::ordered_json AdLine(const char* kind, const char* what) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    // ordered_json keeps its keys in insertion order and compares them in that order, so "ad" has
    // to go in before "what".
    line["ad"] = kind;
    line["what"] = what;
    return line;
}

TEST_F(AdTraceLinesTest, AdCyclesAndAnalyticsEventsAreTraced) {
    TestWorld::Options options;
    options.SeedPreferences = [](engine::MemoryPreferenceStore& store) {
        store.SetInt("DoTut01", 1);
    };
    TestWorld world(options);
    {
        // The writer lives in this inner block so that it is gone before LinesWith opens the file.
        TraceWriter trace(world.World(), file);
        world.Advance(0.5f);
        AdManager::Instance()->ShowRewardAd([](bool) {});
        world.Advance(5.5f);
        TestAdOverlay* overlay = world.World().FindObjectOfType<TestAdOverlay>();
        ASSERT_NE(overlay, nullptr);
        overlay->Close();
        // The close is heard on the next frame, the new ad arrives on the one after.
        world.Advance(0.1f);
        FirebaseManager::LogEvent("play_level_3");
    }

    // The app-open ad once the service is ready, the banner of the home screen in front.
    const std::vector<nlohmann::ordered_json> ads = LinesWith("ad");
    const std::vector<nlohmann::ordered_json> expected = {
        AdLine("rewarded", "load"),  AdLine("interstitial", "load"), AdLine("appopen", "load"),
        AdLine("banner", "load"),    AdLine("rewarded", "show"),     AdLine("rewarded", "reward"),
        AdLine("rewarded", "close"), AdLine("rewarded", "load"),
    };
    // An exact list: a missing, extra or reordered ad event fails. The final load is the one that
    // follows the close.
    EXPECT_EQ(ads, expected);

    // The name alone: nothing of the wall clock goes into the trace.
    nlohmann::ordered_json event = nlohmann::ordered_json::object();
    event["analytics"] = "play_level_3";
    EXPECT_EQ(LinesWith("analytics"), std::vector<nlohmann::ordered_json>{event});
}

}  // namespace
