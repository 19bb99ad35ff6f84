/*
 * Builds screen layouts out of engine objects: each helper creates a child under the given parent,
 * adds its components and hands back the part a caller goes on to adjust. The helpers stack: Node
 * and Fill make the bare rectangles, Picture, Backdrop and Label put a graphic on them, and the
 * button helpers combine those. Nothing is kept between calls, so a layout is only the tree of
 * objects under its root, and the references returned point into that tree.
 */
#include "content/UiKit.h"

#include <algorithm>

#include "content/ArtLookup.h"
#include "engine/Atlas.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/AssetsManager.h"
#include "flow/Facade.h"
#include "ui/ScreenLayoutRules.h"

namespace UiKit {

namespace {
// Halfway between fitting the width and the height of the reference layout.
constexpr float kDefaultMatch = 0.5f;
// A button's caption for each reference pixel of the button's height.
constexpr float kCaptionPerHeight = 0.42f;
// A price button's coin, for each pixel of its height, and the margin left of it, for each
// pixel of its width.
constexpr float kPriceCoinPerHeight = 0.6f;
constexpr float kPriceMarginPerWidth = 0.12f;
// An outline's width for each reference pixel of font size: thick enough to hold the glyphs
// apart from any picture, thin enough to keep their holes open.
constexpr float kOutlinePerFontSize = 0.09f;

}  // namespace

// All five components go on the root itself, not on a child. The order decides which screen covers
// which: the test banner passes 90 and the full-screen test ad 100, so the ad lies over the
// banner.
void MakeScreen(engine::GameObject& root, int sortOrder) {
    root.AddComponent<engine::ui::Canvas>().SortOrder = sortOrder;
    root.AddComponent<engine::ui::CanvasScaler>().MatchWidthOrHeight = kDefaultMatch;
    root.AddComponent<engine::ui::CanvasGroup>();
    root.AddComponent<AddRenderCamera2Canvas>();
    root.AddComponent<FixResolution>();
}

// The rectangle is held by its centre, so a part at the left edge needs half its width as offset:
// 230 wide at x 150 spans 35 to 265. A caller that needs another hold point sets Pivot afterwards,
// as the tutorial's hand does.
engine::GameObject& Node(engine::GameObject& parent, std::string name, glm::vec2 anchor,
                         glm::vec2 size, glm::vec2 position) {
    engine::GameObject& object = parent.GetWorld().CreateObject(std::move(name), &parent);
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    rect.SetFixed(anchor, size, position);
    rect.Pivot = {0.5f, 0.5f};  // `position` places the centre
    return object;
}

// The one margin applies to all four sides, and the rectangle has no graphic until the caller adds
// one.
engine::GameObject& Fill(engine::GameObject& parent, std::string name, float margin) {
    engine::GameObject& object = parent.GetWorld().CreateObject(std::move(name), &parent);
    object.AddComponent<engine::ui::RectTransform>().SetStretch(margin, margin, margin, margin);
    return object;
}

// Returns the image, not its object, so callers can switch off RaycastTarget at once or reach the
// object through GetGameObject.
engine::ui::Image& Picture(engine::GameObject& parent, std::string name, std::string_view spriteKey,
                           glm::vec2 anchor, glm::vec2 size, glm::vec2 position, glm::vec4 tint) {
    engine::GameObject& object = Node(parent, std::move(name), anchor, size, position);
    auto& image = object.AddComponent<engine::ui::Image>();
    image.SetSprite(InterfaceSprite(spriteKey));
    image.Color = tint;
    return image;
}

engine::ui::Image& Backdrop(engine::GameObject& parent, std::string name,
                            std::string_view spriteKey, glm::vec4 tint) {
    engine::GameObject& object = Fill(parent, std::move(name));
    auto& image = object.AddComponent<engine::ui::Image>();
    image.SetSprite(InterfaceSprite(spriteKey));
    image.Color = tint;
    return image;
}

engine::ui::Text& Label(engine::GameObject& parent, std::string name, std::string text,
                        int fontSize, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                        glm::vec4 color) {
    engine::GameObject& object = Node(parent, std::move(name), anchor, size, position);
    auto& label = object.AddComponent<engine::ui::Text>();
    label.SetText(std::move(text));
    label.FontSize = fontSize;
    label.HorizontalAlign = engine::ui::HorizontalAlignment::CENTER;
    label.VerticalAlign = engine::ui::VerticalAlignment::MIDDLE;
    label.Color = color;
    // A caption is read, not touched: touches go to what lies under it.
    label.RaycastTarget = false;
    return label;
}

engine::ui::Text& ShadowedLabel(engine::GameObject& parent, std::string name, std::string text,
                                int fontSize, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                                glm::vec4 color) {
    // Y runs down, so a positive offset drops the copy: at font size 50 it lies 3 pixels lower.
    const glm::vec2 drop(0.0f, static_cast<float>(fontSize) * 0.06f);
    // Name and text are copied here because the call below moves them away; swapping the two calls
    // would leave the shadow with moved-from strings.
    Label(parent, name + "Shadow", text, fontSize, anchor, size, position + drop, Shadow);
    return Label(parent, std::move(name), std::move(text), fontSize, anchor, size, position, color);
}

engine::ui::Text& OutlinedLabel(engine::GameObject& parent, std::string name, std::string text,
                                int fontSize, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                                glm::vec4 color, glm::vec4 outline) {
    engine::ui::Text& label =
        Label(parent, std::move(name), std::move(text), fontSize, anchor, size, position, color);
    Outline(label, outline);
    return label;
}

void Outline(engine::ui::Text& label, glm::vec4 outline) {
    label.OutlineColor = outline;
    // Worked out once from the current FontSize, so set the size first and call again after
    // changing it. Size 44 gives 3.96 pixels; sizes of 22 and less get the floor of 2.
    label.OutlineWidth = std::max(static_cast<float>(label.FontSize) * kOutlinePerFontSize, 2.0f);
}

engine::ui::Button& MakeButton(engine::GameObject& parent, std::string name,
                               std::string_view spriteKey, std::string caption, glm::vec2 anchor,
                               glm::vec2 size, glm::vec2 position) {
    engine::ui::Image& face = Picture(parent, std::move(name), spriteKey, anchor, size, position);
    engine::GameObject& object = face.GetGameObject();
    auto& button = object.AddComponent<engine::ui::Button>();
    // The face is both the picture and the button's target graphic, on the same object.
    button.SetTargetGraphic(&face);
    // An empty caption creates no child at all, which MakePriceButton relies on to lay out its own
    // face.
    if (!caption.empty()) {
        // The cast drops the fraction: a button 130 high gets 54 from 54.6.
        const int fontSize = static_cast<int>(size.y * kCaptionPerHeight);
        Label(object, "Caption", std::move(caption), fontSize, {0.5f, 0.5f}, size);
    }
    return button;
}

PriceButton MakePriceButton(engine::GameObject& parent, std::string name,
                            std::string_view spriteKey, std::string priceName, int price,
                            glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    engine::ui::Button& button =
        MakeButton(parent, std::move(name), spriteKey, "", anchor, size, position);
    button.SetDisabledSprite(InterfaceSprite("ButtonGrey"));
    engine::GameObject& face = button.GetGameObject();
    // The coin on the left half, the price centred on what is left of the face.
    const float coinSize = size.y * kPriceCoinPerHeight;
    // For a face of 300 x 100 the coin is 60 wide and starts at 36, so its centre lies at 66.
    const float coinLeft = size.x * kPriceMarginPerWidth;
    Picture(face, "Coin", "Coin", {0.0f, 0.5f}, {coinSize, coinSize},
            {coinLeft + coinSize * 0.5f, 0.0f})
        .RaycastTarget = false;
    const float textLeft = coinLeft + coinSize;
    // The left margin is taken off again on the right, to balance the face. With 300 x 100 the
    // text starts at 96, is 168 wide and is centred at 180, ending 36 short of the edge. The width
    // stays positive only while the face is wider than about 0.79 of its height.
    const float textWidth = size.x - textLeft - coinLeft;
    engine::ui::Text& label = Label(face, std::move(priceName), std::to_string(price),
                                    static_cast<int>(size.y * kCaptionPerHeight), {0.0f, 0.5f},
                                    {textWidth, size.y}, {textLeft + textWidth * 0.5f, 0.0f});
    // The label holds the price as it was at building time; a caller whose price changes must
    // write the new text through Price.
    return {&button, &label};
}

}  // namespace UiKit
