// The quick sample CI takes of the stored levels: each file loads cleanly, their numbers run
// from 1 with no gap, and the aiming bot wins each at least once in a few runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "LevelReport.h"
#include "ToolRun.h"
#include "engine/Log.h"
#include "flow/LevelConfigJson.h"
#include "flow/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

// The runs a level gets here: enough for a level of any band to be won at least once.
constexpr const char* kSampleRuns = "10";

// Keeps every error line written while it lives.
class ErrorLines final : public engine::ILogSink {
public:
    ErrorLines() { engine::Log::AddSink(this); }
    ~ErrorLines() override { engine::Log::RemoveSink(this); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    void Write(const engine::LogEntry& entry) override {
        if (entry.Level == engine::LogLevel::ERROR) {
            m_Lines.push_back(entry.Message);
        }
    }
    [[nodiscard]] const std::vector<std::string>& Lines() const { return m_Lines; }

private:
    std::vector<std::string> m_Lines;
};

fs::path StoredLevels() {
    return fs::path(SLIMEWELL_DATA_DIR) / "Levels";
}

// The numbers of the files named <number>.json; every other JSON file by name in `others`.
std::vector<int> StoredNumbers(std::vector<std::string>& others) {
    std::vector<int> numbers;
    for (const fs::directory_entry& entry : fs::directory_iterator(StoredLevels())) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string stem = entry.path().stem().string();
        const bool number =
            !stem.empty() && stem.size() <= 6 && stem.front() != '0' &&
            std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (number) {
            numbers.push_back(std::stoi(stem));
        } else {
            others.push_back(entry.path().filename().string());
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

TEST(StoredLevelsTest, NumbersRunFromOneWithoutAGap) {
    std::vector<std::string> others;
    const std::vector<int> numbers = StoredNumbers(others);
    ASSERT_FALSE(numbers.empty()) << "no level in " << StoredLevels();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        ASSERT_EQ(numbers[i], static_cast<int>(i) + 1)
            << (i == 0 ? std::string("the first level is not 1")
                       : "no level between " + std::to_string(numbers[i - 1]) + " and " +
                             std::to_string(numbers[i]));
    }
    EXPECT_TRUE(others.empty()) << "a level file not named by its number: " << others.front();
}

TEST(StoredLevelsTest, EveryLevelLoadsWithoutAnErrorLine) {
    std::vector<std::string> others;
    for (const int number : StoredNumbers(others)) {
        const fs::path file = StoredLevels() / (std::to_string(number) + ".json");
        const ErrorLines errors;
        const std::unique_ptr<LevelConfig> level = LevelConfigJson::LoadFile(file);
        EXPECT_NE(level, nullptr) << file;
        EXPECT_EQ(errors.Lines(), std::vector<std::string>{}) << file;
        if (level != nullptr) {
            EXPECT_EQ(level->LevelData.Level, number) << file;
        }
    }
}

TEST(StoredLevelsTest, AimingBotWinsEveryLevelInAFewRuns) {
    const ScratchDirectory scratch;
    const auto start = std::chrono::steady_clock::now();
    // Every stored level, a worker per processor.
    const ToolRun run = RunTool(
        scratch.Path(), {"check", "--runs", kSampleRuns, "--policy", "aim", "--out", "out"});
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("the sample of every stored level took %.1f s\n", seconds);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    std::string error;
    const std::optional<CheckReport> report =
        ReadReportJsonLines(ScratchDirectory::Read(scratch.Path() / "out" / "levels.jsonl"), error);
    ASSERT_TRUE(report.has_value()) << error << "\n" << run.Err;
    for (const LevelProblem& problem : report->Problems) {
        ADD_FAILURE() << problem.File << " could not be checked: " << problem.What;
    }
    std::vector<std::string> others;
    EXPECT_EQ(report->Levels.size(), StoredNumbers(others).size());
    for (const LevelSummary& level : report->Levels) {
        EXPECT_GE(level.Won, 1) << "level " << level.Facts.Level << " was not won in " << level.Runs
                                << " aiming runs";
    }
}

}  // namespace
