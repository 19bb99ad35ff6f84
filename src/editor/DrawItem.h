#pragma once

#include <string_view>

#include "engine/Component.h"
#include "flow/GameEnums.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// One brush of the map maker's palette: it paints a cell type, a target kind or a hole, one of
// them only. A target or cell brush has exactly one of GRID_TYPE and TARGET_TYPE other than NONE;
// the hole brush has both NONE and IsHole set. Tapping it makes it the current brush.
class DrawItem : public engine::Component {
public:
    // What the hole brush is called on its face and in the brush line.
    static constexpr std::string_view HoleName = "HOLE";

    engine::ui::Image* icon = nullptr;
    engine::ui::Text* txtName = nullptr;
    engine::ui::Button* btnOnclick = nullptr;
    ::TARGET_TYPE TARGET_TYPE = ::TARGET_TYPE::NONE;
    ::GRID_TYPE GRID_TYPE = ::GRID_TYPE::NONE;
    // Paints a hole: a cell of type NONE, which never carries a target.
    bool IsHole = false;

    // A target brush: icon from the map maker's interface atlas, labelled with the value's name.
    void Init(::TARGET_TYPE type);
    // A cell brush: icon from the map maker's gameplay atlas, labelled with the value's name.
    // NONE makes the hole brush (see InitHole).
    void Init(::GRID_TYPE type);
    // The hole brush: the interface atlas's empty frame, labelled HoleName.
    void InitHole();

    // Becomes the current brush; the marker shows the brush's picture (it keeps its picture when
    // the brush has none).
    void OnClick();

    // The brush's picture (the interface sprite of a target kind, the gameplay sprite of a cell
    // type, the interface's empty frame "NONE" for the hole); null when the map maker or the
    // sprite is missing.
    [[nodiscard]] const engine::Sprite* Picture() const;
    // "WET", "CARROT", "HOLE": the name of what it paints.
    [[nodiscard]] std::string_view Name() const;

protected:
    // Binds btnOnclick (wired by the template) to OnClick.
    void Awake() override;

private:
    void ShowFace();
};
