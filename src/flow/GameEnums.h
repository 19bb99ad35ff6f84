#pragma once

// The game's enumerations. Their numbers are stored in level files and the cell type table, so a
// value never changes its number; new values get new numbers.

#include <array>
#include <cstdint>
#include <string_view>

#include "foundation/EnumUtil.h"

// States of the level flow.
enum class GAME_STATE : std::int32_t {
    DEFAULT = 0,
    START = 1,
    RUNNING = 2,
    END = 3,
    REVIVE = 4,
    PAUSE = 5,
    INREVIEW = 6,
};

// Result of a level, published with "end_game".
enum class END_STATE : std::int32_t {
    WIN = 0,
    LOSE = 1,
};

// Kind of a board piece.
enum class MAIN_TYPE : std::int32_t {
    TARGET = 1,
    MONSTER = 2,
    GRID = 3,
};

// Type of a cell. NONE is a hole.
enum class GRID_TYPE : std::int32_t {
    NONE = 0,
    NORMAL = 1,
    WET = 2,
    DRY = 3,
    POISONED = 4,
};

// Kind of a target standing on a cell; NONE for no target.
enum class TARGET_TYPE : std::int32_t {
    NONE = 0,
    ROCK = 1,
    TREE = 2,
    SMALL_FLAME = 3,
    CARROT = 4,
    WATERMELON = 5,
    WHEAT = 6,
};

// Kind of a monster. SLIME_TYPE5 is the special slime of the combo meter and is never summoned.
enum class MONSTER_TYPE : std::int32_t {
    SLIME = 1,
    SLIME_TYPE2 = 2,
    SLIME_TYPE3 = 3,
    SLIME_TYPE4 = 4,
    SLIME_TYPE5 = 5,
};

// What a goal counts. No goal of kind MONSTER is ever made.
enum class WIN_TARGET_TYPE : std::int32_t {
    NONE = 0,
    GRID = 1,
    TARGET = 2,
    MONSTER = 3,
};

template <>
struct EnumTraits<GAME_STATE> {
    static constexpr std::string_view TypeName = "GAME_STATE";
    static constexpr std::array<EnumEntry<GAME_STATE>, 7> Entries{{
        {GAME_STATE::DEFAULT, "DEFAULT"},
        {GAME_STATE::START, "START"},
        {GAME_STATE::RUNNING, "RUNNING"},
        {GAME_STATE::END, "END"},
        {GAME_STATE::REVIVE, "REVIVE"},
        {GAME_STATE::PAUSE, "PAUSE"},
        {GAME_STATE::INREVIEW, "INREVIEW"},
    }};
};

template <>
struct EnumTraits<END_STATE> {
    static constexpr std::string_view TypeName = "END_STATE";
    static constexpr std::array<EnumEntry<END_STATE>, 2> Entries{{
        {END_STATE::WIN, "WIN"},
        {END_STATE::LOSE, "LOSE"},
    }};
};

template <>
struct EnumTraits<MAIN_TYPE> {
    static constexpr std::string_view TypeName = "MAIN_TYPE";
    static constexpr std::array<EnumEntry<MAIN_TYPE>, 3> Entries{{
        {MAIN_TYPE::TARGET, "TARGET"},
        {MAIN_TYPE::MONSTER, "MONSTER"},
        {MAIN_TYPE::GRID, "GRID"},
    }};
};

template <>
struct EnumTraits<GRID_TYPE> {
    static constexpr std::string_view TypeName = "GRID_TYPE";
    static constexpr std::array<EnumEntry<GRID_TYPE>, 5> Entries{{
        {GRID_TYPE::NONE, "NONE"},
        {GRID_TYPE::NORMAL, "NORMAL"},
        {GRID_TYPE::WET, "WET"},
        {GRID_TYPE::DRY, "DRY"},
        {GRID_TYPE::POISONED, "POISONED"},
    }};
};

template <>
struct EnumTraits<TARGET_TYPE> {
    static constexpr std::string_view TypeName = "TARGET_TYPE";
    static constexpr std::array<EnumEntry<TARGET_TYPE>, 7> Entries{{
        {TARGET_TYPE::NONE, "NONE"},
        {TARGET_TYPE::ROCK, "ROCK"},
        {TARGET_TYPE::TREE, "TREE"},
        {TARGET_TYPE::SMALL_FLAME, "SMALL_FLAME"},
        {TARGET_TYPE::CARROT, "CARROT"},
        {TARGET_TYPE::WATERMELON, "WATERMELON"},
        {TARGET_TYPE::WHEAT, "WHEAT"},
    }};
};

template <>
struct EnumTraits<MONSTER_TYPE> {
    static constexpr std::string_view TypeName = "MONSTER_TYPE";
    static constexpr std::array<EnumEntry<MONSTER_TYPE>, 5> Entries{{
        {MONSTER_TYPE::SLIME, "SLIME"},
        {MONSTER_TYPE::SLIME_TYPE2, "SLIME_TYPE2"},
        {MONSTER_TYPE::SLIME_TYPE3, "SLIME_TYPE3"},
        {MONSTER_TYPE::SLIME_TYPE4, "SLIME_TYPE4"},
        {MONSTER_TYPE::SLIME_TYPE5, "SLIME_TYPE5"},
    }};
};

template <>
struct EnumTraits<WIN_TARGET_TYPE> {
    static constexpr std::string_view TypeName = "WIN_TARGET_TYPE";
    static constexpr std::array<EnumEntry<WIN_TARGET_TYPE>, 4> Entries{{
        {WIN_TARGET_TYPE::NONE, "NONE"},
        {WIN_TARGET_TYPE::GRID, "GRID"},
        {WIN_TARGET_TYPE::TARGET, "TARGET"},
        {WIN_TARGET_TYPE::MONSTER, "MONSTER"},
    }};
};
