#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "flow/level/LevelConfig.h"

// Reads and writes stored levels: one LevelConfig object per JSON file, fields named as in the
// data model and enumerations stored as their numbers.
//
// A level that loads has passed these checks: every field present with the right type, numbers
// within 32-bit range, enumeration numbers in their tables, Width and Height in 1..MaxBoardSize,
// CreateNumber in 0..MaxCreateNumber, goal counts not negative, every record on the board
// (1..Width, 1..Height), at most one record per position, and LevelTarget in
// 1..TargetData::MaxLevel where a record places a target. The file is at most
// JsonFieldReader::MaxFileBytes long and nests no deeper than engine::JsonNesting::MaxDepth.
// The optional StarSummons, when present, holds two whole numbers, neither negative, the second
// not below the first; a level without it is written back without it. Fields the game does not
// know are ignored.
class LevelConfigJson {
public:
    static constexpr int MaxBoardSize = 20;
    // Most summons a level may start with: far more than any level needs, and low enough that
    // the count, which bins and bought summons raise during play, stays a small number.
    static constexpr int MaxCreateNumber = 9999;

    // The level in the file. A missing file gives null without logging (the caller decides what
    // a missing level means); an unreadable or malformed one logs one error line naming the file
    // and the field, and gives null.
    [[nodiscard]] static std::unique_ptr<LevelConfig> LoadFile(const std::filesystem::path& path);
    // The same from text already read; `sourceName` names it in the error line ("Levels/3.json").
    [[nodiscard]] static std::unique_ptr<LevelConfig> LoadText(std::string_view text,
                                                               std::string_view sourceName);

    // Pretty-printed JSON of the level, ending with a newline.
    [[nodiscard]] static std::string ToText(const LevelConfig& config);

    // Writes the level to `path` through a temporary file next to it ("<path>.tmp"), forced to
    // the disk and then renamed over it, so a failed write or a crash leaves the old file or the
    // new one, never a mix. The temporary file is never written through a symbolic link. A level
    // that would not load back (for instance one whose WinTargetData is none) is not written.
    // Either failure logs one error line naming the file and returns false; `whyNot`, when
    // given, then receives the reason in words ("could not create 5.json.tmp: Permission
    // denied", "LevelData.WinTargetData: missing").
    static bool SaveFile(const std::filesystem::path& path, const LevelConfig& config,
                         std::string* whyNot = nullptr);
};
