/*
 * Feeds texts and depth limits to JsonNesting::Problem, which answers with a reason when brackets
 * nest too deep and with nothing when the text passes. The table covers the limit itself, strings
 * and escapes, and text that is not valid JSON, and a second test fixes the wording of the reason.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "engine/JsonNesting.h"

namespace {

using engine::JsonNesting;

// `depth` arrays, one inside the other, around `inner`.
std::string Nested(std::size_t depth, const std::string& inner = "") {
    // Nested(2, "x") gives "[[x]]", and a depth of 0 gives just the inner text.
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// The limit is inclusive: depth equal to it passes and one more is refused. Surplus closers must
// not push the depth below zero, or "]]]][[[" would seem to end at -1 rather than 3.
TEST(JsonNestingTest, RefusesOnlyWhatNestsDeeperThanTheLimit) {
    struct Case {
        const char* Name;
        std::string Text;
        std::size_t Limit;
        bool Refused;
    };
    const Case cases[] = {
        {"a bare value", "42", 0, false},
        {"one array at a limit of 0", "[]", 0, true},
        {"at the limit", Nested(JsonNesting::MaxDepth), JsonNesting::MaxDepth, false},
        {"one past the limit", Nested(JsonNesting::MaxDepth + 1), JsonNesting::MaxDepth, true},
        {"objects count as arrays do", R"({"a": {"b": {"c": 1}}})", 2, true},
        {"objects at the limit", R"({"a": {"b": {"c": 1}}})", 3, false},
        {"side by side is not deeper", "[[1], [2], [3], {\"k\": 4}]", 2, false},
        {"closed arrays make room again", "[[]][[]][[]]", 2, false},
        {"brackets inside a string", R"(["[[[[{{{{"])", 1, false},
        {"an escaped quote does not end the string", R"(["\"[[[["])", 1, false},
        {"an escaped backslash ends before the quote", R"(["\\", [[1]]])", 2, true},
        {"closers with nothing open make no room", "]]]][[[", 2, true},
        {"deep text that is not JSON is still measured", Nested(100000, "x"), 64, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<std::string> problem = JsonNesting::Problem(c.Text, c.Limit);
        // On a failure the reason is printed too, or an empty text if there was none.
        EXPECT_EQ(problem.has_value(), c.Refused) << problem.value_or("");
    }
}

TEST(JsonNestingTest, TheReasonNamesTheLimit) {
    // Without a second argument the limit is 64.
    EXPECT_EQ(JsonNesting::Problem(Nested(100000)), "nested deeper than 64 levels");
    // The openers alone are enough for a refusal; the text need not be closed.
    EXPECT_EQ(JsonNesting::Problem("[[[[", 3), "nested deeper than 3 levels");
}

}  // namespace
