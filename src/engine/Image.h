#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

struct Color32 {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    uint8_t A = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

// Pixels in CPU memory: RGBA, 8 bits a channel, rows from the top. What textures, glyphs and
// screenshots are made of; needs no device.
class Image {
public:
    Image() = default;
    Image(int width, int height, Color32 fill = {0, 0, 0, 0});

    [[nodiscard]] int Width() const { return m_Width; }
    [[nodiscard]] int Height() const { return m_Height; }
    [[nodiscard]] bool Empty() const { return m_Width == 0 || m_Height == 0; }
    // Out-of-range reads give transparent black; out-of-range writes are ignored.
    [[nodiscard]] Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    void Fill(Color32 color);
    // The pixels as bytes, R G B A per pixel, row after row (Width * 4 bytes a row).
    [[nodiscard]] const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    [[nodiscard]] std::vector<uint8_t>& MutableBytes() { return m_Bytes; }

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Bytes;
};

// An image the renderer may draw from. Devices upload it on first use and again whenever its
// version changes; weak handles tell them when it is gone. Versions are unique in the process:
// no two textures, and no two images of one texture, ever share one.
class Texture final : public Object {
public:
    Texture(std::string name, Image image)
        : m_Name(std::move(name)), m_Image(std::move(image)), m_Version(NextVersion()) {}

    [[nodiscard]] const std::string& GetName() const { return m_Name; }
    [[nodiscard]] const Image& GetImage() const { return m_Image; }
    [[nodiscard]] int Width() const { return m_Image.Width(); }
    [[nodiscard]] int Height() const { return m_Image.Height(); }
    // Replaces the pixels (a text that changed, say) and bumps the version.
    void SetImage(Image image) {
        m_Image = std::move(image);
        m_Version = NextVersion();
    }
    [[nodiscard]] uint64_t Version() const { return m_Version; }

private:
    static uint64_t NextVersion() {
        static std::atomic<uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    std::string m_Name;
    Image m_Image;
    uint64_t m_Version;
};

}  // namespace engine
