/*
 * Numbers the sound effects and gives each number its text name, so that code can count the values
 * and log them by name.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "foundation/EnumUtil.h"

// The game's sound effects. The numbers key the authored sound table, so a value never changes
// its number.
enum class SoundType : std::int32_t {
    CLICK = 0,
    CLAIM_COIN = 1,
    CLEAR_MAP = 2,
    COMBO_3 = 3,
    COMBO_4 = 4,
    COMBO_5 = 5,
    COMBO_6 = 6,
    COMBO_7 = 7,
    COMBO_8 = 8,
    COMBO_9 = 9,
    COMBO_10 = 10,
    LEVEL_COMPLETE = 11,
    LEVEL_LOSE = 12,
    MERGE = 13,
    ONE_TARGET_COMPLETE = 14,
    PICK = 15,
    SUMMON = 16,
    DROPLET_HIT = 17,
    ROCK_BREAK = 18,
    CROP_GROW = 19,
    GOAL_DONE = 20,
};

// Has to list each enumerator. SoundManager sizes its per-frame counters with EnumUtil::Count and
// indexes them by the enum's number, which works because the numbers run from 0 to 20 without a
// gap.
template <>
struct EnumTraits<SoundType> {
    static constexpr std::string_view TypeName = "SoundType";
    // A new sound needs its enumerator, its row here and a larger array size together: GOAL_DONE =
    // 20 is the last number, hence 21 rows.
    static constexpr std::array<EnumEntry<SoundType>, 21> Entries{{
        {SoundType::CLICK, "CLICK"},
        {SoundType::CLAIM_COIN, "CLAIM_COIN"},
        {SoundType::CLEAR_MAP, "CLEAR_MAP"},
        {SoundType::COMBO_3, "COMBO_3"},
        {SoundType::COMBO_4, "COMBO_4"},
        {SoundType::COMBO_5, "COMBO_5"},
        {SoundType::COMBO_6, "COMBO_6"},
        {SoundType::COMBO_7, "COMBO_7"},
        {SoundType::COMBO_8, "COMBO_8"},
        {SoundType::COMBO_9, "COMBO_9"},
        {SoundType::COMBO_10, "COMBO_10"},
        {SoundType::LEVEL_COMPLETE, "LEVEL_COMPLETE"},
        {SoundType::LEVEL_LOSE, "LEVEL_LOSE"},
        {SoundType::MERGE, "MERGE"},
        {SoundType::ONE_TARGET_COMPLETE, "ONE_TARGET_COMPLETE"},
        {SoundType::PICK, "PICK"},
        {SoundType::SUMMON, "SUMMON"},
        {SoundType::DROPLET_HIT, "DROPLET_HIT"},
        {SoundType::ROCK_BREAK, "ROCK_BREAK"},
        {SoundType::CROP_GROW, "CROP_GROW"},
        {SoundType::GOAL_DONE, "GOAL_DONE"},
    }};
};
