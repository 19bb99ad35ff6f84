#pragma once

#include <concepts>
#include <nlohmann/json.hpp>
#include <string_view>

// The name a saved object's file carries for its type, so that reading a file back as another
// type gives nothing. A type declares it as `static constexpr const char* PersistTag = "...";`;
// a type that cannot be edited (a standard container, say) is given its own
// `template <> struct PersistTraits<Type>` with a `Tag`. Tags are 1 to 255 bytes; once files exist,
// a tag must not change.
template <class T>
struct PersistTraits {};

template <class T>
requires requires {
    T::PersistTag;
}
struct PersistTraits<T> {
    static constexpr std::string_view Tag = T::PersistTag;
};

// What the binary object files can hold: a tagged type with to_json / from_json.
template <class T>
concept Persistable = requires {
    { PersistTraits<T>::Tag } -> std::convertible_to<std::string_view>;
}
&&requires(nlohmann::json& value, const T& object) {
    value = object;
};

template <class T>
[[nodiscard]] constexpr std::string_view PersistTagOf() {
    constexpr std::string_view tag = PersistTraits<T>::Tag;
    static_assert(!tag.empty() && tag.size() <= 255, "a persist tag is 1 to 255 bytes");
    return tag;
}
