/*
 * Feeds a JsonFieldReader one document per table row and lets it run into trouble, then compares
 * what the reader remembers with what it logged. The first two rows fail twice or in a nested read
 * after a good parse, while the last fails inside Parse itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "flow/JsonFieldReader.h"

namespace {

using Json = JsonFieldReader::Json;

TEST(JsonFieldReaderTest, KeepsTheFirstProblemForItsCallerAndLogsItOnce) {
    struct Case {
        const char* Name;
        const char* Text;
        // Reads the document the way a loader would, going on past the first failure.
        std::function<void(JsonFieldReader&, const Json&)> Read;
        // The first problem, or how it starts where the parser's words follow.
        const char* FirstError;
    };
    // The cut-off text is 14 characters long, counting its trailing space, so the parser runs out
    // of input at column 15.
    const Case cases[] = {
        {"a field of the wrong type, then a missing one", R"({"LevelData": {"Width": "wide"}})",
         [](JsonFieldReader& reader, const Json& document) {
             int number = 0;
             static_cast<void>(
                 reader.ReadInt(document.at("LevelData"), "LevelData", "Width", number));
             static_cast<void>(
                 reader.ReadInt(document.at("LevelData"), "LevelData", "Height", number));
         },
         "LevelData.Width: expected a whole number, found string"},
        {"the document as a whole", "[1, 2]",
         [](JsonFieldReader& reader, const Json& document) {
             static_cast<void>(reader.ExpectObject(document, ""));
             static_cast<void>(reader.Fail("ListGridData", "a later problem"));
         },
         "expected an object, found array"},
        {"text that is not JSON", R"({"LevelData": )", nullptr,
         "not valid JSON: parse error at line 1, column 15: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::LogCapture capture;
        JsonFieldReader reader("Levels/3.json");
        EXPECT_FALSE(reader.Failed());
        EXPECT_EQ(reader.FirstError(), "");

        const std::optional<Json> document = reader.Parse(c.Text);
        // The row with broken text has a null Read, which makes an empty std::function, so no
        // document is dereferenced there.
        if (c.Read) {
            ASSERT_TRUE(document.has_value());
            c.Read(reader, *document);
        }

        EXPECT_TRUE(reader.Failed());
        const std::string firstError(reader.FirstError());
        // Only the expected start is compared, because the parser's own wording follows it in the
        // last row.
        EXPECT_EQ(firstError.substr(0, std::string_view(c.FirstError).size()), c.FirstError)
            << firstError;
        // A second entry here would mean that a later failure was logged too.
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Count(engine::LogLevel::ERROR, "Levels/3.json: " + firstError), 1);
    }
}

}  // namespace
