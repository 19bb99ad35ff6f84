#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/BoxTextRasterizer.h"
#include "engine/GameObject.h"
#include "engine/RenderDevice.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InterfaceRoot.h"
#include "engine/ui/RectTransform.h"
#include "support/RenderDoubles.h"

namespace uitest {

using RecordingDevice = testdoubles::RecordingRenderDevice;
using CountingRasterizer = testdoubles::CountingRasterizer;

// A world with the interface installed and a recording device of the given size.
class InterfaceTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit InterfaceTest(glm::ivec2 screen = {1080, 1920}) {
        auto device = std::make_unique<RecordingDevice>(screen);
        m_Device = device.get();
        world.SetRenderDevice(std::move(device));
        engine::ui::InstallInterface(world);
    }

    void Frame() { world.Step(kFrame); }

    // A screen root with a scaler at the reference resolution.
    engine::GameObject& MakeScreen(const std::string& name, int sortOrder = 0) {
        engine::GameObject& root = world.CreateObject(name);
        root.AddComponent<engine::ui::Canvas>().SortOrder = sortOrder;
        root.AddComponent<engine::ui::CanvasScaler>();
        return root;
    }

    // A fixed-size rectangle whose top-left corner is `topLeft` from the parent's top-left.
    engine::GameObject& MakeRect(engine::GameObject& parent, const std::string& name,
                                 glm::vec2 topLeft, glm::vec2 size) {
        engine::GameObject& object = world.CreateObject(name, &parent);
        object.AddComponent<engine::ui::RectTransform>().SetFixed({0.0f, 0.0f}, size, topLeft);
        return object;
    }

    void Push(engine::PointerPhase phase, glm::vec2 position, int pointer = 0) {
        world.GetInput().Push({phase, position, pointer});
    }
    // Down, then up at the same place, in one frame.
    void Tap(glm::vec2 position) {
        Push(engine::PointerPhase::DOWN, position);
        Push(engine::PointerPhase::UP, position);
        Frame();
    }

    [[nodiscard]] RecordingDevice& Device() { return *m_Device; }

    engine::World world;

private:
    RecordingDevice* m_Device = nullptr;
};

}  // namespace uitest
