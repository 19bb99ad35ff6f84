/*
 * Produces repeatable pseudo-random numbers from one 64-bit seed. SetSeed spreads the seed over
 * four state words, NextU64 steps that state, and the ranges, floats and 128-bit values are cut
 * from its draws, so one extra draw shifts the results of those after it. Rng picks the generator
 * that callers share.
 */
#include "engine/Random.h"

#include "engine/World.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::SetSeed(uint64_t seed) {
    m_Seed = seed;
    uint64_t x = seed;
    for (auto& s : m_State) {
        s = SplitMix(x);
    }
}

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(m_State[1] * 5, 7) * 9;
    const uint64_t t = m_State[1] << 17;
    m_State[2] ^= m_State[0];
    m_State[3] ^= m_State[1];
    m_State[1] ^= m_State[2];
    m_State[0] ^= m_State[3];
    m_State[2] ^= t;
    m_State[3] = Rotl(m_State[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range uses up no draw.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widened before subtracting, as the distance may not fit an int: INT_MIN to INT_MAX spans
    // 4294967295.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) -
                                                static_cast<int64_t>(minInclusive));
    // Rejection sampling: no modulo bias.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t draw = NextU64();
    // For a span of 6, UINT64_MAX % 6 is 3, so the top four values are drawn again and the rest
    // divide evenly by 6.
    while (draw >= limit) {
        draw = NextU64();
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float Random::Value() {
    // 24 random bits: every float in [0, 1) on a 2^-24 grid, never 1.
    return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

std::array<uint64_t, 2> Random::Next128() {
    const uint64_t high = NextU64();
    const uint64_t low = NextU64();
    return {high, low};
}

Random& Rng() {
    if (World* world = World::Current()) {
        return world->GetRandom();
    }
    static Random fallback;
    return fallback;
}

}  // namespace engine
