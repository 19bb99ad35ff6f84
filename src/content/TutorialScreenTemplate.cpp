// The tutorial overlay: veil, focus frame, moving hand, guide text and the touch catcher.

#include <string>

#include "content/ScreenParts.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Constant.h"
#include "meta/pfb_TutorialPanel.h"
#include "ui/Empty4Raycast.h"

using ScreenParts::Dim;
using ScreenParts::PopupFrame;
using UiKit::Backdrop;
using UiKit::Label;
using UiKit::MakeButton;
using UiKit::Node;
using UiKit::Picture;

void ScreenParts::BuildTutorialPanel(engine::GameObject& root) {
    UiKit::MakeScreen(root, TutorialOrder);
    auto& screen = root.AddComponent<pfb_TutorialPanel>();

    screen.panel = &Backdrop(root, "panel", "", Dim).GetGameObject();
    // The whole screen is the button that advances the lesson.
    engine::GameObject& click = UiKit::Fill(root, "btnClick");
    click.AddComponent<Empty4Raycast>();
    screen.btnClick = &click.AddComponent<engine::ui::Button>();

    engine::GameObject& focusLayout = UiKit::Fill(root, "LayoutForcus");
    auto& frame =
        Picture(focusLayout, "rectangleFocus", "FocusFrame", {0.5f, 0.5f}, {360.0f, 360.0f});
    frame.RaycastTarget = false;
    screen.rectangleFocus = frame.GetGameObject().GetComponent<engine::ui::RectTransform>();
    auto& glow = Picture(frame.GetGameObject(), "FX_Tutorial", "FocusFrame", {0.5f, 0.5f},
                         {420.0f, 420.0f}, {0.0f, 0.0f}, {1.0f, 0.95f, 0.6f, 0.6f});
    glow.RaycastTarget = false;
    screen.FX_Tutorial = &glow.GetGameObject();
    screen.LayoutForcus = &focusLayout;

    engine::GameObject& handLayout = UiKit::Fill(root, "LayoutMoveHand");
    auto& hand =
        Picture(handLayout, "HandTut", "Hand", {0.0f, 1.0f}, {180.0f, 180.0f}, {540.0f, -900.0f});
    hand.RaycastTarget = false;
    screen.HandTut = hand.GetGameObject().GetComponent<engine::ui::RectTransform>();
    screen.LayoutMoveHand = &handLayout;
    handLayout.SetActive(false);

    auto& guideZone =
        Picture(root, "GuideTxtZone", "Panel", {0.5f, 1.0f}, {940.0f, 260.0f}, {0.0f, -260.0f});
    guideZone.RaycastTarget = false;
    screen.GuideTxtZone = &guideZone.GetGameObject();
    screen.GuideTxt = &Label(guideZone.GetGameObject(), "GuideTxt", "Tap the well!", 60,
                             {0.5f, 0.5f}, {880.0f, 220.0f}, {0.0f, 0.0f}, UiKit::Ink);
}
