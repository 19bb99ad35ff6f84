#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "engine/BoxTextRasterizer.h"
#include "engine/Image.h"
#include "engine/RenderDevice.h"

// Device doubles for drawing tests. Header only: the engine's own tests use them too, without
// the rest of the test support.
namespace testdoubles {

// Keeps the device calls of the current frame (a new frame forgets the last one's).
class RecordingRenderDevice final : public engine::IRenderDevice {
public:
    struct Call {
        const engine::Texture* Texture = nullptr;
        std::vector<engine::Vertex> Vertices;
        std::vector<int> Indices;
    };

    explicit RecordingRenderDevice(glm::ivec2 size = {1080, 1920}) : m_Size(size) {}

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

// Glyphs as boxes, as headless runs draw them, counting the renders asked for.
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

}  // namespace testdoubles
