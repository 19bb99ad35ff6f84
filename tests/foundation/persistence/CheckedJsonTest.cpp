/*
 * Checks which stored JSON numbers are accepted when an object is read back and which make the
 * whole read fail. Each case starts from a complete, valid object, replaces one field, and passes
 * the result to JsonConvert::To. A refused value must give an empty optional and one log entry
 * that begins with the source name. A second test reads fitting values in all fields together and
 * compares the results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "foundation/persistence/CheckedJson.h"
#include "foundation/persistence/JsonConvert.h"

namespace {

// A stored object with every kind of number field.
struct Numbers {
    int32_t Coins = 0;
    uint8_t Small = 0;
    int64_t Big = 0;
    float Volume = 0.0f;
    double Exact = 0.0;
    std::vector<int32_t> Levels;
    std::map<std::string, int32_t> Counts;
};
PERSIST_FIELDS(Numbers, Coins, Small, Big, Volume, Exact, Levels, Counts)

nlohmann::json Stored(const char* field, nlohmann::json value) {
    // Every field is present with a fitting value, so a refusal can come only from the field
    // replaced below.
    nlohmann::json stored = {{"Coins", 0},  {"Small", 0},  {"Big", 0},     {"Volume", 0.0},
                             {"Exact", 0.0}, {"Levels", nlohmann::json::array()},
                             {"Counts", nlohmann::json::object()}};
    stored[field] = std::move(value);
    return stored;
}

// Numbers from a stored file go into a field only when they fit it: a cast of one that does not
// (1e30 into an int, 1e300 into a float) is undefined behaviour, so the file is refused instead.
TEST(CheckedJsonTest, ANumberIsReadOnlyIntoAFieldItFits) {
    // JSON text has no notation for NaN or infinity, so these cases are built as in-memory values.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* Name;
        nlohmann::json Value;
        bool Read;
    };
    // Fractions are judged by their whole part: 2147483647.5 becomes 2147483647 and fits, while
    // 300.0 exceeds a byte's 255. The 64-bit limits are lopsided, since -2^63 is an int64_t value
    // and 2^63 is one too many. Floats accept NaN and infinity but not a finite value beyond their
    // range. For lists and tables, one bad element refuses the whole object.
    const Case cases[] = {
        {"whole number", Stored("Coins", 5), true},
        {"least int", Stored("Coins", std::numeric_limits<int32_t>::min()), true},
        {"largest int", Stored("Coins", std::numeric_limits<int32_t>::max()), true},
        {"one past the largest int", Stored("Coins", 2147483648LL), false},
        {"one below the least int", Stored("Coins", -2147483649LL), false},
        {"beyond 64 bits into an int", Stored("Coins", 18446744073709551615ULL), false},
        {"a fraction into an int keeps its whole part", Stored("Coins", 2.9), true},
        {"a huge fraction into an int", Stored("Coins", 1e30), false},
        {"NaN into an int", Stored("Coins", nan), false},
        {"infinity into an int", Stored("Coins", infinity), false},
        {"a fraction just below 2^31", Stored("Coins", 2147483647.5), true},
        {"largest byte", Stored("Small", 255), true},
        {"one past the largest byte", Stored("Small", 256), false},
        {"a negative byte", Stored("Small", -1), false},
        {"a fraction into a byte", Stored("Small", 300.0), false},
        {"2^63 as a fraction into 64 bits", Stored("Big", 9223372036854775808.0), false},
        {"-2^63 as a fraction into 64 bits", Stored("Big", -9223372036854775808.0), true},
        {"beyond 64 bits as a whole number", Stored("Big", 9223372036854775808ULL), false},
        {"a large float", Stored("Volume", 1e30), true},
        {"beyond the largest float", Stored("Volume", 1e300), false},
        {"NaN into a float", Stored("Volume", nan), true},
        {"infinity into a float", Stored("Volume", infinity), true},
        {"beyond the largest float into a double", Stored("Exact", 1e300), true},
        {"a list element that does not fit", Stored("Levels", {1, 1e30}), false},
        {"a table value that does not fit", Stored("Counts", {{"a", 1e20}}), false},
        {"a list that fits", Stored("Levels", {1, 2, 3}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new capture per case, so that the count of one below covers this read alone.
        engine::LogCapture log;
        const std::optional<Numbers> read = JsonConvert::To<Numbers>(c.Value, "numbers.dat");
        EXPECT_EQ(read.has_value(), c.Read);
        if (!c.Read) {
            // Stops the test here if nothing was logged, because the next check reads the first
            // entry.
            ASSERT_EQ(log.Entries().size(), 1u);
            // rfind with start position 0 can match only at the beginning, so a result of 0 means
            // that the message starts with the source name.
            EXPECT_EQ(log.Entries()[0].Message.rfind("numbers.dat: ", 0), 0u)
                << log.Entries()[0].Message;
        }
    }
}

TEST(CheckedJsonTest, ValuesThatFitReadBackExactly) {
    // The values would expose a narrower type on the way: 200 does not fit a signed byte, 2^40
    // does not fit 32 bits, and 1e300 does not fit a float.
    const nlohmann::json stored = {{"Coins", -7},   {"Small", 200},        {"Big", 1LL << 40},
                                   {"Volume", 0.5}, {"Exact", 1e300},      {"Levels", {4, 5}},
                                   {"Counts", {{"wet", 3}}}};
    const std::optional<Numbers> read = JsonConvert::To<Numbers>(stored, "numbers.dat");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Coins, -7);
    EXPECT_EQ(read->Small, 200);
    EXPECT_EQ(read->Big, 1LL << 40);
    EXPECT_FLOAT_EQ(read->Volume, 0.5f);
    EXPECT_DOUBLE_EQ(read->Exact, 1e300);
    EXPECT_EQ(read->Levels, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(read->Counts.at("wet"), 3);
}

}  // namespace
