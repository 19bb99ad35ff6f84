/*
 * Fixes the names and numbers of the game's enumerations and checks the EnumUtil functions that
 * list, parse and validate them. Listed turns an enumeration into a plain table of pairs, so a
 * whole enumeration is compared in one step. A renamed, renumbered, added or reordered value
 * therefore fails here and has to be a deliberate change.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "flow/GameEnums.h"
#include "foundation/EnumUtil.h"

namespace {

using Table = std::vector<std::pair<std::string, int>>;

// Names and numbers as EnumUtil lists them, in its order.
template <class E>
Table Listed() {
    // Names and values come from two separate calls and are paired by index, so both arrays must
    // have the same order and length.
    Table table;
    const auto names = EnumUtil::FromEnumToStringArray<E>();
    const auto values = EnumUtil::FromEnumToArray<E>();
    for (std::size_t i = 0; i < values.size(); ++i) {
        table.emplace_back(std::string(names[i]), static_cast<int>(values[i]));
    }
    return table;
}

// These three are fixed at 32 bits, so a change of the underlying type stops the build instead of
// failing a test.
static_assert(std::is_same_v<std::underlying_type_t<GRID_TYPE>, std::int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<TARGET_TYPE>, std::int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<WIN_TARGET_TYPE>, std::int32_t>);
static_assert(EnumUtil::ToName(TARGET_TYPE::SMALL_FLAME) == "SMALL_FLAME");

// The numbers are part of the stored format and the names are keys of templates and sprites.
TEST(GameEnumsTest, EveryEnumerationListsItsNamesAndNumbersInAscendingOrder) {
    EXPECT_EQ(Listed<GAME_STATE>(), (Table{{"DEFAULT", 0},
                                           {"START", 1},
                                           {"RUNNING", 2},
                                           {"END", 3},
                                           {"REVIVE", 4},
                                           {"PAUSE", 5},
                                           {"INREVIEW", 6}}));
    EXPECT_EQ(Listed<END_STATE>(), (Table{{"WIN", 0}, {"LOSE", 1}}));
    // MAIN_TYPE and MONSTER_TYPE start at 1 and have no NONE, so a zero-initialised value of
    // either is not a listed one.
    EXPECT_EQ(Listed<MAIN_TYPE>(), (Table{{"TARGET", 1}, {"MONSTER", 2}, {"GRID", 3}}));
    EXPECT_EQ(Listed<GRID_TYPE>(),
              (Table{{"NONE", 0}, {"NORMAL", 1}, {"WET", 2}, {"DRY", 3}, {"POISONED", 4}}));
    EXPECT_EQ(Listed<TARGET_TYPE>(), (Table{{"NONE", 0},
                                            {"ROCK", 1},
                                            {"TREE", 2},
                                            {"SMALL_FLAME", 3},
                                            {"CARROT", 4},
                                            {"WATERMELON", 5},
                                            {"WHEAT", 6}}));
    EXPECT_EQ(Listed<MONSTER_TYPE>(), (Table{{"SLIME", 1},
                                             {"SLIME_TYPE2", 2},
                                             {"SLIME_TYPE3", 3},
                                             {"SLIME_TYPE4", 4},
                                             {"SLIME_TYPE5", 5}}));
    // The numbers differ from MAIN_TYPE for the same names: GRID is 1 here but 3 there, and TARGET
    // is 2 here but 1 there. Converting between the two by number would pick the wrong kind.
    EXPECT_EQ(Listed<WIN_TARGET_TYPE>(),
              (Table{{"NONE", 0}, {"GRID", 1}, {"TARGET", 2}, {"MONSTER", 3}}));
}

TEST(GameEnumsTest, NamesParseBackToTheirValuesAndNothingElseParses) {
    for (const TARGET_TYPE value : EnumUtil::FromEnumToArray<TARGET_TYPE>()) {
        SCOPED_TRACE(std::string(EnumUtil::ToName(value)));
        EXPECT_EQ(EnumUtil::TryParse<TARGET_TYPE>(EnumUtil::ToName(value)), value);
    }
    EXPECT_EQ(EnumUtil::TryParse<MONSTER_TYPE>("SLIME_TYPE2"), MONSTER_TYPE::SLIME_TYPE2);
    // Parsing is exact: a change of case, an empty text or a trailing space gives no value. Input
    // is neither trimmed nor folded.
    EXPECT_FALSE(EnumUtil::TryParse<GRID_TYPE>("wet").has_value());
    EXPECT_FALSE(EnumUtil::TryParse<GRID_TYPE>("").has_value());
    EXPECT_FALSE(EnumUtil::TryParse<GRID_TYPE>("WET ").has_value());
    // A name of another enumeration is not a name of this one.
    EXPECT_FALSE(EnumUtil::TryParse<GRID_TYPE>("ROCK").has_value());
}

TEST(GameEnumsTest, NumbersOutsideTheTableAreNotDefined) {
    // The enumeration is a template argument and cannot vary inside a loop, so each row calls
    // IsDefined while the table is built and the loop only compares the results.
    struct Case {
        const char* Name;
        bool Defined;
        bool Expected;
    };
    const Case cases[] = {
        {"MAIN_TYPE 0", EnumUtil::IsDefined<MAIN_TYPE>(0), false},
        {"MAIN_TYPE 3", EnumUtil::IsDefined<MAIN_TYPE>(3), true},
        {"MONSTER_TYPE 0", EnumUtil::IsDefined<MONSTER_TYPE>(0), false},
        {"MONSTER_TYPE 6", EnumUtil::IsDefined<MONSTER_TYPE>(6), false},
        {"GRID_TYPE 0", EnumUtil::IsDefined<GRID_TYPE>(0), true},
        {"GRID_TYPE 5", EnumUtil::IsDefined<GRID_TYPE>(5), false},
        {"GRID_TYPE -1", EnumUtil::IsDefined<GRID_TYPE>(-1), false},
        {"TARGET_TYPE 6", EnumUtil::IsDefined<TARGET_TYPE>(6), true},
        {"TARGET_TYPE 7", EnumUtil::IsDefined<TARGET_TYPE>(7), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Defined, c.Expected);
    }
    // A number outside the table gives an empty name, so a caller cannot rely on getting a
    // printable one.
    EXPECT_EQ(EnumUtil::ToName(static_cast<GRID_TYPE>(9)), "");
    // The result is optional: 2 is the last but one defined number and converts, while 4 is one
    // past the end and gives nothing.
    EXPECT_EQ(EnumUtil::FromValue<WIN_TARGET_TYPE>(2), WIN_TARGET_TYPE::TARGET);
    EXPECT_FALSE(EnumUtil::FromValue<WIN_TARGET_TYPE>(4).has_value());
    EXPECT_EQ(EnumUtil::TypeName<GRID_TYPE>(), "GRID_TYPE");
}

}  // namespace
