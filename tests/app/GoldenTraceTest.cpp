// The golden trace: the game binary replays a fixed script with a fixed seed, clock and fresh
// profile over two levels of our own (tests/app/golden/): the well fills the board, a merge sets
// off a chain that summons the special slime, a merge on the last goal wins, the win popup leads
// to the next level, the well runs dry and its buy-more popup is paid with the reward's coins,
// then a surrender and play again. Its trace must match golden/trace.jsonl byte for byte: the
// proof that a restructuring or a speed-up keeps what the game does.
//
// After a change that is meant to change behaviour, refresh the file and say in the change which
// lines moved and why:
//     SLIMEWELL_REFRESH_GOLDEN=1 ./build/debug/tests/test_app --gtest_filter='GoldenTraceTest.*'

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGolden = SLIMEWELL_GOLDEN_DIR;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(GoldenTraceTest, ReplayingTheScriptGivesTheStoredTraceByteForByte) {
    // Every path relative to the run's own folder, so the trace names none of this machine's.
    ScratchDirectory folder;
    fs::create_directories(folder.Path() / "data");
    fs::copy(kGolden / "Levels", folder.Path() / "data" / "Levels", fs::copy_options::recursive);
    fs::copy_file(fs::path(SLIMEWELL_DATA_DIR) / "GridConfig.json",
                  folder.Path() / "data" / "GridConfig.json");
    fs::copy_file(kGolden / "run.txt", folder.Path() / "run.txt");
    const std::string command = "cd '" + folder.Path().string() +
                                "' && '" SLIMEWELL_BINARY
                                "' --headless --level 1 --seed 11 --data-dir data --profile-dir "
                                "profile --clock 2026-12-23T10:00:00Z --ads nofill --script "
                                "run.txt --trace trace.jsonl >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << ReadText(folder.Path() / "err.txt");
    const std::string trace = ReadText(folder.Path() / "trace.jsonl");
    ASSERT_FALSE(trace.empty());

    if (std::getenv("SLIMEWELL_REFRESH_GOLDEN") != nullptr) {
        std::ofstream(kGolden / "trace.jsonl", std::ios::binary) << trace;
        GTEST_SKIP() << "golden/trace.jsonl refreshed: say in the change which lines moved and why";
    }
    const std::string golden = ReadText(kGolden / "trace.jsonl");
    if (trace == golden) {
        return;
    }
    const std::vector<std::string> now = Lines(trace);
    const std::vector<std::string> stored = Lines(golden);
    std::size_t line = 0;
    while (line < now.size() && line < stored.size() && now[line] == stored[line]) {
        ++line;
    }
    ADD_FAILURE() << "the trace differs from golden/trace.jsonl from line " << line + 1
                  << "\n  stored: " << (line < stored.size() ? stored[line] : "(end)")
                  << "\n  now:    " << (line < now.size() ? now[line] : "(end)")
                  << "\nIf the game is meant to behave differently now, refresh the file with\n"
                     "  SLIMEWELL_REFRESH_GOLDEN=1 ./build/debug/tests/test_app "
                     "--gtest_filter='GoldenTraceTest.*'\n"
                     "and say in the change which lines moved and why.";
}

}  // namespace
