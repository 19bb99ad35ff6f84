/*
 * Follows an interface through its life in a world: installed twice, destroyed between frames or
 * during one, installed afresh, and torn down together with its world. The fixture puts a single
 * image on a single screen, so a working interface yields one draw call, and the touches pushed at
 * (10, 10) fall inside that image. InterfaceRoot::Find returns null as soon as the interface has
 * been destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceRoot.h"

namespace {

using engine::ui::InstallInterface;
using engine::ui::InterfaceRoot;

class InterfaceRootTest : public uitest::InterfaceTest {
protected:
    InterfaceRootTest() {
        MakeRect(MakeScreen("screen"), "panel", {0, 0}, {100, 100})
            .AddComponent<engine::ui::Image>();
    }
};

TEST_F(InterfaceRootTest, InstallingTwiceKeepsOneInterface) {
    InterfaceRoot& first = *InterfaceRoot::Find(world);
    // A second install must hand back the existing root, hence the comparison of addresses.
    EXPECT_EQ(&InstallInterface(world), &first);
    Frame();
    EXPECT_EQ(world.LastDrawList().Items().size(), 1u);  // drawn once, not twice
}

TEST_F(InterfaceRootTest, DestroyedInterfaceStopsDrawingAndTakingTouches) {
    world.Destroy(InterfaceRoot::Find(world)->GetGameObject());
    EXPECT_EQ(InterfaceRoot::Find(world), nullptr);
    world.GetInput().Push({engine::PointerPhase::DOWN, {10, 10}, 0});
    Frame();
    Frame();  // the interface's memory is gone by now: nothing may call into it
    EXPECT_TRUE(Device().Calls.empty());
    // With no interface to consume it, the touch has to survive both frames in the input queue.
    EXPECT_EQ(world.GetInput().TakeAll().size(), 1u);  // nobody took the touch

    InstallInterface(world);  // a fresh one works again
    Frame();
    EXPECT_EQ(Device().Calls.size(), 1u);
}

TEST_F(InterfaceRootTest, DestroyedInTheMiddleOfAFrameFinishesTheFrameSafely) {
    class Destroyer : public engine::Component {
    public:
        void Update() override {
            // Null in the second frame, when the interface is already gone, so the destruction
            // happens once.
            if (InterfaceRoot* root = InterfaceRoot::Find(GetWorld())) {
                GetWorld().Destroy(root->GetGameObject());
            }
        }
    };
    world.CreateObject("destroyer").AddComponent<Destroyer>();
    world.GetInput().Push({engine::PointerPhase::DOWN, {10, 10}, 0});
    Frame();  // input reaches the interface, then Update destroys it before drawing
    Frame();
    EXPECT_EQ(InterfaceRoot::Find(world), nullptr);
}

TEST(InterfaceLifetimeTest, WorldWithAnInterfaceTearsDownCleanly) {
    auto world = std::make_unique<engine::World>();
    world->SetRenderDevice(std::make_unique<uitest::RecordingDevice>(glm::ivec2(540, 960)));
    InstallInterface(*world);
    engine::GameObject& screen = world->CreateObject("screen");
    screen.AddComponent<engine::ui::Canvas>();
    world->CreateObject("panel", &screen).AddComponent<engine::ui::Image>();
    world->GetInput().Push({engine::PointerPhase::DOWN, {10, 10}, 0});
    world->Step(1.0f / 60.0f);
    // The world goes down with its screen, image and interface still in place and just after a
    // touch was delivered.
    world.reset();

    engine::World next;  // a later world starts with no interface
    EXPECT_EQ(InterfaceRoot::Find(next), nullptr);
}

}  // namespace
