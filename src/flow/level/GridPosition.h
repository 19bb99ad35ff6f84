#pragma once

#include <cstddef>
#include <functional>

// A cell coordinate, compared by value. Columns (PosX) and rows (PosZ) count from 1, so a board
// of Width x Height holds (1, 1) .. (Width, Height); the default (0, 0) lies on no board.
class GridPosition {
public:
    GridPosition() = default;
    GridPosition(int posX, int posZ) : m_PosX(posX), m_PosZ(posZ) {}

    [[nodiscard]] int PosX() const { return m_PosX; }
    [[nodiscard]] int PosZ() const { return m_PosZ; }
    void SetPosX(int posX) { m_PosX = posX; }
    void SetPosZ(int posZ) { m_PosZ = posZ; }

    [[nodiscard]] bool Equal(const GridPosition& other) const {
        return m_PosX == other.m_PosX && m_PosZ == other.m_PosZ;
    }
    [[nodiscard]] bool Equal(int posX, int posZ) const { return m_PosX == posX && m_PosZ == posZ; }

    friend bool operator==(const GridPosition&, const GridPosition&) = default;

private:
    int m_PosX = 0;
    int m_PosZ = 0;
};

template <>
struct std::hash<GridPosition> {
    std::size_t operator()(const GridPosition& position) const noexcept {
        const auto x = static_cast<std::size_t>(static_cast<unsigned>(position.PosX()));
        const auto z = static_cast<std::size_t>(static_cast<unsigned>(position.PosZ()));
        return x * 0x9E3779B1u ^ z;
    }
};
