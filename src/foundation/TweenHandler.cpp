/*
 * Keeps groups of tween handles in two static tables, one keyed by string and one by type, so a
 * string key and a type key never share a group. Adding registers the world reset on first use,
 * then lets TweenMemory prune ended handles and skip duplicates. Killing leaves the group and its
 * handles listed; groups go away through DeleteTweener or Reset.
 */
#include "foundation/TweenHandler.h"

#include <algorithm>

#include "engine/StaticTables.h"

std::map<std::string, TweenMemory, std::less<>> TweenHandler::s_TweenTable;
std::unordered_map<std::type_index, TweenMemory> TweenHandler::t_TweenTable;

void TweenMemory::Add(const engine::TweenHandle& tween) {
    // An inactive tween returns before the pruning below, so it leaves the list untouched.
    if (!tween.IsActive()) {
        return;
    }
    ListTween.erase(std::remove_if(ListTween.begin(), ListTween.end(),
                                   [](const engine::TweenHandle& h) { return !h.IsActive(); }),
                    ListTween.end());
    if (std::find(ListTween.begin(), ListTween.end(), tween) == ListTween.end()) {
        ListTween.push_back(tween);
    }
}

void TweenMemory::KillAll() const {
    // Killing without completing runs no callback, so nothing can change the list meanwhile.
    for (const engine::TweenHandle& tween : ListTween) {
        tween.Kill(false);
    }
}

void TweenHandler::EnsureResetRegistered() {
    // A static's initializer runs once, so the reset is registered a single time; the comma
    // expression supplies the value to store.
    static const bool registered = (engine::RegisterStaticReset(&TweenHandler::Reset), true);
    (void)registered;
}

void TweenHandler::AddTween(const engine::TweenHandle& tw, std::string_view key) {
    AddTweener(key, tw);
}

void TweenHandler::AddTweener(std::string_view key, const engine::TweenHandle& tween) {
    EnsureResetRegistered();
    auto found = s_TweenTable.find(key);
    if (found == s_TweenTable.end()) {
        // The lookup compares the view directly, and the key is copied into a string only when its
        // group is created. The group appears even if Add then refuses the tween.
        found = s_TweenTable.emplace(std::string(key), TweenMemory{}).first;
    }
    found->second.Add(tween);
}

void TweenHandler::AddTweener(std::type_index key, const engine::TweenHandle& tween) {
    EnsureResetRegistered();
    t_TweenTable[key].Add(tween);
}

void TweenHandler::KillAllTween(std::string_view key) {
    if (const TweenMemory* memory = Find(key)) {
        memory->KillAll();
    }
}

void TweenHandler::KillAllTween(std::type_index key) {
    if (const TweenMemory* memory = Find(key)) {
        memory->KillAll();
    }
}

void TweenHandler::DeleteTweener(std::string_view key) {
    if (const auto found = s_TweenTable.find(key); found != s_TweenTable.end()) {
        s_TweenTable.erase(found);
    }
}

void TweenHandler::DeleteTweener(std::type_index key) {
    t_TweenTable.erase(key);
}

const TweenMemory* TweenHandler::Find(std::string_view key) {
    const auto found = s_TweenTable.find(key);
    return found != s_TweenTable.end() ? &found->second : nullptr;
}

const TweenMemory* TweenHandler::Find(std::type_index key) {
    const auto found = t_TweenTable.find(key);
    return found != t_TweenTable.end() ? &found->second : nullptr;
}

void TweenHandler::Reset() {
    s_TweenTable.clear();
    t_TweenTable.clear();
}
