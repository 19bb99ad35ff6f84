#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine::ui {
class Button;
class TextField;
}  // namespace engine::ui

class pfb_MapMaker;

// The level's numbers on the map maker's screen: its summons, its board's width and height, and
// the summons left at the win that earn two and three stars (shown as the summons give them
// until the designer sets them), each a number field between a minus and a plus button. A number typed into a field is taken
// when the field loses the focus (Return, or a touch elsewhere), so "10" is never taken as "1"
// on its way; a step button takes the next number at once. A value out of range, or text that
// is not a whole number, is refused with a line on the status line and the field shows the
// value it had. The map maker keeps the values (pfb_MapMaker::SetSummons, SetBoardSize,
// SetStarSummons) and SAVE
// stores them with the level; the fields follow the map maker's values whenever they change
// (a load, an undo).
class MapMakerSettings : public engine::Component {
public:
    enum class Setting { SUMMONS, WIDTH, HEIGHT, TWO_STARS, THREE_STARS };
    static constexpr std::size_t SettingCount = 5;

    struct Row {
        engine::ui::TextField* Field = nullptr;
        engine::ui::Button* Minus = nullptr;
        engine::ui::Button* Plus = nullptr;
    };

    // The map maker whose numbers these are. Not owned.
    ::pfb_MapMaker* MapMaker = nullptr;
    // One row per Setting, in the order of the enumeration.
    std::array<Row, SettingCount> Rows;

    // "Summons", "Width", "Height", "TwoStars", "ThreeStars": the names of the row's objects.
    [[nodiscard]] static std::string_view Name(Setting setting);
    // How the designer reads it: "Summons", "Width", "Height", "2 stars", "3 stars".
    [[nodiscard]] static std::string_view Label(Setting setting);
    [[nodiscard]] static int Least(Setting setting);
    [[nodiscard]] static int Most(Setting setting);
    [[nodiscard]] Row& RowOf(Setting setting) { return Rows[static_cast<std::size_t>(setting)]; }

    // The map maker's value; 0 without a map maker.
    [[nodiscard]] int Value(Setting setting) const;
    // Hands `value` to the map maker, which may refuse it; whether it was taken.
    bool Apply(Setting setting, int value);
    // The next value up (+1) or down (-1); at the end of the range a line says so.
    void StepBy(Setting setting, int by);
    // Every field shows the map maker's value.
    void Show();

protected:
    // Binds the fields and buttons (wired by the template) and follows the map maker's values.
    void Awake() override;

private:
    void OnEndEdit(Setting setting, const std::string& text);
};
