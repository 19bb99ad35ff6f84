#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

// One value of an enumeration with its name as the game writes it ("SMALL_FLAME").
template <class E>
struct EnumEntry {
    E Value;
    std::string_view Name;
};

// Specialised next to each game enumeration with
//   static constexpr std::string_view TypeName;               // "GRID_TYPE"
//   static constexpr std::array<EnumEntry<E>, N> Entries;     // every value, ascending
// The names are keys elsewhere (pool templates, sprites, editor labels), so they are spelled
// exactly like the values.
template <class E>
struct EnumTraits;

// Name and value tables of the game's enumerations, built from their EnumTraits.
class EnumUtil {
public:
    template <class E>
    [[nodiscard]] static constexpr std::size_t Count() {
        return Entries<E>().size();
    }

    template <class E>
    [[nodiscard]] static constexpr std::string_view TypeName() {
        return EnumTraits<E>::TypeName;
    }

    // The names of the values, in ascending order of the values.
    template <class E>
    [[nodiscard]] static constexpr std::array<std::string_view, Count<E>()>
    FromEnumToStringArray() {
        std::array<std::string_view, Count<E>()> names{};
        for (std::size_t i = 0; i < names.size(); ++i) {
            names[i] = Entries<E>()[i].Name;
        }
        return names;
    }

    // The values, in ascending order.
    template <class E>
    [[nodiscard]] static constexpr std::array<E, Count<E>()> FromEnumToArray() {
        std::array<E, Count<E>()> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = Entries<E>()[i].Value;
        }
        return values;
    }

    // The value's name; empty for a number that is not one of the values.
    template <class E>
    [[nodiscard]] static constexpr std::string_view ToName(E value) {
        for (const EnumEntry<E>& entry : Entries<E>()) {
            if (entry.Value == value) {
                return entry.Name;
            }
        }
        return {};
    }

    // The value with exactly this name (case matters); none otherwise.
    template <class E>
    [[nodiscard]] static constexpr std::optional<E> TryParse(std::string_view name) {
        for (const EnumEntry<E>& entry : Entries<E>()) {
            if (entry.Name == name) {
                return entry.Value;
            }
        }
        return std::nullopt;
    }

    // The value with this number; none when the number is not in the table.
    template <class E>
    [[nodiscard]] static constexpr std::optional<E> FromValue(std::underlying_type_t<E> number) {
        for (const EnumEntry<E>& entry : Entries<E>()) {
            if (static_cast<std::underlying_type_t<E>>(entry.Value) == number) {
                return entry.Value;
            }
        }
        return std::nullopt;
    }

    template <class E>
    [[nodiscard]] static constexpr bool IsDefined(std::underlying_type_t<E> number) {
        return FromValue<E>(number).has_value();
    }

private:
    template <class E>
    static constexpr bool IsStrictlyAscending() {
        const auto& entries = EnumTraits<E>::Entries;
        for (std::size_t i = 1; i < entries.size(); ++i) {
            if (!(entries[i - 1].Value < entries[i].Value)) {
                return false;
            }
        }
        return true;
    }

    template <class E>
    static constexpr const auto& Entries() {
        static_assert(std::is_enum_v<E>, "EnumUtil works on enumerations");
        static_assert(IsStrictlyAscending<E>(),
                      "EnumTraits entries must list each value once, in ascending order");
        return EnumTraits<E>::Entries;
    }
};
