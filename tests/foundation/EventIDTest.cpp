/*
 * Pins the text of the event names against a table of literals. Each row pairs one EventID
 * constant with its expected text, and the row number also indexes EventID::All(), so the table
 * must follow that list's order. A new event needs a row at the matching place.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string_view>

#include "foundation/EventID.h"

namespace {

// Some constants differ from their text: m_collect_one_target holds "complete_one_target", so a
// text can't be derived from the field's name.
TEST(EventIDTest, FieldsHoldTheGameEventNames) {
    const struct Case {
        std::string_view Field;
        std::string_view Name;
    } cases[] = {
        {EventID::none, "none"},
        {EventID::m_change_sound_state, "change_sound_state"},
        {EventID::m_showCanMerge, "showCanMerge"},
        {EventID::m_next_turn, "next_turn"},
        {EventID::m_do_effect, "do_effect"},
        {EventID::m_start_turn, "start_turn"},
        {EventID::m_start_game, "start_game"},
        {EventID::m_pre_start_game, "pre_start_game"},
        {EventID::m_end_game, "end_game"},
        {EventID::m_collect_target, "collect_target"},
        {EventID::m_collect_grid, "collect_grid"},
        {EventID::m_show_can_merge, "show_can_merge"},
        {EventID::m_show_cannnot_merge, "show_cannnot_merge"},
        {EventID::m_disable_show_canmerge, "disable_show_canmerge"},
        {EventID::m_collect_one_target, "complete_one_target"},
        {EventID::m_collect_one_target_grid, "complete_one_target_grid"},
        {EventID::m_delete_monster, "delete_monster"},
        {EventID::m_despawn, "despawn"},
        {EventID::m_rebuild_layout, "rebuild_layout"},
        {EventID::m_create_new_target, "create_new_target"},
        {EventID::m_create_new_grid, "create_new_grid"},
    };
    const auto all = EventID::All();
    // The loop indexes `all` by row number, so unequal lengths must end the test here.
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Name);
        EXPECT_EQ(cases[i].Field, cases[i].Name);
        EXPECT_EQ(all[i], cases[i].Name);
    }
    // A set keeps equal texts once, so a smaller size means two events share a name.
    EXPECT_EQ(std::set<std::string_view>(all.begin(), all.end()).size(), all.size());
}

}  // namespace
