#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The platform's key-value store for what the player keeps between runs (the profile).
//
// A key holds one value, either a 32-bit integer or a string; the two types are separate, so
// reading an integer from a key that holds a string (or the reverse) gives the default, and
// setting a key replaces whatever it held before, of either type. Reads never fail: a missing or
// unusable entry reads as the default. Writes have no result and never throw; an implementation
// that cannot persist reports it through the log.
class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    // True when the key holds a value of either type.
    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;

    // The integer under the key, or `defaultValue` when it is missing or holds a string.
    [[nodiscard]] virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;

    // The string under the key, or `defaultValue` when it is missing or holds an integer.
    [[nodiscard]] virtual std::string GetString(std::string_view key,
                                                std::string_view defaultValue) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // Removing a missing key is allowed and does nothing.
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
};

}  // namespace engine
