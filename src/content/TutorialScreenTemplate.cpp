// The tutorial overlay. Layout 1 darkens everything around the focus frame and takes only a tap
// inside the frame; layout 2 shows the moving hand and lets every touch through to the board, so
// the slimes under the hand can be dragged; layout 3 rings two things of the screen, each with a
// line above it, and takes a tap anywhere. The guide text box lies over all of them; the lesson
// places it under the goal row.

#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "content/ScreenParts.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/pfb_TutorialPanel.h"
#include "ui/Empty4Raycast.h"

namespace {

// Far enough past any screen edge, reference pixels.
constexpr float kBeyondScreen = 6000.0f;
// The light shade of the info layout: the rings and lines stand out, the game still shows.
constexpr glm::vec4 kInfoShade{0.05f, 0.06f, 0.12f, 0.35f};
// The thickness of a callout's ring, reference pixels.
constexpr float kRingWidth = 8.0f;

// One dark band beside the focus frame: anchored to one of the frame's edges and reaching
// kBeyondScreen outwards. The bands catch touches, so a tap outside the frame does nothing.
void DimBand(engine::GameObject& parent, std::string name, glm::vec2 anchorMin, glm::vec2 anchorMax,
             glm::vec2 pivot, glm::vec2 size) {
    engine::GameObject& band = parent.GetWorld().CreateObject(std::move(name), &parent);
    auto& rect = band.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.Pivot = pivot;
    rect.SizeDelta = size;
    band.AddComponent<engine::ui::Image>().Color = ScreenParts::Dim;
}

// A ring of four gold bars along the inside of its rectangle: it keeps its thickness whatever
// shape the rectangle takes, a wide meter or a square bin.
engine::ui::RectTransform& Ring(engine::GameObject& parent, std::string name) {
    engine::GameObject& ring = UiKit::Node(parent, std::move(name), {0.5f, 0.5f}, {300.0f, 300.0f});
    DimBand(ring, "RingTop", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, kRingWidth});
    DimBand(ring, "RingBottom", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, kRingWidth});
    DimBand(ring, "RingLeft", {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {kRingWidth, 0.0f});
    DimBand(ring, "RingRight", {1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {kRingWidth, 0.0f});
    for (engine::GameObject* bar : ring.GetChildren()) {
        auto* image = bar->GetComponent<engine::ui::Image>();
        image->Color = UiKit::Gold;
        image->RaycastTarget = false;
    }
    return *ring.GetComponent<engine::ui::RectTransform>();
}

// The veil with a hole where the frame is: four bands around it, moving and sizing with it.
engine::GameObject& Veil(engine::GameObject& frame) {
    engine::GameObject& veil = UiKit::Fill(frame, "panel");
    // Top and bottom bands run the full width; the left and right ones fill the gap between, so
    // where two bands meet on a fraction of a pixel the seam runs only beside the frame, under
    // its glow, never across the whole screen.
    DimBand(veil, "VeilTop", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f},
            {2.0f * kBeyondScreen, kBeyondScreen});
    DimBand(veil, "VeilBottom", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.0f},
            {2.0f * kBeyondScreen, kBeyondScreen});
    DimBand(veil, "VeilLeft", {0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.5f}, {kBeyondScreen, 0.0f});
    DimBand(veil, "VeilRight", {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {kBeyondScreen, 0.0f});
    return veil;
}

}  // namespace

void ScreenParts::BuildTutorialPanel(engine::GameObject& root) {
    UiKit::MakeScreen(root, TutorialOrder);
    auto& screen = root.AddComponent<pfb_TutorialPanel>();

    // Layout 1: the focus frame over what is to be tapped.
    engine::GameObject& focusLayout = UiKit::Fill(root, "LayoutForcus");
    screen.LayoutForcus = &focusLayout;
    // Under everything else: a tap that misses the frame and the veil still goes nowhere.
    UiKit::Fill(focusLayout, "TouchCatcher").AddComponent<Empty4Raycast>();
    auto& frame =
        Picture(focusLayout, "rectangleFocus", "FocusFrame", {0.5f, 0.5f}, {360.0f, 360.0f});
    frame.RaycastTarget = false;
    engine::GameObject& frameObject = frame.GetGameObject();
    screen.rectangleFocus = frameObject.GetComponent<engine::ui::RectTransform>();
    screen.panel = &Veil(frameObject);
    auto& glow = Picture(frameObject, "FX_Tutorial", "FocusFrame", {0.5f, 0.5f}, {420.0f, 420.0f},
                         {0.0f, 0.0f}, {1.0f, 0.95f, 0.6f, 0.6f});
    glow.RaycastTarget = false;
    screen.FX_Tutorial = &glow.GetGameObject();
    // The frame itself is the button that advances the lesson.
    engine::GameObject& click = UiKit::Fill(frameObject, "btnClick");
    click.AddComponent<Empty4Raycast>();
    screen.btnClick = &click.AddComponent<engine::ui::Button>();

    // Layout 2: the hand showing the drag. Nothing here catches a touch.
    engine::GameObject& handLayout = UiKit::Fill(root, "LayoutMoveHand");
    screen.LayoutMoveHand = &handLayout;
    auto& hand = Picture(handLayout, "HandTut", "Hand", {0.0f, 0.0f}, {180.0f, 180.0f});
    hand.RaycastTarget = false;
    auto* handRect = hand.GetGameObject().GetComponent<engine::ui::RectTransform>();
    // The lesson places the hand one width to the right of the point it shows; this pivot puts
    // the fingertip of the picture (near its top, 0.42 of its width from the left) on the point.
    handRect->Pivot = {1.42f, 0.15f};
    screen.HandTut = handRect;
    handLayout.SetActive(false);

    // Layout 3: two rings with a line of text above each, over a screen that takes a tap anywhere.
    engine::GameObject& infoLayout = UiKit::Fill(root, "LayoutInfo");
    screen.LayoutInfo = &infoLayout;
    engine::GameObject& close = UiKit::Fill(infoLayout, "btnInfoClose");
    close.AddComponent<engine::ui::Image>().Color = kInfoShade;
    screen.btnInfoClose = &close.AddComponent<engine::ui::Button>();
    for (std::size_t index = 0; index < screen.InfoCallouts.size(); ++index) {
        const std::string number = "0" + std::to_string(index + 1);
        pfb_TutorialPanel::Callout& callout = screen.InfoCallouts[index];
        callout.Ring = &Ring(infoLayout, "InfoRing" + number);
        auto& zone =
            Picture(infoLayout, "InfoTxtZone" + number, "Panel", {0.5f, 0.5f}, {1000.0f, 150.0f});
        zone.RaycastTarget = false;
        callout.Zone = zone.GetGameObject().GetComponent<engine::ui::RectTransform>();
        callout.Txt = &Label(zone.GetGameObject(), "InfoTxt" + number, "", 44, {0.5f, 0.5f},
                             {980.0f, 150.0f}, {0.0f, 0.0f}, UiKit::Ink);
    }
    Label(infoLayout, "InfoTapHint", "Tap anywhere to play", 40, {0.5f, 1.0f}, {800.0f, 70.0f},
          {0.0f, -55.0f}, UiKit::Gold);
    infoLayout.SetActive(false);

    // The guide text, over every layout; the lesson moves it under the goal row. It is read, not
    // touched.
    auto& guideZone =
        Picture(root, "GuideTxtZone", "Panel", {0.5f, 0.0f}, {1000.0f, 110.0f}, {0.0f, 440.0f});
    guideZone.RaycastTarget = false;
    screen.GuideTxtZone = &guideZone.GetGameObject();
    screen.GuideTxt = &Label(guideZone.GetGameObject(), "GuideTxt", "", 56, {0.5f, 0.5f},
                             {980.0f, 110.0f}, {0.0f, 0.0f}, UiKit::Ink);
    guideZone.GetGameObject().SetActive(false);
}
