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

// One brush of the map maker's palette: it paints either a cell type or a target kind, never
// both (exactly one of GRID_TYPE and TARGET_TYPE is not NONE once initialised). Tapping it makes
// it the current brush.
class DrawItem : public engine::Component {
public:
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* txtName = nullptr;
    engine::ui::Button* btnOnclick = nullptr;
    ::TARGET_TYPE TARGET_TYPE = ::TARGET_TYPE::NONE;
    ::GRID_TYPE GRID_TYPE = ::GRID_TYPE::NONE;

    // A target brush: icon from the map maker's interface atlas, labelled with the value's name.
    void Init(::TARGET_TYPE type);
    // A cell brush: icon from the map maker's gameplay atlas, labelled with the value's name.
    void Init(::GRID_TYPE type);

    // Becomes the current brush; the marker shows the brush's picture (it keeps its picture when
    // the brush has none).
    void OnClick();

    // The brush's picture (the interface sprite of a target kind, the gameplay sprite of a cell
    // type); null when the map maker or the sprite is missing.
    [[nodiscard]] const engine::Sprite* Picture() const;
    // "WET", "CARROT": the name of what it paints.
    [[nodiscard]] std::string_view Name() const;

protected:
    // Binds btnOnclick (wired by the template) to OnClick.
    void Awake() override;
};
