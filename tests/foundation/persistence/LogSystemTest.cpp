/*
 * Runs each LogSystem function once with the same text and checks the level and the colour markup
 * of the line it logs. The table holds plain functions and a lambda behind one signature, so a new
 * colour function needs only a new row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "foundation/persistence/LogSystem.h"

namespace {

TEST(LogSystemTest, LinesCarryTheirColourMarkupAndLevel) {
    struct Case {
        const char* Name;
        std::function<void(std::string_view)> Write;
        engine::LogLevel Level;
        const char* Line;
    };
    const Case cases[] = {
        {"success", &LogSystem::LogSuccess, engine::LogLevel::INFO, "<color=green>Saved!</color>"},
        {"warning", &LogSystem::LogWarning, engine::LogLevel::WARNING,
         "<color=yellow>Saved!</color>"},
        {"error", &LogSystem::LogError, engine::LogLevel::ERROR, "<color=red>Saved!</color>"},
        {"any colour", [](std::string_view text) { LogSystem::LogByColor(text, "#FF8800"); },
         engine::LogLevel::INFO, "<color=#FF8800>Saved!</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new capture for each case keeps earlier lines out, so entry 0 is this case's own. The
        // size is asserted first because the checks after it index into the list.
        engine::LogCapture capture;
        c.Write("Saved!");
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].Level, c.Level);
        EXPECT_EQ(capture.Entries()[0].Message, c.Line);
    }
}

}  // namespace
