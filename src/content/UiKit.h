#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// Small helpers for authoring screen layouts in code. Units are reference pixels of the
// 1080 x 1920 layout, x right, y down; `anchor` is a fraction of the parent's rectangle and
// `position` the offset of the object's centre from that point.
namespace UiKit {

inline constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 Ink{0.16f, 0.18f, 0.26f, 1.0f};
inline constexpr glm::vec4 Gold{1.0f, 0.86f, 0.35f, 1.0f};
inline constexpr glm::vec4 Orange{1.0f, 0.62f, 0.18f, 1.0f};
inline constexpr glm::vec4 Shadow{0.0f, 0.0f, 0.0f, 0.55f};

// Makes `root` a screen: a canvas drawn above the world, the reference scaling rule, a
// visibility group and the two rules for unusually short or tall displays.
void MakeScreen(engine::GameObject& root, int sortOrder);

// An empty rectangle of fixed size.
engine::GameObject& Node(engine::GameObject& parent, std::string name, glm::vec2 anchor,
                         glm::vec2 size, glm::vec2 position = {0.0f, 0.0f});
// A rectangle filling its parent minus margins.
engine::GameObject& Fill(engine::GameObject& parent, std::string name, float margin = 0.0f);

// A picture from the interface atlas (a plain colour when `spriteKey` is empty).
engine::ui::Image& Picture(engine::GameObject& parent, std::string name, std::string_view spriteKey,
                           glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0.0f, 0.0f},
                           glm::vec4 tint = White);
// A picture that fills its parent.
engine::ui::Image& Backdrop(engine::GameObject& parent, std::string name,
                            std::string_view spriteKey, glm::vec4 tint = White);

// Centred text.
engine::ui::Text& Label(engine::GameObject& parent, std::string name, std::string text,
                        int fontSize, glm::vec2 anchor, glm::vec2 size,
                        glm::vec2 position = {0.0f, 0.0f}, glm::vec4 color = White);
// Centred text over a soft drop shadow (a copy drawn just below it), for text on pictures.
// The shadow follows the text it was made with; it is not updated when the text changes.
engine::ui::Text& ShadowedLabel(engine::GameObject& parent, std::string name, std::string text,
                                int fontSize, glm::vec2 anchor, glm::vec2 size,
                                glm::vec2 position = {0.0f, 0.0f}, glm::vec4 color = White);

// Centred text in a dark outline (Ink unless told), for numbers over pictures: it reads on light
// and dark alike.
engine::ui::Text& OutlinedLabel(engine::GameObject& parent, std::string name, std::string text,
                                int fontSize, glm::vec2 anchor, glm::vec2 size,
                                glm::vec2 position = {0.0f, 0.0f}, glm::vec4 color = White,
                                glm::vec4 outline = Ink);
// Gives a label a dark outline in proportion to its size.
void Outline(engine::ui::Text& label, glm::vec4 outline = Ink);

// A button with a picture and an optional centred caption.
engine::ui::Button& MakeButton(engine::GameObject& parent, std::string name,
                               std::string_view spriteKey, std::string caption, glm::vec2 anchor,
                               glm::vec2 size, glm::vec2 position = {0.0f, 0.0f});

// A button that costs coins: a coin and the price side by side on its face. Turned off while the
// player cannot pay (Button::SetInteractable), it shows the flat grey face the atlas offers
// ("ButtonGrey") under the disabled tint, or its own face darkened while the atlas has none.
struct PriceButton {
    engine::ui::Button* Button = nullptr;
    engine::ui::Text* Price = nullptr;
};
PriceButton MakePriceButton(engine::GameObject& parent, std::string name,
                            std::string_view spriteKey, std::string priceName, int price,
                            glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0.0f, 0.0f});

}  // namespace UiKit
