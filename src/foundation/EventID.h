#pragma once

#include <span>
#include <string_view>

// The names of the game's events on the bus. The names are case-sensitive: "showCanMerge" and
// "show_can_merge" are two different events. Views of literals, so publishing never allocates.
class EventID final {
public:
    EventID() = delete;

    static constexpr std::string_view none = "none";
    // No argument.
    static constexpr std::string_view m_change_sound_state = "change_sound_state";
    // BaseMonsterController*: the monster being dragged over is equal to the dragged one.
    static constexpr std::string_view m_showCanMerge = "showCanMerge";
    // No argument.
    static constexpr std::string_view m_next_turn = "next_turn";
    // No argument.
    static constexpr std::string_view m_do_effect = "do_effect";
    // No argument.
    static constexpr std::string_view m_start_turn = "start_turn";
    // No argument.
    static constexpr std::string_view m_start_game = "start_game";
    // No argument.
    static constexpr std::string_view m_pre_start_game = "pre_start_game";
    // END_STATE.
    static constexpr std::string_view m_end_game = "end_game";
    // BaseTargetController*.
    static constexpr std::string_view m_collect_target = "collect_target";
    // GridController*.
    static constexpr std::string_view m_collect_grid = "collect_grid";
    // Not published by anything.
    static constexpr std::string_view m_show_can_merge = "show_can_merge";
    // BaseMonsterController*: the monster being dragged over differs from the dragged one.
    static constexpr std::string_view m_show_cannnot_merge = "show_cannnot_merge";
    // No argument.
    static constexpr std::string_view m_disable_show_canmerge = "disable_show_canmerge";
    // BaseTargetController*. The field and the event name differ on purpose: "complete_...".
    static constexpr std::string_view m_collect_one_target = "complete_one_target";
    // GridController*.
    static constexpr std::string_view m_collect_one_target_grid = "complete_one_target_grid";
    // No argument.
    static constexpr std::string_view m_delete_monster = "delete_monster";
    // No argument.
    static constexpr std::string_view m_despawn = "despawn";
    // Not published by anything.
    static constexpr std::string_view m_rebuild_layout = "rebuild_layout";
    // BaseTargetController*.
    static constexpr std::string_view m_create_new_target = "create_new_target";
    // GridController*.
    static constexpr std::string_view m_create_new_grid = "create_new_grid";

    // Every name above, in the order above (for tools and checks over the whole table).
    [[nodiscard]] static std::span<const std::string_view> All();
};
