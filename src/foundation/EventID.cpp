/*
 * Gathers the event names declared in the header into one static array and hands out a view of it,
 * which stays valid for the whole run.
 */
#include "foundation/EventID.h"

#include <array>

std::span<const std::string_view> EventID::All() {
    // A new name needs its entry and a larger size; a size above the entry count would leave empty
    // names at the end.
    static constexpr std::array<std::string_view, 21> kAll = {
        none,
        m_change_sound_state,
        m_showCanMerge,
        m_next_turn,
        m_do_effect,
        m_start_turn,
        m_start_game,
        m_pre_start_game,
        m_end_game,
        m_collect_target,
        m_collect_grid,
        m_show_can_merge,
        m_show_cannnot_merge,
        m_disable_show_canmerge,
        m_collect_one_target,
        m_collect_one_target_grid,
        m_delete_monster,
        m_despawn,
        m_rebuild_layout,
        m_create_new_target,
        m_create_new_grid,
    };
    return kAll;
}
