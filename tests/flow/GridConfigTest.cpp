/*
 * Tests the cell type table in two layers: lookups on a GridConfig built by hand, and
 * GridConfigJson, which reads the table from text or from a file. Loading is all or nothing, so a
 * table that breaks one rule gives null and a single error naming the file and the field. The bad
 * inputs are made by altering one valid table, which keeps each case down to one fault. Each
 * LogCapture must exist before the load whose messages it is to count.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "ScratchDirectory.h"
#include "engine/Log.h"
#include "flow/GridConfig.h"
#include "flow/GridConfigJson.h"

namespace {

// The last value is Atk, left at 0 because the lookup tests do not depend on it.
std::shared_ptr<GridProperties> Entry(GRID_TYPE type, int hp) {
    return std::make_shared<GridProperties>(GridProperties{type, hp, 0});
}

// The table is searched in two ways, by type and by hit points, and the argument's type picks
// which. Entries are compared as shared pointers, so a lookup must return the stored entry and not
// a copy.
TEST(GridConfigTest, LookupsGiveTheFirstMatchingEntryItself) {
    GridConfig config;
    const auto normal = Entry(GRID_TYPE::NORMAL, 0);
    const auto hole = Entry(GRID_TYPE::NONE, 0);
    const auto dry = Entry(GRID_TYPE::DRY, 1);
    const auto secondDry = Entry(GRID_TYPE::DRY, 5);
    config.ListGridData = {normal, hole, dry, secondDry};

    EXPECT_EQ(config.GetGridProperty(GRID_TYPE::DRY), dry);
    EXPECT_EQ(config.GetGridProperty(GRID_TYPE::NONE), hole);
    // Both normal and hole have Hp 0, so their order in the list decides. This is why the loader
    // insists that NORMAL comes first.
    EXPECT_EQ(config.GetGridProperty(0), normal);
    // The second DRY entry is hidden from the search by type but is still found by its Hp of 5.
    EXPECT_EQ(config.GetGridProperty(5), secondDry);
    EXPECT_EQ(config.GetGridProperty(GRID_TYPE::POISONED), nullptr);
    EXPECT_EQ(config.GetGridProperty(2), nullptr);
    EXPECT_EQ(config.GetGridProperty(-1), nullptr);
}

TEST(GridConfigTest, EmptyTableOrEmptySlotsFindNothing) {
    GridConfig config;
    EXPECT_EQ(config.GetGridProperty(GRID_TYPE::NORMAL), nullptr);
    EXPECT_EQ(config.GetGridProperty(0), nullptr);
    // The null slot comes first, so both kinds of search have to step over it before they reach a
    // real entry.
    config.ListGridData = {nullptr, Entry(GRID_TYPE::WET, 2)};
    EXPECT_EQ(config.GetGridProperty(GRID_TYPE::WET), config.ListGridData[1]);
    EXPECT_EQ(config.GetGridProperty(0), nullptr);
}

using Json = nlohmann::ordered_json;

// Meets every rule the malformed cases break: each type once, Hp running from 0 to 3 without a
// gap, and NORMAL ahead of NONE at Hp 0. Types are deliberately out of numeric order here, so
// index 2 is WET and index 3 is POISONED, and the cases below count on these positions.
Json ValidTable() {
    return Json::parse(R"({"ListGridData": [
        {"GRID_TYPE": 1, "Hp": 0, "Atk": 0},
        {"GRID_TYPE": 3, "Hp": 1, "Atk": 0},
        {"GRID_TYPE": 2, "Hp": 2, "Atk": 4},
        {"GRID_TYPE": 4, "Hp": 3, "Atk": 0},
        {"GRID_TYPE": 0, "Hp": 0, "Atk": 0}]})");
}

// Each call alters a fresh table, so no case carries over the change of another.
template <class Mutate>
std::string Mutated(Mutate mutate) {
    Json table = ValidTable();
    mutate(table);
    return table.dump();
}

TEST(GridConfigTest, TableLoadsInFileOrder) {
    engine::LogCapture capture;
    const auto config = GridConfigJson::LoadText(ValidTable().dump(), "GridConfig.json");
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(capture.Entries().empty());
    ASSERT_EQ(config->ListGridData.size(), 5u);
    // Compares by value. WET has number 2 and also stands at index 2, while DRY, number 3, stands
    // at index 1, so the loader has not sorted by type.
    EXPECT_EQ(*config->ListGridData[2], (GridProperties{GRID_TYPE::WET, 2, 4}));
    EXPECT_EQ(config->GetGridProperty(0)->GRID_TYPE, GRID_TYPE::NORMAL);
    EXPECT_EQ(config->GetGridProperty(GRID_TYPE::NONE), config->ListGridData[4]);
}

TEST(GridConfigTest, MalformedTableLogsOneLineNamingFileAndField) {
    struct Case {
        const char* Name;
        std::string Text;
        const char* Field;
    };
    // Field holds the part of the message that identifies the fault, at times only its beginning.
    // Some rows rest on arithmetic: 1LL << 40 is 1099511627776, too big for 32 bits, and raising
    // the last Hp from 3 to 5 leaves 0, 1, 2, 5, so 3 is the first value missing. Erasing entry 3
    // removes POISONED along with the highest Hp, so it leaves no gap and only the missing type is
    // reported.
    const Case cases[] = {
        {"not JSON", R"({"ListGridData": [)", "not valid JSON"},
        {"root is an array", "[]", "expected an object, found array"},
        {"list missing", "{}", "ListGridData: missing"},
        {"list is an object", R"({"ListGridData": {}})", "ListGridData: expected an array"},
        {"entry is a number", Mutated([](Json& t) { t["ListGridData"][1] = 3; }),
         "ListGridData[1]: expected an object"},
        {"type out of table", Mutated([](Json& t) { t["ListGridData"][2]["GRID_TYPE"] = 7; }),
         "ListGridData[2].GRID_TYPE: 7 is not a GRID_TYPE"},
        {"type is text", Mutated([](Json& t) { t["ListGridData"][0]["GRID_TYPE"] = "NORMAL"; }),
         "ListGridData[0].GRID_TYPE: expected a whole number, found string"},
        {"hp negative", Mutated([](Json& t) { t["ListGridData"][1]["Hp"] = -1; }),
         "ListGridData[1].Hp: -1 is negative"},
        {"hp fraction", Mutated([](Json& t) { t["ListGridData"][1]["Hp"] = 1.5; }),
         "ListGridData[1].Hp: expected a whole number"},
        {"hp beyond 32 bits", Mutated([](Json& t) { t["ListGridData"][1]["Hp"] = 1LL << 40; }),
         "ListGridData[1].Hp: 1099511627776 is out of range"},
        {"atk missing", Mutated([](Json& t) { t["ListGridData"][3].erase("Atk"); }),
         "ListGridData[3].Atk: missing"},
        {"type listed twice", Mutated([](Json& t) { t["ListGridData"][3]["GRID_TYPE"] = 2; }),
         "ListGridData[3].GRID_TYPE: WET is already listed at ListGridData[2]"},
        {"type without entry", Mutated([](Json& t) { t["ListGridData"].erase(3); }),
         "ListGridData: no entry for POISONED"},
        {"empty list", R"({"ListGridData": []})", "ListGridData: no entry for NONE"},
        {"gap in hit points", Mutated([](Json& t) { t["ListGridData"][3]["Hp"] = 5; }),
         "ListGridData: no entry with Hp 3, below the highest Hp 5"},
        {"hole first at Hp 0",
         Mutated([](Json& t) { std::swap(t["ListGridData"][0], t["ListGridData"][4]); }),
         "ListGridData: the first entry with Hp 0 is NONE, not NORMAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::LogCapture capture;
        EXPECT_EQ(GridConfigJson::LoadText(c.Text, "data/GridConfig.json"), nullptr);
        // Exactly one entry is allowed, so loading stops at the first fault. The ASSERT also
        // protects the read of the first entry further down.
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.CountContaining(engine::LogLevel::ERROR, "data/GridConfig.json: "), 1);
        EXPECT_EQ(capture.CountContaining(engine::LogLevel::ERROR, c.Field), 1)
            << capture.Entries()[0].Message;
    }
}

// A note the game does not know, `depth` arrays deep, written before the table: the document
// holding it grows after the deep value is in.
std::string TableAfterNote(std::size_t depth) {
    // The dumped table begins with its own opening brace, which substr(1) drops because the note's
    // text already opened the object. The result is one object holding Notes first and
    // ListGridData after it.
    return R"({"Notes": )" + std::string(depth, '[') + std::string(depth, ']') + ", " +
           ValidTable().dump().substr(1);
}

TEST(GridConfigTest, NestingIsBoundedBeforeTheTableIsParsed) {
    struct Case {
        const char* Name;
        std::size_t Depth;
        bool Loads;
    };
    // The note's arrays lie inside the document's object, one level more.
    const Case cases[] = {
        {"nested 100000 deep", 100000, false},
        {"one level past the limit", 64, false},
        {"at the limit", 63, true},
    };
    const ScratchDirectory scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto file = scratch.Write("GridConfig.json", TableAfterNote(c.Depth));
        engine::LogCapture capture;
        const auto config = GridConfigJson::LoadFile(file);
        if (c.Loads) {
            // A null config must end the test here, because the next line reads through it.
            ASSERT_NE(config, nullptr);
            EXPECT_EQ(config->ListGridData.size(), 5u);
            EXPECT_TRUE(capture.Entries().empty());
            continue;
        }
        EXPECT_EQ(config, nullptr);
        EXPECT_EQ(capture.Count(engine::LogLevel::ERROR,
                                file.generic_string() + ": nested deeper than 64 levels"),
                  1);
        EXPECT_EQ(capture.Entries().size(), 1u);
    }
}

// Unlike a malformed file, an absent one is not an error to the loader. The null result is all the
// caller gets, so any message about it has to come from there.
TEST(GridConfigTest, MissingFileGivesNothingWithoutLogging) {
    const ScratchDirectory scratch;
    engine::LogCapture capture;
    EXPECT_EQ(GridConfigJson::LoadFile(scratch.Path() / "GridConfig.json"), nullptr);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(GridConfigTest, FileLoadsAndNamesItselfInErrors) {
    const ScratchDirectory scratch;
    // Written with indentation, so the load also covers a table spread over several lines.
    const auto good = scratch.Write("good.json", ValidTable().dump(2));
    EXPECT_NE(GridConfigJson::LoadFile(good), nullptr);

    const auto bad = scratch.Write("bad.json", R"({"ListGridData": 1})");
    // Opened after the good file has loaded, so the count covers the bad file alone.
    engine::LogCapture capture;
    EXPECT_EQ(GridConfigJson::LoadFile(bad), nullptr);
    EXPECT_EQ(
        capture.Count(engine::LogLevel::ERROR,
                      bad.generic_string() + ": ListGridData: expected an array, found number"),
        1);
}

}  // namespace
