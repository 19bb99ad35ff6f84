#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Random.h"
#include "foundation/EnumUtil.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

// Small stateless helpers shared by the game's components.
//
// Every random helper here draws from the current world's one seeded generator (engine::Rng()),
// so a run is a pure function of its seed.
class Utils final {
public:
    Utils() = delete;

    // --- Resources ---

    // The template registered in the current world's resources folder under `name`; null (and a
    // warning naming it) when there is none or no world is running.
    [[nodiscard]] static engine::Prefab* ResourcesLoadPrefab(std::string_view name);
    // The whole text of the data file at `path` (relative to the data root, e.g.
    // "Levels/3.json"); none, with a warning naming the path, when it cannot be read.
    [[nodiscard]] static std::optional<std::string> ResourcesLoadText(std::string_view path);

    // --- Objects ---

    // Sets `layer` on the object and every descendant, inactive ones included. Nothing for a null
    // object.
    static void SetLayerRecursively(engine::GameObject* object, int layer);
    // The same with a layer name ("Default", "Ignore Raycast", "UI"). An unknown name leaves the
    // layers unchanged and logs a warning.
    static void SetLayerRecursively(engine::GameObject* object, std::string_view layerName);
    // The layer number of a layer name; none for a name that is not a layer.
    [[nodiscard]] static std::optional<int> LayerFromName(std::string_view layerName);

    // Destroys every direct child of `parent` except those named "TMP". Nothing for null.
    static void DestroyChildren(engine::GameObject* parent);

    // The colour `g` with its alpha replaced by `newAlpha`; red, green and blue are kept.
    [[nodiscard]] static glm::vec4 SetAlpha(glm::vec4 g, float newAlpha);

    // --- Random ---

    // Gives every value of E a fresh random 128-bit id, orders the values by it and returns the
    // first: each value has the same chance.
    template <class E>
    [[nodiscard]] static E GetRandomEnumValue();

    // A value of E at a uniform random index of its value table.
    template <class E>
    [[nodiscard]] static E RandomEnumValue();

    // In place: with n the count, while n > 1 draw k in [0, n), decrement n, swap elements k and n.
    template <class T>
    static void Shuffle(std::vector<T>& list);

    // In place, returning the same list: for each i from the first to the next-to-last element,
    // draw j in [i, count) and swap elements i and j.
    template <class T>
    static std::vector<T>& Shuffle2(std::vector<T>& list);

    // A uniform draw from [minInclusive, maxExclusive) that is not in `excluded` (any array,
    // vector or span of ints). -1 at once when `excluded` holds at least as many entries as the
    // range has values (duplicates and values outside the range count too), and for an empty or
    // reversed range, which has no value to give. Otherwise draws until a free value comes up.
    [[nodiscard]] static int RandomNumberExclusive(int minInclusive, int maxExclusive,
                                                   std::span<const int> excluded);
    [[nodiscard]] static int RandomNumberExclusive(int minInclusive, int maxExclusive,
                                                   std::initializer_list<int> excluded) {
        return RandomNumberExclusive(minInclusive, maxExclusive,
                                     std::span<const int>(excluded.begin(), excluded.size()));
    }

    // --- Lists ---

    // Appends every element of `Sender` to `Receiver`, in order; `Sender` is unchanged. A list
    // transferred to itself ends up holding its elements twice.
    template <class T>
    static void Transfer2List(const std::vector<T>& Sender, std::vector<T>& Receiver);

    // True when `array` holds an element equal to `target`.
    template <class T, std::ranges::input_range R>
    [[nodiscard]] static bool IsOneOf(const T& target, const R& array) {
        return std::ranges::find(array, target) != std::ranges::end(array);
    }
    template <class T>
    [[nodiscard]] static bool IsOneOf(const T& target, std::initializer_list<T> array) {
        return std::find(array.begin(), array.end(), target) != array.end();
    }

    // --- Screen ---

    // A screen point measured from the bottom-left corner, re-expressed from the screen centre.
    [[nodiscard]] static glm::vec2 ConvertBottomLeftToMiddleCenterPoint(
        glm::vec2 BottomLeftPosition, glm::vec2 Resolution);

    // --- Build ---

    using VersionCodeProvider = std::function<int()>;
    // The version code of the installed build, as the provider answers it; 1 when no provider is
    // set (the desktop build). The platform wiring sets the provider after the world is created:
    // like every static table of the game, it returns to the default with each new world.
    [[nodiscard]] static int GetVersionCode();
    static void SetVersionCodeProvider(VersionCodeProvider provider);

private:
    [[nodiscard]] static int DrawIndex(std::size_t minInclusive, std::size_t maxExclusive) {
        return engine::Rng().Range(static_cast<int>(minInclusive), static_cast<int>(maxExclusive));
    }
};

template <class E>
E Utils::GetRandomEnumValue() {
    static_assert(EnumUtil::Count<E>() > 0, "an enumeration with no values has none to give");
    const auto values = EnumUtil::FromEnumToArray<E>();
    engine::Random& random = engine::Rng();
    // Keeping the smallest id is ordering by id and taking the first, without the sort.
    E first = values[0];
    std::array<std::uint64_t, 2> firstId = random.Next128();
    for (std::size_t i = 1; i < values.size(); ++i) {
        const std::array<std::uint64_t, 2> id = random.Next128();
        if (id < firstId) {
            firstId = id;
            first = values[i];
        }
    }
    return first;
}

template <class E>
E Utils::RandomEnumValue() {
    static_assert(EnumUtil::Count<E>() > 0, "an enumeration with no values has none to give");
    const auto values = EnumUtil::FromEnumToArray<E>();
    return values[static_cast<std::size_t>(DrawIndex(0, values.size()))];
}

template <class T>
void Utils::Shuffle(std::vector<T>& list) {
    std::size_t n = list.size();
    while (n > 1) {
        const auto k = static_cast<std::size_t>(DrawIndex(0, n));
        --n;
        // iter_swap also swaps the proxies of std::vector<bool>.
        std::iter_swap(list.begin() + static_cast<std::ptrdiff_t>(k),
                       list.begin() + static_cast<std::ptrdiff_t>(n));
    }
}

template <class T>
std::vector<T>& Utils::Shuffle2(std::vector<T>& list) {
    const std::size_t count = list.size();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const auto j = static_cast<std::size_t>(DrawIndex(i, count));
        std::iter_swap(list.begin() + static_cast<std::ptrdiff_t>(i),
                       list.begin() + static_cast<std::ptrdiff_t>(j));
    }
    return list;
}

template <class T>
void Utils::Transfer2List(const std::vector<T>& Sender, std::vector<T>& Receiver) {
    if (&Sender == &Receiver) {
        // Inserting a vector's own range into it is undefined; copy by index after making room.
        const std::size_t count = Receiver.size();
        Receiver.reserve(count * 2);
        for (std::size_t i = 0; i < count; ++i) {
            Receiver.push_back(Receiver[i]);
        }
        return;
    }
    Receiver.insert(Receiver.end(), Sender.begin(), Sender.end());
}
