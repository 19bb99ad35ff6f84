/*
 * Holds pixels in one flat buffer that the constructor sizes from the clamped width and height.
 * GetPixel and SetPixel check coordinates against those sizes before indexing.
 */
#include "engine/Image.h"

namespace engine {

// Negative sizes become 0. The buffer's length is computed from m_Width and m_Height, so both must
// stay declared before m_Bytes: members initialise in declaration order.
Image::Image(int width, int height, Color32 fill)
    : m_Width(width > 0 ? width : 0),
      m_Height(height > 0 ? height : 0),
      m_Bytes(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height) * 4u) {
    if (fill != Color32{0, 0, 0, 0}) {
        Fill(fill);  // the bytes start as transparent black already
    }
}

Color32 Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
        return {0, 0, 0, 0};
    }
    // Widened before multiplying, so large images don't overflow int. At width 10, pixel (3, 2)
    // starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) +
                           static_cast<std::size_t>(x)) *
                          4u;
    return {m_Bytes[i], m_Bytes[i + 1], m_Bytes[i + 2], m_Bytes[i + 3]};
}

void Image::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
        return;
    }
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) +
                           static_cast<std::size_t>(x)) *
                          4u;
    m_Bytes[i] = color.R;
    m_Bytes[i + 1] = color.G;
    m_Bytes[i + 2] = color.B;
    m_Bytes[i + 3] = color.A;
}

void Image::Fill(Color32 color) {
    for (std::size_t i = 0; i + 3 < m_Bytes.size(); i += 4) {
        m_Bytes[i] = color.R;
        m_Bytes[i + 1] = color.G;
        m_Bytes[i + 2] = color.B;
        m_Bytes[i + 3] = color.A;
    }
}

}  // namespace engine
