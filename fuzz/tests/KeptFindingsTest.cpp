#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "ReaderTargets.h"

// Every input a fuzz target once failed on, kept under regressions/<target>/, goes through the
// target's entry again: its reader must now read or refuse it and keep its word.

namespace {

namespace fs = std::filesystem;

struct KeptInput {
    std::string Target;
    fs::path File;
};

// A failing case names its file, not the bytes of the struct.
void PrintTo(const KeptInput& input, std::ostream* out) {
    *out << input.File.generic_string();
}

std::vector<KeptInput> AllKeptInputs() {
    std::vector<KeptInput> inputs;
    for (const ReaderTarget& target : ReaderTargets::All()) {
        const fs::path folder = fs::path(SLIMEWELL_FUZZ_REGRESSIONS) / target.Name;
        if (!fs::is_directory(folder)) {
            continue;
        }
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            inputs.push_back({std::string(target.Name), file});
        }
    }
    return inputs;
}

// "level_crash_3f2a..." from regressions/level/crash-3f2a...: a test name says which input.
std::string CaseName(const testing::TestParamInfo<KeptInput>& info) {
    std::string name = info.param.Target + "_" + info.param.File.filename().string();
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) == 0; }, '_');
    return name;
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KeptFindingsTest : public testing::TestWithParam<KeptInput> {};

TEST_P(KeptFindingsTest, ReaderReadsOrRefusesTheInputAndKeepsItsWord) {
    const KeptInput& input = GetParam();
    const std::vector<uint8_t> bytes = ReadBytes(input.File);
    ASSERT_FALSE(bytes.empty() && fs::file_size(input.File) > 0) << input.File << " did not read";
    EXPECT_EQ(ReaderTargets::Named(input.Target).Read(bytes), "") << input.File;
}

// With no kept input at all the suite is empty, which GoogleTest reports as a failure: the kept
// findings are what this test is for, so their folder must not go missing unnoticed.
INSTANTIATE_TEST_SUITE_P(Kept, KeptFindingsTest, testing::ValuesIn(AllKeptInputs()), CaseName);

}  // namespace
