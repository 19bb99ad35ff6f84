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

}  // namespace
