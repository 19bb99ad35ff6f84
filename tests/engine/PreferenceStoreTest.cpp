/*
 * Runs one set of tests against both the in-memory and the SQLite preference store, so that either
 * can stand behind IPreferenceStore with the same results. Each store kind supplies a Make
 * function, the fixture template calls it to build a new store for each test, and the test bodies
 * then use only the interface. A rule added here must therefore hold for both stores.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "ScratchFolder.h"
#include "engine/IPreferenceStore.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using engine::IPreferenceStore;
using engine::MemoryPreferenceStore;
using engine::SqlitePreferenceStore;
using preferencetest::ScratchFolder;

// The contract both stores share.

struct MemoryStoreKind {
    // Takes the folder only to match the other kind's signature; this store puts nothing in it.
    static std::unique_ptr<IPreferenceStore> Make(const fs::path&) {
        return std::make_unique<MemoryPreferenceStore>();
    }
};

struct SqliteStoreKind {
    static std::unique_ptr<IPreferenceStore> Make(const fs::path& folder) {
        auto store = SqlitePreferenceStore::Open(folder / "preferences.db");
        // The contract has to run against a store that reports itself persistent. This is an
        // EXPECT because the ASSERT macros return without a value and cannot be used in a function
        // that returns one.
        EXPECT_TRUE(store->IsPersistent());
        return store;
    }
};

template <typename Kind>
class PreferenceStoreContractTest : public testing::Test {
protected:
    // Declared before the store, because members are built in this order and destroyed in reverse:
    // the folder exists when the store opens its file, and the store is gone before the folder is
    // removed.
    ScratchFolder m_Folder;
    std::unique_ptr<IPreferenceStore> m_Store = Kind::Make(m_Folder.Path());
};

using StoreKinds = testing::Types<MemoryStoreKind, SqliteStoreKind>;
// Every TYPED_TEST below runs once for each kind in StoreKinds.
TYPED_TEST_SUITE(PreferenceStoreContractTest, StoreKinds);

TYPED_TEST(PreferenceStoreContractTest, MissingKeysReadAsTheirDefaults) {
    // The this-> is required: the fixture is a template that depends on the type parameter, so a
    // bare m_Store would not be looked up in it.
    IPreferenceStore& store = *this->m_Store;
    EXPECT_FALSE(store.HasKey("Coin"));
    EXPECT_EQ(store.GetInt("Coin", 100), 100);
    EXPECT_EQ(store.GetInt("DoTut01", -1), -1);
    EXPECT_EQ(store.GetString("SysTime", "fallback"), "fallback");
}

TYPED_TEST(PreferenceStoreContractTest, SettingAKeyReplacesItsValue) {
    IPreferenceStore& store = *this->m_Store;
    store.SetInt("Coin", 100);
    store.SetInt("Coin", 250);
    store.SetString("SysTime", "first");
    store.SetString("SysTime", "second");

    EXPECT_TRUE(store.HasKey("Coin"));
    EXPECT_EQ(store.GetInt("Coin", 0), 250);
    EXPECT_EQ(store.GetString("SysTime", ""), "second");
}

// Nothing is converted between the types: the string "42" read as an integer gives the default 7,
// not 42.
TYPED_TEST(PreferenceStoreContractTest, IntegersAndStringsAreSeparateTypes) {
    IPreferenceStore& store = *this->m_Store;
    store.SetString("Value", "42");
    EXPECT_TRUE(store.HasKey("Value"));
    EXPECT_EQ(store.GetInt("Value", 7), 7);
    EXPECT_EQ(store.GetString("Value", ""), "42");

    // Setting the other type replaces the value; a key never holds both.
    store.SetInt("Value", 3);
    EXPECT_EQ(store.GetInt("Value", 7), 3);
    EXPECT_EQ(store.GetString("Value", "none"), "none");
}

TYPED_TEST(PreferenceStoreContractTest, KeysAreCaseSensitive) {
    IPreferenceStore& store = *this->m_Store;
    store.SetInt("Coin", 1);
    store.SetInt("coin", 2);
    EXPECT_EQ(store.GetInt("Coin", 0), 1);
    EXPECT_EQ(store.GetInt("coin", 0), 2);
}

TYPED_TEST(PreferenceStoreContractTest, DeleteKeyRemovesOnlyThatKey) {
    IPreferenceStore& store = *this->m_Store;
    store.SetInt("Coin", 5);
    store.SetString("BundleVersion", "0.1.0");

    store.DeleteKey("Coin");
    // Deleting a key that was never set is allowed and changes nothing.
    store.DeleteKey("NeverSet");

    EXPECT_FALSE(store.HasKey("Coin"));
    EXPECT_EQ(store.GetInt("Coin", 100), 100);
    EXPECT_EQ(store.GetString("BundleVersion", ""), "0.1.0");
}

TYPED_TEST(PreferenceStoreContractTest, DeleteAllRemovesEveryKey) {
    IPreferenceStore& store = *this->m_Store;
    store.SetInt("Coin", 5);
    store.SetInt("CurrentLevel", 12);
    store.SetString("SysTime", "-1");

    store.DeleteAll();

    EXPECT_FALSE(store.HasKey("Coin"));
    EXPECT_FALSE(store.HasKey("CurrentLevel"));
    EXPECT_FALSE(store.HasKey("SysTime"));
    // The store stays usable after being emptied.
    store.SetInt("Coin", 9);
    EXPECT_EQ(store.GetInt("Coin", 0), 9);
}

TYPED_TEST(PreferenceStoreContractTest, BoundaryValuesRoundTrip) {
    IPreferenceStore& store = *this->m_Store;
    const int32_t ints[] = {0, -1, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    for (const int32_t value : ints) {
        SCOPED_TRACE(value);
        store.SetInt("Int", value);
        // The default differs from every tested value, so a lost value cannot pass for a stored
        // one.
        EXPECT_EQ(store.GetInt("Int", 12345), value);
    }
    // The explicit length of 10 counts the nul between "nul" and "inside"; without it the string
    // would end after three characters. The next one holds multi-byte UTF-8.
    const std::string strings[] = {"", "x", std::string("nul\0inside", 10),
                                   "sl\xc3\xafme \xe2\x9c\x93", std::string(10000, 'z')};
    for (const std::string& value : strings) {
        // Shortened so that the 10000-character string does not flood the trace.
        SCOPED_TRACE(value.substr(0, 20));
        store.SetString("String", value);
        EXPECT_EQ(store.GetString("String", "default"), value);
    }
    // The empty key is a key like any other.
    store.SetInt("", 8);
    EXPECT_TRUE(store.HasKey(""));
    EXPECT_EQ(store.GetInt("", 0), 8);
}

}  // namespace
