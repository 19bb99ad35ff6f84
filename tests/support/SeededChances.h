#pragma once

#include <cstdint>
#include <random>

// Seeded random choices for a test that plays levels and leaves them at random moments: the same
// seed makes the same choices in the same order.
class SeededChances {
public:
    explicit SeededChances(uint32_t seed) : m_Random(seed) {}

    // 0 to outOf - 1.
    [[nodiscard]] int Chance(int outOf) {
        return std::uniform_int_distribution<int>(0, outOf - 1)(m_Random);
    }
    // 0 to `most` seconds.
    [[nodiscard]] float Seconds(float most) {
        return std::uniform_real_distribution<float>(0.0f, most)(m_Random);
    }
    // The generator itself, for what takes one (a shuffle).
    [[nodiscard]] std::mt19937& Engine() { return m_Random; }

private:
    std::mt19937 m_Random;
};
