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

namespace uitest {

// Keeps every frame's device calls: what a screen would have shown.
class RecordingDevice final : public engine::IRenderDevice {
public:
    struct Call {
        const engine::Texture* Texture = nullptr;
        std::vector<engine::Vertex> Vertices;
        std::vector<int> Indices;
    };

    explicit RecordingDevice(glm::ivec2 size) : m_Size(size) {}
    [[nodiscard]] glm::ivec2 OutputSize() const override { return m_Size; }
    void BeginFrame(const glm::vec4& /*clearColor*/) override {
        Calls.clear();
        ++Frames;
    }
    void DrawGeometry(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                      std::span<const int> indices) override {
        Calls.push_back(
            {texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
    }
    void EndFrame() override {}

    std::vector<Call> Calls;
    int Frames = 0;

private:
    glm::ivec2 m_Size;
};

// Boxes for glyphs, as headless runs draw them, with a count of the renders asked for.
class CountingRasterizer final : public engine::ITextRasterizer {
public:
    [[nodiscard]] glm::ivec2 Measure(std::string_view utf8, int pixelSize) override {
        return m_Boxes.Measure(utf8, pixelSize);
    }
    [[nodiscard]] engine::Image Render(std::string_view utf8, int pixelSize) override {
        ++Renders;
        LastPixelSize = pixelSize;
        return m_Boxes.Render(utf8, pixelSize);
    }
    int Renders = 0;
    int LastPixelSize = 0;

private:
    engine::BoxTextRasterizer m_Boxes;
};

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
