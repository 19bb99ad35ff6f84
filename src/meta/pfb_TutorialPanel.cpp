#include "meta/pfb_TutorialPanel.h"

#include <glm/common.hpp>
#include <memory>
#include <utility>

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
// A ratio of a size to the authored one; an authored size of 0 gives no ratio to scale by.
float Ratio(float size, float authored) {
    return authored > 0.0f ? size / authored : 1.0f;
}

// Sets `txt` at `authoredSize`, then shrinks the font step by step until the text fits inside
// `box` (reference pixels) or reaches the smallest size.
void FitText(engine::ui::Text& label, const std::string& txt, int authoredSize, glm::vec2 box) {
    constexpr int Step = 2;
    label.SetText(txt);
    label.FontSize = authoredSize;
    while (label.FontSize - Step >= pfb_TutorialPanel::MinFontSize) {
        const glm::vec2 size = label.PreferredSize();
        if (size.x <= box.x && size.y <= box.y) {
            break;
        }
        label.FontSize -= Step;
    }
}

// The space a text has inside its box: the box's rectangle less a margin on every side.
glm::vec2 TextRoom(const engine::ui::Text& label) {
    constexpr float Margin = 20.0f;
    const auto* rect = label.GetGameObject().GetComponent<engine::ui::RectTransform>();
    return rect != nullptr ? glm::max(rect->SizeDelta - glm::vec2(2.0f * Margin), glm::vec2(0.0f))
                           : glm::vec2(0.0f);
}
}  // namespace

void pfb_TutorialPanel::Awake() {
    UIBehavior::Awake();
    // The authored look, which every framing scales from. The template's fields are wired before
    // its components wake.
    if (FX_Tutorial != nullptr) {
        ScaleFXVal = FX_Tutorial->transform.LocalScale.x;
    }
    if (rectangleFocus != nullptr) {
        InitSizeDelta = rectangleFocus->SizeDelta;
    }
    if (GuideTxt != nullptr) {
        m_GuideFontSize = GuideTxt->FontSize;
    }
    for (std::size_t index = 0; index < InfoCallouts.size(); ++index) {
        if (InfoCallouts[index].Txt != nullptr) {
            m_CalloutFontSizes[index] = InfoCallouts[index].Txt->FontSize;
        }
    }
}

void pfb_TutorialPanel::ActiveNormalPopup(bool active) {
    UIBehavior::ActiveNormalPopup(active);
    if (active) {
        return;
    }
    StopAllRoutines();
    engine::Tweens::Kill(static_cast<const engine::Object*>(this), false);
    for (engine::GameObject* moving :
         {FX_Tutorial, LayoutForcus, LayoutMoveHand, GuideTxtZone, panel}) {
        if (moving != nullptr) {
            engine::Tweens::Kill(moving, false);
        }
    }
    if (rectangleFocus != nullptr) {
        engine::Tweens::Kill(&rectangleFocus->GetGameObject(), false);
    }
    if (HandTut != nullptr) {
        engine::Tweens::Kill(&HandTut->GetGameObject(), false);
    }
}

void pfb_TutorialPanel::SetLayoutVersion(int version) {
    if (LayoutForcus != nullptr) {
        LayoutForcus->SetActive(version == 1);
    }
    if (LayoutMoveHand != nullptr) {
        LayoutMoveHand->SetActive(version == 2);
    }
    if (LayoutInfo != nullptr) {
        LayoutInfo->SetActive(version == 3);
    }
}

glm::vec2 pfb_TutorialPanel::OnWholePixels(glm::vec2 screenPoint) const {
    // The backdrop's bands meet along the frame's edges; an edge through the middle of a pixel
    // row would be drawn by both bands, a darker line across the screen.
    const glm::vec2 size = rectangleFocus->GetScreenRect().Size();
    const glm::vec2 corner = glm::round(screenPoint - size * rectangleFocus->Pivot);
    return corner + size * rectangleFocus->Pivot;
}

float pfb_TutorialPanel::CanvasScale() const {
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(GetGameObject());
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

void pfb_TutorialPanel::ScaleEffect(glm::vec2 rectSize, float scale) {
    if (FX_Tutorial == nullptr) {
        return;
    }
    FX_Tutorial->transform.LocalScale = {ScaleFXVal * Ratio(rectSize.x, InitSizeDelta.x) * scale,
                                         ScaleFXVal * Ratio(rectSize.y, InitSizeDelta.y) * scale,
                                         0.0f};
    if (rectangleFocus == nullptr) {
        return;
    }
    // Centred on the frame wherever the effect sits in the layout.
    if (auto* effect = FX_Tutorial->GetComponent<engine::ui::RectTransform>()) {
        effect->SetScreenPosition(rectangleFocus->GetScreenPosition());
    }
}

void pfb_TutorialPanel::SetFocus(glm::vec2 rectPos, glm::vec2 rectSize, float scale, bool withPanel,
                                 glm::vec3 offset) {
    GetGameObject().SetActive(true);
    if (panel != nullptr) {
        panel->SetActive(withPanel);
    }
    if (rectangleFocus == nullptr) {
        return;
    }
    rectangleFocus->GetGameObject().SetActive(true);
    // The size first: the pivot, which the screen position places, depends on it.
    rectangleFocus->SizeDelta = rectSize * scale;
    const glm::vec2 screenCentre = glm::vec2(GetWorld().ScreenSize()) * 0.5f;
    rectangleFocus->SetScreenPosition(
        OnWholePixels(screenCentre + rectPos + glm::vec2(offset.x, offset.y)));
    rectangleFocus->GetGameObject().transform.LocalPosition.z = offset.z;
    ScaleEffect(rectSize, scale);
}

void pfb_TutorialPanel::SetFocus(const engine::ui::RectTransform* trans, float scale,
                                 bool withPanel, glm::vec3 offset) {
    if (trans == nullptr) {
        return;
    }
    // The target's drawn size, back in the reference pixels the frame is sized in.
    const glm::vec2 size = trans->GetScreenRect().Size() / CanvasScale();
    const glm::vec2 screenCentre = glm::vec2(GetWorld().ScreenSize()) * 0.5f;
    SetFocus(trans->GetScreenPosition() - screenCentre, size, scale, withPanel, offset);
}

void pfb_TutorialPanel::SetFocusDrag(glm::vec3 anchorStart, glm::vec3 anchorEnd) {
    if (GuideTxtZone != nullptr) {
        GuideTxtZone->SetActive(false);
    }
    if (HandTut == nullptr) {
        return;
    }
    engine::Tweens::Kill(static_cast<const engine::Object*>(this), false);
    // The hand's width, in screen pixels, beside each point.
    const glm::vec2 shift{HandTut->SizeDelta.x * CanvasScale(), 0.0f};
    HandTut->SetScreenPosition(glm::vec2(anchorEnd.x, anchorEnd.y) + shift);
    const glm::vec2 to = HandTut->GetAnchoredPosition();
    HandTut->SetScreenPosition(glm::vec2(anchorStart.x, anchorStart.y) + shift);
    const glm::vec2 from = HandTut->GetAnchoredPosition();

    engine::Weak<engine::ui::RectTransform> hand(HandTut);
    engine::TweenHandle move =
        engine::Tweens::Value(from, to, HandMoveSeconds, [hand](const glm::vec2& position) {
            if (engine::ui::RectTransform* rect = hand.Get()) {
                rect->SetAnchoredPosition(position);
            }
        });
    move.SetEase(engine::Ease::LINEAR);
    engine::Tweens::NewSequence()
        .Append(move)
        .AppendInterval(HandPauseSeconds)
        .SetLoops(-1)
        .SetRealTime()
        .SetTarget(*this);
}

void pfb_TutorialPanel::SetGuideText(const std::string& txt) {
    if (GuideTxtZone != nullptr) {
        GuideTxtZone->SetActive(!txt.empty());
    }
    if (GuideTxt != nullptr) {
        FitText(*GuideTxt, txt, m_GuideFontSize > 0 ? m_GuideFontSize : GuideTxt->FontSize,
                TextRoom(*GuideTxt));
    }
}

void pfb_TutorialPanel::PlaceGuideTextBelow(const engine::ui::Rect& above) {
    auto* zone =
        GuideTxtZone != nullptr ? GuideTxtZone->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (zone == nullptr) {
        return;
    }
    const glm::vec2 size = zone->GetScreenRect().Size();
    const float top = above.Max.y + GuideGap * CanvasScale();
    const glm::vec2 centre{static_cast<float>(GetWorld().ScreenSize().x) * 0.5f,
                           top + size.y * 0.5f};
    zone->SetScreenPosition(centre + (zone->Pivot - glm::vec2(0.5f)) * size);
}

void pfb_TutorialPanel::SetCallout(std::size_t index, const engine::ui::Rect& target,
                                   const std::string& txt) {
    if (index >= InfoCallouts.size()) {
        return;
    }
    const Callout& callout = InfoCallouts[index];
    const float scale = CanvasScale();
    float ringTop = target.Min.y;
    if (callout.Ring != nullptr) {
        const glm::vec2 margin(CalloutRingMargin * scale);
        const glm::vec2 size = target.Size() + 2.0f * margin;
        callout.Ring->SizeDelta = size / scale;
        callout.Ring->SetScreenPosition(target.Center() + (callout.Ring->Pivot - 0.5f) * size);
        ringTop = target.Min.y - margin.y;
    }
    if (callout.Zone != nullptr) {
        const glm::vec2 size = callout.Zone->GetScreenRect().Size();
        const glm::vec2 centre{static_cast<float>(GetWorld().ScreenSize().x) * 0.5f,
                               ringTop - CalloutGap * scale - size.y * 0.5f};
        callout.Zone->SetScreenPosition(centre + (callout.Zone->Pivot - 0.5f) * size);
    }
    if (callout.Txt != nullptr) {
        const int authored =
            m_CalloutFontSizes[index] > 0 ? m_CalloutFontSizes[index] : callout.Txt->FontSize;
        FitText(*callout.Txt, txt, authored, TextRoom(*callout.Txt));
    }
}

void pfb_TutorialPanel::AddEventCallback(std::function<void()> callback) {
    // Both buttons share the one action: only one of them shows at a time.
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    for (engine::ui::Button* button : {btnClick, btnInfoClose}) {
        if (button == nullptr) {
            continue;
        }
        button->OnClick.RemoveAllListeners();
        // The press runs a copy of the listener, which keeps the action alive even when the
        // action itself hands the buttons the next step's.
        button->OnClick.AddListener([shared] {
            if (*shared) {
                (*shared)();
            }
        });
    }
}
