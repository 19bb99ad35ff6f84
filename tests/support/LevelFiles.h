#pragma once

// Levels of a test's own making, written as the game stores them: a data folder with the real
// cell table and the levels in Levels/<n>.json.

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "flow/GameEnums.h"
#include "flow/LevelConfigJson.h"
#include "flow/level/LevelConfig.h"

namespace playedlevel {

// One special cell of a level; a target when Target is not NONE.
struct Record {
    int X = 1;
    int Z = 1;
    ::GRID_TYPE Grid = ::GRID_TYPE::NORMAL;
    ::TARGET_TYPE Target = ::TARGET_TYPE::NONE;
    int Level = 1;
};

struct Board {
    int Width = 4;
    int Height = 4;
    std::vector<Record> Records;
};

// Writes `boards` into `folder` as levels 1, 2, ... in order, each with `summons` summons, beside
// a copy of the game's cell table (the folder and Levels/ are made when missing).
inline void WriteLevels(const std::filesystem::path& folder, std::span<const Board> boards,
                        int summons) {
    namespace fs = std::filesystem;
    fs::create_directories(folder / "Levels");
    fs::copy_file(fs::path(SLIMEWELL_DATA_DIR) / "GridConfig.json", folder / "GridConfig.json",
                  fs::copy_options::overwrite_existing);
    int number = 1;
    for (const Board& board : boards) {
        LevelConfig config;
        config.LevelData.Level = number;
        config.LevelData.Width = board.Width;
        config.LevelData.Height = board.Height;
        config.LevelData.CreateNumber = summons;
        config.LevelData.WinTargetData = WinTargetData{};
        for (const Record& record : board.Records) {
            MapTargetData data;
            data.GridPosition = GridPosition(record.X, record.Z);
            data.GRID_TYPE = record.Grid;
            data.TARGET_TYPE = record.Target;
            data.LevelTarget = record.Level;
            config.LevelData.ListMapTargetData.push_back(data);
        }
        EXPECT_TRUE(LevelConfigJson::SaveFile(
            folder / "Levels" / (std::to_string(number) + ".json"), config));
        ++number;
    }
}

}  // namespace playedlevel
