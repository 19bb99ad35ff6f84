#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace persist_detail {

// Throws std::out_of_range when the JSON number `json` does not fit the C++ number type
// `Number`: a whole number outside its range; a fraction (or NaN, or an infinity) whose whole
// part does not fit a whole-number type; a finite fraction beyond the largest float for a float.
// Casting such a value is undefined behaviour, and what is read comes from outside.
template <class Number, class Json>
void CheckFits(const Json& json) {
    if (json.is_number_integer() && !json.is_number_unsigned()) {
        const auto whole = json.template get_ref<const typename Json::number_integer_t&>();
        if constexpr (std::is_integral_v<Number>) {
            if (!std::in_range<Number>(whole)) {
                throw std::out_of_range(std::to_string(whole) + " is outside the field's range");
            }
        }
        return;
    }
    if (json.is_number_unsigned()) {
        const auto whole = json.template get_ref<const typename Json::number_unsigned_t&>();
        if constexpr (std::is_integral_v<Number>) {
            if (!std::in_range<Number>(whole)) {
                throw std::out_of_range(std::to_string(whole) + " is outside the field's range");
            }
        }
        return;
    }
    if (!json.is_number_float()) {
        return;  // not a number: the library refuses it with its own message
    }
    const double fraction = json.template get_ref<const typename Json::number_float_t&>();
    const auto shown = [&json, fraction] {
        return std::isnan(fraction) ? std::string("NaN")
               : std::isinf(fraction) ? std::string(fraction > 0 ? "infinity" : "-infinity")
                                      : json.dump();
    };
    if constexpr (std::is_integral_v<Number>) {
        // The cast keeps the whole part; it must lie in [min, max], and max + 1 is 2^digits.
        const double limit = std::ldexp(1.0, std::numeric_limits<Number>::digits);
        const double whole = std::trunc(fraction);
        const double least = std::is_signed_v<Number> ? -limit : 0.0;
        if (!std::isfinite(fraction) || whole < least || whole >= limit) {
            throw std::out_of_range(shown() + " does not fit a whole-number field");
        }
    } else if constexpr (std::is_same_v<Number, float>) {
        if (std::isfinite(fraction) &&
            std::fabs(fraction) > static_cast<double>(std::numeric_limits<float>::max())) {
            throw std::out_of_range(shown() + " does not fit a float field");
        }
    }
}

}  // namespace persist_detail

// Reads JSON into objects as nlohmann::json does, except that a number that does not fit the
// field it goes into (see CheckFits) is refused with an exception instead of being cast.
template <class T, class = void>
struct CheckedNumbers {
    template <class Json, class Target>
    static auto from_json(Json&& json, Target& target)
        -> decltype(::nlohmann::from_json(std::forward<Json>(json), target), void()) {
        if constexpr (std::is_arithmetic_v<Target> && !std::is_same_v<Target, bool>) {
            persist_detail::CheckFits<Target>(json);
        }
        ::nlohmann::from_json(std::forward<Json>(json), target);
    }

    template <class Json, class Source>
    static auto to_json(Json& json, Source&& source)
        -> decltype(::nlohmann::to_json(json, std::forward<Source>(source)), void()) {
        ::nlohmann::to_json(json, std::forward<Source>(source));
    }
};

// The JSON document objects are read from. A type read through it (JsonConvert::To, the binary
// object files) needs a from_json that takes any JSON document type: a template, as
// PERSIST_FIELDS writes it.
using CheckedJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                         std::uint64_t, double, std::allocator, CheckedNumbers>;

// to_json and from_json of a plain type's listed fields, for any JSON document type (the form
// nlohmann's NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE writes for nlohmann::json alone).
#define PERSIST_FIELDS(Type, ...)                                                              \
    template <class BasicJsonType,                                                             \
              std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))               \
    }                                                                                          \
    template <class BasicJsonType,                                                             \
              std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM, __VA_ARGS__))             \
    }
