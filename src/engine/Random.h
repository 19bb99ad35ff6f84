#pragma once

#include <array>
#include <cstdint>

namespace engine {

// The one seeded generator of a world (xoshiro256**). Same seed, same draws, on every platform.
class Random {
public:
    explicit Random(uint64_t seed = 0x5EED5EEDULL) { SetSeed(seed); }

    void SetSeed(uint64_t seed);
    [[nodiscard]] uint64_t Seed() const { return m_Seed; }

    uint64_t NextU64();
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [0, 1).
    float Value();
    // Uniform in [min, max).
    float Range(float min, float max);
    // A fresh 128-bit value, as two 64-bit halves (high first), for ordering by random id.
    std::array<uint64_t, 2> Next128();

private:
    uint64_t m_Seed = 0;
    std::array<uint64_t, 4> m_State{};
};

// The current world's generator (a process-wide one when no world exists).
Random& Rng();

}  // namespace engine
