/*
 * Checks how touches are shared between the interface and colliders in the 3D world. A camera
 * looks down on a flat patch of ground while a button covers the same spot on the screen. A touch
 * goes to the interface first; only when no graphic catches it does it go through the main camera
 * to a collider, whose components are told of the down and the up. Most world tests therefore
 * deactivate the button before touching. The receivers write into a log, which is compared once
 * the frames have run.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TouchDispatcher.h"

namespace {

using engine::PointerPhase;

class TouchLog : public engine::Component {
public:
    TouchLog(std::vector<std::string>& log, std::string name)
        : m_Log(&log), m_Name(std::move(name)) {}
    void OnTouchDown() override { m_Log->push_back(m_Name + " down"); }
    void OnTouchUp() override { m_Log->push_back(m_Name + " up"); }

private:
    std::vector<std::string>* m_Log;
    std::string m_Name;
};

// Which pointer each touch of the world belongs to, as the object hears it: the touching pointer
// and whether the other finger (1 or 2) is down meanwhile.
class PointerLog : public engine::Component {
public:
    explicit PointerLog(std::vector<std::string>& log) : m_Log(&log) {}
    void OnTouchDown() override { Note("down"); }
    void OnTouchUp() override { Note("up"); }

private:
    // Asks the input queue from inside the callback, because the touch callbacks carry no pointer
    // themselves. "down 2, 1 down" means that finger 2 touched while finger 1 was held.
    void Note(const std::string& what) {
        const engine::InputQueue& input = GetWorld().GetInput();
        const int pointer = input.TouchingPointer();
        const int other = pointer == 1 ? 2 : 1;
        m_Log->push_back(what + " " + std::to_string(pointer) + ", " + std::to_string(other) +
                         (input.IsDown(other) ? " down" : " up"));
    }

    std::vector<std::string>* m_Log;
};

// A camera 10 units above the origin looking straight down, a 2 x 2 patch of ground under the
// middle of the 1080 x 1920 screen, and a button over that same middle.
class WorldTouchTest : public uitest::InterfaceTest {
protected:
    WorldTouchTest() {
        engine::GameObject& cameraObject = world.CreateObject("camera");
        // The world's touches depend on this tag; the last test removes it and the collider hears
        // nothing.
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<engine::Camera>();
        cameraObject.transform.LocalPosition = {0.0f, 10.0f, 0.0f};
        cameraObject.transform.LocalRotation =
            glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));

        cell = &world.CreateObject("cell");
        // Flat in y, so it is a patch lying on the ground, facing the camera.
        cell->AddComponent<engine::BoxCollider>().Size = {2.0f, 0.0f, 2.0f};
        cell->AddComponent<TouchLog>(log, "cell");
        // Two listeners on one object show that both are told, in the order they were added.
        cell->AddComponent<TouchLog>(log, "cell second");

        // Covers 440..640 by 860..1060, so its centre is kMiddle.
        engine::GameObject& buttonObject = MakeRect(screen, "button", {440, 860}, {200, 200});
        buttonObject.AddComponent<engine::ui::Image>();
        button = &buttonObject.AddComponent<engine::ui::Button>();
        button->OnClick.AddListener([this] { log.push_back("click"); });
    }

    static constexpr glm::vec2 kMiddle{540, 960};

    std::vector<std::string> log;  // outlives the world's teardown
    // Initialised before the constructor body runs, which needs it as the parent of the button.
    engine::GameObject& screen = MakeScreen("screen");
    engine::GameObject* cell = nullptr;
    engine::ui::Button* button = nullptr;
};

TEST_F(WorldTouchTest, ButtonOverAColliderTakesTheTouch) {
    Tap(kMiddle);
    // The single entry shows both that the click happened and that the cell under the button heard
    // nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"click"}));
}

TEST_F(WorldTouchTest, HiddenScreenLetsTheTouchThroughToTheCollider) {
    auto& group = screen.AddComponent<engine::ui::CanvasGroup>();
    group.Alpha = 0.0f;
    group.BlocksRaycasts = false;
    Tap(kMiddle);
    // Both components hear the down before either hears the up.
    EXPECT_EQ(log, (std::vector<std::string>{"cell down", "cell second down", "cell up",
                                             "cell second up"}));
}

TEST_F(WorldTouchTest, NonInteractableButtonStillBlocksButDoesNotReact) {
    button->Interactable = false;
    Tap(kMiddle);
    EXPECT_TRUE(log.empty());
    // The hit is still the button's own graphic, so the empty log comes from refusing the touch
    // and not from missing the button.
    EXPECT_EQ(engine::ui::TouchDispatcher::RaycastInterface(world, kMiddle),
              button->GetGameObject().GetComponent<engine::ui::Graphic>());
}

TEST_F(WorldTouchTest, TouchUpReachesTheObjectThatGotTheDownAfterThePointerMovedOff) {
    button->GetGameObject().SetActive(false);
    Push(PointerPhase::DOWN, kMiddle);
    Frame();
    const auto& dispatcher = engine::ui::InterfaceRoot::Find(world)->GetTouchDispatcher();
    // The target is held between frames under the pointer's number; Push uses 0 when none is
    // given.
    EXPECT_EQ(dispatcher.PressTarget(0), cell);
    Push(PointerPhase::MOVE, {50, 50});
    Push(PointerPhase::UP, {50, 50});  // over nothing at all
    Frame();
    // The up goes to the remembered cell although the pointer ended far from it. No new search is
    // made at the release.
    EXPECT_EQ(log, (std::vector<std::string>{"cell down", "cell second down", "cell up",
                                             "cell second up"}));
    EXPECT_EQ(dispatcher.PressTarget(0), nullptr);
}

TEST_F(WorldTouchTest, EachTouchOfTheWorldIsToldWithItsOwnPointer) {
    button->GetGameObject().SetActive(false);
    engine::GameObject& other = world.CreateObject("other");
    // This patch spans z 2..4 and the cell -1..1, so the two do not overlap and each finger has
    // one possible target.
    other.transform.LocalPosition = {0.0f, 0.0f, 3.0f};
    other.AddComponent<engine::BoxCollider>().Size = {2.0f, 0.0f, 2.0f};
    std::vector<std::string> pointers;
    cell->AddComponent<PointerLog>(pointers);
    other.AddComponent<PointerLog>(pointers);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // Projected through the camera, so the test does not depend on its field of view or on which
    // way z runs on the screen.
    const glm::vec3 onOther = camera->WorldToScreenPoint({0.0f, 0.0f, 3.0f}, world.ScreenSize());
    const glm::vec2 otherPoint{onOther.x, onOther.y};

    // Finger 1 down on the cell, finger 2 down and moving on the other patch; 1 up, then 2 up,
    // the last two steps in one frame.
    engine::InputQueue& input = world.GetInput();
    Push(PointerPhase::DOWN, kMiddle, 1);
    Frame();
    Push(PointerPhase::DOWN, otherPoint, 2);
    Push(PointerPhase::MOVE, otherPoint + glm::vec2(5.0f, 0.0f), 2);
    Frame();
    ASSERT_TRUE(input.PointerPosition(1).has_value());
    EXPECT_EQ(*input.PointerPosition(1), kMiddle) << "finger 2 moved, finger 1 did not";
    ASSERT_TRUE(input.PointerPosition(2).has_value());
    EXPECT_EQ(*input.PointerPosition(2), otherPoint + glm::vec2(5.0f, 0.0f));
    Push(PointerPhase::UP, kMiddle, 1);
    Push(PointerPhase::UP, otherPoint, 2);
    // The position is already gone before the frame runs: it follows the queued events at once,
    // while the callbacks wait for the step.
    EXPECT_FALSE(input.PointerPosition(1).has_value()) << "a lifted finger is nowhere";
    Frame();
    // Both ups arrive in one frame, yet the first is heard with finger 2 still down. During a
    // callback the state is that of the event being delivered, not the one at the end of the
    // queue.
    EXPECT_EQ(pointers, (std::vector<std::string>{"down 1, 2 up", "down 2, 1 down", "up 1, 2 down",
                                                  "up 2, 1 up"}));
    EXPECT_FALSE(input.IsDown(1));
    EXPECT_FALSE(input.IsDown(2));
}

TEST_F(WorldTouchTest, TouchOnTheButtonThatEndsOverTheColliderNeverReachesIt) {
    Push(PointerPhase::DOWN, kMiddle);
    Frame();
    // The cell never got the down, so it must not get an up either, even though nothing covers it
    // any more. The deactivated button does not report a click.
    button->GetGameObject().SetActive(false);  // the pointer now lies over the bare cell
    Push(PointerPhase::UP, kMiddle);
    Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(WorldTouchTest, DisabledComponentIsNotTold) {
    button->GetGameObject().SetActive(false);
    // Index 1 is "cell second", as the components are listed in the order they were added. The
    // other one on the same object is still told.
    cell->GetComponents<TouchLog>()[1]->SetEnabled(false);
    Tap(kMiddle);
    EXPECT_EQ(log, (std::vector<std::string>{"cell down", "cell up"}));
}

TEST_F(WorldTouchTest, TouchOffEveryColliderGoesNowhere) {
    button->GetGameObject().SetActive(false);
    // A corner of the screen, far from the patch in the middle, so the touch finds neither a
    // graphic nor a collider.
    Tap({20, 20});
    EXPECT_TRUE(log.empty());
}

TEST_F(WorldTouchTest, WithoutAMainCameraTheWorldGetsNoTouches) {
    button->GetGameObject().SetActive(false);
    // The camera itself stays active; losing the tag alone is enough to leave world touches
    // without a view to be cast from.
    world.Find("camera")->SetTag("Untagged");
    Tap(kMiddle);
    EXPECT_TRUE(log.empty());
}

}  // namespace
