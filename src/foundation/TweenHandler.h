#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/TweenHandle.h"

// The running tweens of one group, in the order they were added, each once.
class TweenMemory {
public:
    std::vector<engine::TweenHandle> ListTween;

    // Appends `tween` unless it is already listed (or empty). Handles of tweens that have ended
    // are dropped first, so a group that is refilled over and over does not grow.
    void Add(const engine::TweenHandle& tween);
    // Stops every listed tween where it is; the list itself stays.
    void KillAll() const;
};

// Groups running tweens under a key, a string (see `TweenID`) or a type, so that they can be
// stopped together. Groups stay registered until `DeleteTweener`; the tables are emptied when the
// world is destroyed.
class TweenHandler final {
public:
    TweenHandler() = delete;

    // Adds the tween to the key's group, creating the group on first use.
    static void AddTween(const engine::TweenHandle& tw, std::string_view key);
    static void AddTweener(std::string_view key, const engine::TweenHandle& tween);
    static void AddTweener(std::type_index key, const engine::TweenHandle& tween);
    template <class T>
    static void AddTweener(const engine::TweenHandle& tween) {
        AddTweener(std::type_index(typeid(T)), tween);
    }

    // Kills every tween of the group at its current state (no jump to the end, no completion
    // callback). A key that has no group is ignored.
    static void KillAllTween(std::string_view key);
    static void KillAllTween(std::type_index key);
    template <class T>
    static void KillAllTween() {
        KillAllTween(std::type_index(typeid(T)));
    }

    // Forgets the group without stopping its tweens; the key starts a new, empty group next time.
    static void DeleteTweener(std::string_view key);
    static void DeleteTweener(std::type_index key);

    // The key's group, or null.
    [[nodiscard]] static const TweenMemory* Find(std::string_view key);
    [[nodiscard]] static const TweenMemory* Find(std::type_index key);

    // Forgets every group (registered as a static reset of the world).
    static void Reset();

private:
    static void EnsureResetRegistered();

    static std::map<std::string, TweenMemory, std::less<>> s_TweenTable;
    static std::unordered_map<std::type_index, TweenMemory> t_TweenTable;
};
