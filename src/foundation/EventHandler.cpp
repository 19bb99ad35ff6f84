#include "foundation/EventHandler.h"

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/StaticTables.h"

namespace {

// Lets the tables be searched with a string_view, so a publication builds no string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
        return std::hash<std::string_view>{}(name);
    }
};

// Lists are shared so that a publication can keep its list alive while handlers remove the
// name (or reset the whole bus) under it.
using EventTable = std::unordered_map<std::string, std::shared_ptr<EventHandler::ActionList>,
                                      NameHash, std::equal_to<>>;

struct EventTables {
    // Free wrappers, one stack per wrapper type; the stacks only grow until the bus is reset.
    std::unordered_map<std::type_index, std::vector<std::unique_ptr<InvokableActionBase>>>
        m_GenericPool;
    std::unordered_map<const void*, EventTable> s_EventTable;
    EventTable s_GlobalEventTable;
};

void ResetTables();

// Created on first use; the first use also arranges for the bus to be emptied with the world,
// so it works with or without one.
EventTables& Tables() {
    static EventTables tables;
    static const bool resetRegistered = (engine::RegisterStaticReset(&ResetTables), true);
    static_cast<void>(resetRegistered);
    return tables;
}

void ResetTables() {
    // Swap first, destroy after: the bus is already empty if a wrapper's destructor uses it.
    EventTables discarded;
    std::swap(Tables(), discarded);
    EventHandler::SetPublicationObserver(nullptr);
}

std::shared_ptr<EventHandler::ActionList> Find(const EventTable& table,
                                               std::string_view eventName) {
    const auto it = table.find(eventName);
    return it == table.end() ? nullptr : it->second;
}

void Append(EventTable& table, std::string_view eventName,
            std::unique_ptr<InvokableActionBase> invokableAction) {
    if (const auto it = table.find(eventName); it != table.end()) {
        it->second->push_back(std::move(invokableAction));
        return;
    }
    // Filled before it joins the table: a name is never present with an empty list.
    auto list = std::make_shared<EventHandler::ActionList>();
    list->push_back(std::move(invokableAction));
    table.emplace(std::string(eventName), std::move(list));
}

// Removes the name if `actionList` is its (empty) list; true when the name was removed.
bool RemoveIfEmpty(EventTable& table, std::string_view eventName,
                   const EventHandler::ActionList& actionList) {
    if (!actionList.empty()) {
        return false;
    }
    const auto it = table.find(eventName);
    if (it == table.end() || it->second.get() != &actionList) {
        return false;
    }
    table.erase(it);
    return true;
}

}  // namespace

void EventHandler::RegisterEvent(std::string_view eventName,
                                 std::unique_ptr<InvokableActionBase> invokableAction) {
    if (!invokableAction) {
        ReportEmptyHandler(eventName);
        return;
    }
    Append(Tables().s_GlobalEventTable, eventName, std::move(invokableAction));
}

void EventHandler::RegisterEvent(const void* obj, std::string_view eventName,
                                 std::unique_ptr<InvokableActionBase> invokableAction) {
    if (!invokableAction) {
        ReportEmptyHandler(eventName);
        return;
    }
    auto& owners = Tables().s_EventTable;
    if (const auto it = owners.find(obj); it != owners.end()) {
        Append(it->second, eventName, std::move(invokableAction));
        return;
    }
    EventTable table;
    Append(table, eventName, std::move(invokableAction));
    owners.emplace(obj, std::move(table));
}

void EventHandler::SetPublicationObserver(IPublicationObserver* observer) {
    // Makes sure the world's reset is registered, so an observer never outlives its world.
    static_cast<void>(Tables());
    s_PublicationObserver = observer;
}

std::shared_ptr<const EventHandler::ActionList> EventHandler::GetActionList(
    std::string_view eventName) {
    return FindList(eventName);
}

std::shared_ptr<const EventHandler::ActionList> EventHandler::GetActionList(
    const void* obj, std::string_view eventName) {
    return FindList(obj, eventName);
}

bool EventHandler::HasEventTable(const void* obj) {
    return Tables().s_EventTable.contains(obj);
}

void EventHandler::CheckForEventRemoval(std::string_view eventName, const ActionList& actionList) {
    RemoveIfEmpty(Tables().s_GlobalEventTable, eventName, actionList);
}

void EventHandler::CheckForEventRemoval(const void* obj, std::string_view eventName,
                                        const ActionList& actionList) {
    auto& owners = Tables().s_EventTable;
    const auto it = owners.find(obj);
    if (it == owners.end()) {
        return;
    }
    if (RemoveIfEmpty(it->second, eventName, actionList) && it->second.empty()) {
        owners.erase(it);
    }
}

std::shared_ptr<EventHandler::ActionList> EventHandler::FindList(std::string_view eventName) {
    return Find(Tables().s_GlobalEventTable, eventName);
}

std::shared_ptr<EventHandler::ActionList> EventHandler::FindList(const void* obj,
                                                                 std::string_view eventName) {
    const auto& owners = Tables().s_EventTable;
    const auto it = owners.find(obj);
    return it == owners.end() ? nullptr : Find(it->second, eventName);
}

std::unique_ptr<InvokableActionBase> EventHandler::PopPooled(std::type_index type) {
    auto& pool = Tables().m_GenericPool;
    const auto it = pool.find(type);
    if (it == pool.end() || it->second.empty()) {
        return nullptr;
    }
    std::unique_ptr<InvokableActionBase> wrapper = std::move(it->second.back());
    it->second.pop_back();
    return wrapper;
}

void EventHandler::PushPooled(std::type_index type, std::unique_ptr<InvokableActionBase> wrapper) {
    Tables().m_GenericPool[type].push_back(std::move(wrapper));
}

void EventHandler::ReportEmptyHandler(std::string_view eventName) {
    engine::Log::Error("EventHandler: empty handler for \"" + std::string(eventName) +
                       "\" not registered");
}

void EventHandler::ReportOtherArguments(std::string_view eventName) {
    engine::Log::Error("EventHandler: a handler of \"" + std::string(eventName) +
                       "\" takes other arguments than its publication; skipped");
}
