#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/ui/Rect.h"
#include "ui/UIBehavior.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

// The tutorial's overlay: a dark backdrop around a focus frame, a moving hand or a guide text,
// and a button whose press advances the lesson. A third layout names two things on the screen at
// once: a ring around each and a line of text above it, closed by a tap anywhere.
//
// Positions handed to the panel are screen pixels, with y down like every screen point of the
// game: the focus frame takes them relative to the screen centre, the hand relative to the
// top-left corner (as the main camera reports them). Sizes are reference pixels of the 1080 x
// 1920 layout.
class pfb_TutorialPanel : public UIBehavior {
public:
    // One run of the hand from the first point to the second, then the pause before it starts
    // over. Real seconds: the hand keeps moving whatever the game clock does.
    static constexpr float HandMoveSeconds = 1.4f;
    static constexpr float HandPauseSeconds = 0.5f;
    // Reference pixels between the guide text box and what it is placed under, and between a
    // callout's ring and its target or its text box.
    static constexpr float GuideGap = 12.0f;
    static constexpr float CalloutRingMargin = 18.0f;
    static constexpr float CalloutGap = 10.0f;
    // The smallest font a line is shrunk to so that it fits its box, reference pixels.
    static constexpr int MinFontSize = 24;

    // One named thing of the info layout: the ring around it and the text box above the ring.
    struct Callout {
        engine::ui::RectTransform* Ring = nullptr;
        engine::ui::RectTransform* Zone = nullptr;
        engine::ui::Text* Txt = nullptr;
    };

    engine::ui::RectTransform* rectangleFocus = nullptr;
    engine::GameObject* panel = nullptr;
    engine::ui::Button* btnClick = nullptr;
    engine::GameObject* FX_Tutorial = nullptr;
    // The horizontal scale of FX_Tutorial as authored, read when the panel is created.
    float ScaleFXVal = 1.0f;
    // The size of rectangleFocus as authored, read when the panel is created.
    glm::vec2 InitSizeDelta{0.0f};
    engine::GameObject* LayoutForcus = nullptr;
    engine::GameObject* LayoutMoveHand = nullptr;
    engine::GameObject* GuideTxtZone = nullptr;
    engine::ui::Text* GuideTxt = nullptr;
    engine::ui::RectTransform* HandTut = nullptr;
    // Layout 3: the two callouts and the full-screen button that closes the layout.
    engine::GameObject* LayoutInfo = nullptr;
    std::array<Callout, 2> InfoCallouts{};
    engine::ui::Button* btnInfoClose = nullptr;

    // Hiding the panel also stops its running routines and tweens (the moving hand).
    void ActiveNormalPopup(bool active) override;

    // Layout 1 shows the focus frame, layout 2 the moving hand, layout 3 the two callouts; any
    // other value shows none of them. The guide text box is shown or hidden by SetGuideText
    // alone.
    void SetLayoutVersion(int version);
    // Frames the area of `rectSize` x `scale` (reference pixels) at `rectPos` (screen pixels from
    // the screen centre) shifted by `offset` (x, y in screen pixels, z the frame's depth); the
    // backdrop shows when `withPanel`. The effect around the frame is scaled to match. The frame
    // lands within half a pixel of the point, its edges on pixel boundaries.
    void SetFocus(glm::vec2 rectPos, glm::vec2 rectSize, float scale, bool withPanel,
                  glm::vec3 offset);
    // The same framing around an existing interface rectangle: its position shifted by `offset`,
    // its size x `scale`. Nothing for a null rectangle.
    void SetFocus(const engine::ui::RectTransform* trans, float scale, bool withPanel,
                  glm::vec3 offset);
    // Hides the guide text and loops the hand from `anchorStart` to `anchorEnd` (screen pixels
    // from the top-left; z unused): HandMoveSeconds of linear motion, then HandPauseSeconds
    // still, over and over. The hand's anchored x is shifted by its own width. Replaces a hand
    // loop already running.
    void SetFocusDrag(glm::vec3 anchorStart, glm::vec3 anchorEnd);
    // Shows the guide text box with `txt`, its font shrunk (to MinFontSize at least) until the
    // line fits the box. An empty text hides the box.
    void SetGuideText(const std::string& txt);
    // Moves the guide text box, centred across the screen, so that its top edge lies GuideGap
    // under `above` (screen pixels): the box never covers what it is placed under.
    void PlaceGuideTextBelow(const engine::ui::Rect& above);
    // Callout `index` (0 or 1) of the info layout: its ring around `target` (screen pixels) with
    // CalloutRingMargin to spare, its text box centred across the screen just above the ring,
    // showing `txt` (a '\n' starts a second row) shrunk to fit. Nothing for another index.
    void SetCallout(std::size_t index, const engine::ui::Rect& target, const std::string& txt);
    // The button's only action from now on (the frame's button and the info layout's, whichever
    // is showing): every earlier listener is removed. An empty callback leaves the buttons doing
    // nothing.
    void AddEventCallback(std::function<void()> callback);

protected:
    void Awake() override;

private:
    // Screen pixels to the reference pixels of the panel's layout.
    [[nodiscard]] float CanvasScale() const;
    void ScaleEffect(glm::vec2 rectSize, float scale);
    // The frame's place moved by less than a pixel so that its edges fall between pixels.
    [[nodiscard]] glm::vec2 OnWholePixels(glm::vec2 screenPoint) const;

    // The font sizes as authored, which each new line starts from before it is fitted.
    int m_GuideFontSize = 0;
    std::array<int, 2> m_CalloutFontSizes{};
};
