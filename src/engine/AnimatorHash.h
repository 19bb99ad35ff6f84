#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The animation system's key for a state name: 32-bit FNV-1a of the name's bytes, read as a
// signed 32-bit number. Stable across runs, builds and platforms, so authored animations and the
// code that plays them agree. Usable at compile time.
[[nodiscard]] constexpr std::int32_t StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<std::uint32_t>(static_cast<unsigned char>(c));
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

}  // namespace engine
