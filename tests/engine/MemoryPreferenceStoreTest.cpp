#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MemoryPreferenceStore.h"

namespace {

using engine::MemoryPreferenceStore;

// The in-memory store's write record.

TEST(MemoryPreferenceStoreTest, CountsEveryWriteAndNoRead) {
    MemoryPreferenceStore store;
    store.SetString("BundleVersion", "0.1.0");
    store.SetInt("Coin", 100);
    store.SetInt("Coin", 99);  // a key written again is counted, not listed again
    store.DeleteKey("Missing");
    (void)store.GetInt("Coin", 0);
    (void)store.GetString("SysTime", "");
    (void)store.HasKey("Coin");
    store.DeleteAll();

    EXPECT_EQ(store.WriteCount(), 5);
    EXPECT_EQ(store.WrittenKeys(), (std::vector<std::string>{"BundleVersion", "Coin", "Missing"}));

    store.SetInt("Coin", 3);
    store.ResetWriteCount();
    EXPECT_EQ(store.WriteCount(), 0);
    EXPECT_TRUE(store.WrittenKeys().empty());
    EXPECT_EQ(store.GetInt("Coin", 0), 3);
}

// A day of the lives countdown writes its key every second: the store keeps the latest value of
// each key, and its record names each key once, however long the session.
TEST(MemoryPreferenceStoreTest, ADayOfRewritesKeepsOneEntryPerKey) {
    constexpr int kSecondsInADay = 24 * 60 * 60;
    MemoryPreferenceStore store;
    for (int second = 0; second < kSecondsInADay; ++second) {
        store.SetInt("LTSR", 1800 - second % 1800);
        if (second % 600 == 0) {
            store.SetString("SysTime", "-" + std::to_string(second));
        }
        // A key that changes type back and forth holds only its latest value.
        if (second % 2 == 0) {
            store.SetInt("Mixed", second);
        } else {
            store.SetString("Mixed", std::to_string(second));
        }
    }

    const int last = kSecondsInADay - 1;
    EXPECT_EQ(store.GetInt("LTSR", 0), 1800 - last % 1800);
    EXPECT_EQ(store.GetString("SysTime", ""), "-" + std::to_string(last - last % 600));
    EXPECT_EQ(store.GetString("Mixed", ""), std::to_string(last));
    EXPECT_EQ(store.GetInt("Mixed", -1), -1) << "the integer it held before is gone";
    EXPECT_EQ(store.WrittenKeys(), (std::vector<std::string>{"LTSR", "SysTime", "Mixed"}));
    EXPECT_EQ(store.WriteCount(), 2 * kSecondsInADay + kSecondsInADay / 600);

    store.DeleteKey("Mixed");
    EXPECT_FALSE(store.HasKey("Mixed"));
    EXPECT_TRUE(store.HasKey("LTSR"));
}

}  // namespace
