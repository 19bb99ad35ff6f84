#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Delegate.h"
#include "foundation/InvokableAction.h"

// One argument of a publication as an observer sees it: the argument's type (references and
// top-level const removed, as typeid reports it) and where its value lives. Both stay valid only
// while OnPublish runs.
struct PublishedArg {
    const std::type_info* Type = nullptr;
    const void* Value = nullptr;
};

// Hears every publication of the global table (traces, tools). Not owned by the bus.
class IPublicationObserver {
public:
    virtual ~IPublicationObserver() = default;
    // Called once per publication, before any handler runs, whether or not the name has
    // handlers. Must not subscribe, unsubscribe or publish.
    virtual void OnPublish(std::string_view name, std::span<const PublishedArg> args) = 0;
};

// The game's event bus. Components do not call each other for game events: they subscribe a
// handler under a name from `EventID` and publish that name with its arguments; every handler
// under the name runs at once, before the publication returns.
//
// Two tables: the global one, and one keyed by an owner object for events addressed to that
// object. A name stays in a table only while it has a subscription; an owner only while it has a
// name. Handler wrappers are pooled per wrapper type, so subscribing reuses wrappers and a
// publication allocates nothing.
//
// Publication contract (both tables):
// - handlers run newest subscription first;
// - the list is read live, by index: a handler subscribed during a publication of its name is
//   first called by the next one, and a handler may remove its own subscription while it runs;
// - indexes that removals moved past the end of the list are skipped;
// - a list whose name is removed while it is being published lives until the publication ends;
// - the bus catches nothing: an exception from a handler ends the publication there (the
//   handlers not yet called are skipped) and reaches the publisher;
// - publications nest: a handler may publish other events.
//
// Every subscription of a name must take exactly the argument types it is published with (the
// publisher names them: `ExecuteEvent<END_STATE>(EventID::m_end_game, state)`). An entry with
// other argument types is skipped with an error naming the event.
//
// Arguments: the global table takes handlers of 0 to 7 arguments, the per-owner table 0 to 6.
// Single-threaded: everything happens on the main thread.
class EventHandler final {
public:
    EventHandler() = delete;

    template <typename... Args>
    using Action = engine::Delegate<void(Args...)>;
    using ActionList = std::vector<std::unique_ptr<InvokableActionBase>>;

    static constexpr std::size_t kMaxGlobalArguments = 7;
    static constexpr std::size_t kMaxOwnerArguments = 6;

    // --- Global table ---

    // Subscribes `action` under `eventName`. Registering the same handler twice subscribes it
    // twice. An empty delegate is refused with an error.
    template <typename... Args>
    static void RegisterEvent(std::string_view eventName, Action<Args...> action);

    // Appends an already made wrapper (not taken from the pool); the bus owns it from now on.
    static void RegisterEvent(std::string_view eventName,
                              std::unique_ptr<InvokableActionBase> invokableAction);

    // Calls every handler of `eventName` with `args`; a name nobody subscribed to does nothing.
    template <typename... Args>
    static void ExecuteEvent(std::string_view eventName, std::type_identity_t<Args>... args);

    // Removes the oldest subscription of `action` under `eventName`, if there is one.
    template <typename... Args>
    static void UnregisterEvent(std::string_view eventName, Action<Args...> action);

    // The observer of the global table's publications; null removes it. Emptying the bus with
    // the world removes it too.
    static void SetPublicationObserver(IPublicationObserver* observer);
    [[nodiscard]] static IPublicationObserver* GetPublicationObserver() {
        return s_PublicationObserver;
    }

    // --- Per-owner table: the same, addressed to `obj` ---

    template <typename... Args>
    static void RegisterEvent(const void* obj, std::string_view eventName, Action<Args...> action);

    static void RegisterEvent(const void* obj, std::string_view eventName,
                              std::unique_ptr<InvokableActionBase> invokableAction);

    template <typename... Args>
    static void ExecuteEvent(const void* obj, std::string_view eventName,
                             std::type_identity_t<Args>... args);

    template <typename... Args>
    static void UnregisterEvent(const void* obj, std::string_view eventName,
                                Action<Args...> action);

    // --- Wrapper pool ---

    // A free wrapper of type `T`: the most recently returned one, or a new one if none is free.
    template <typename T>
    [[nodiscard]] static std::unique_ptr<T> GetInvokable();

    // Gives a wrapper back for reuse by `GetInvokable<T>()`. It keeps its handler until reused.
    template <typename T>
    static void ReturnInvokable(std::unique_ptr<T> invokableAction);

    // --- Lookups and clean-up ---

    // The list of a name, or null when the name has no subscription.
    [[nodiscard]] static std::shared_ptr<const ActionList> GetActionList(
        std::string_view eventName);
    [[nodiscard]] static std::shared_ptr<const ActionList> GetActionList(
        const void* obj, std::string_view eventName);

    // True while `obj` has at least one subscribed name in the per-owner table.
    [[nodiscard]] static bool HasEventTable(const void* obj);

    // Removes `eventName` when `actionList` is its list and is empty; for an owner, also removes
    // the owner once it has no name left. A list the table does not hold under that name is left
    // alone, so a stale list can never drop live subscriptions.
    static void CheckForEventRemoval(std::string_view eventName, const ActionList& actionList);
    static void CheckForEventRemoval(const void* obj, std::string_view eventName,
                                     const ActionList& actionList);

private:
    // Read on every global publication, so it sits here rather than behind the table lookup.
    static inline IPublicationObserver* s_PublicationObserver = nullptr;

    template <typename... Args>
    static void Notify(IPublicationObserver& observer, std::string_view eventName,
                       const Args&... args);

    // Arguments are copied to every handler of a publication, so none may be an rvalue reference.
    template <typename... Args>
    static constexpr bool kGlobalSignature = sizeof...(Args) <= kMaxGlobalArguments &&
                                             !(std::is_rvalue_reference_v<Args> || ...);
    template <typename... Args>
    static constexpr bool kOwnerSignature = sizeof...(Args) <= kMaxOwnerArguments &&
                                            !(std::is_rvalue_reference_v<Args> || ...);

    // Copies of the table's pointer: the caller keeps the list alive while it works on it.
    [[nodiscard]] static std::shared_ptr<ActionList> FindList(std::string_view eventName);
    [[nodiscard]] static std::shared_ptr<ActionList> FindList(const void* obj,
                                                              std::string_view eventName);

    [[nodiscard]] static std::unique_ptr<InvokableActionBase> PopPooled(std::type_index type);
    static void PushPooled(std::type_index type, std::unique_ptr<InvokableActionBase> wrapper);

    static void ReportEmptyHandler(std::string_view eventName);
    static void ReportOtherArguments(std::string_view eventName);

    template <typename... Args>
    static void Publish(const ActionList& list, std::string_view eventName, Args... args);

    template <typename... Args>
    static void RemoveFirst(ActionList& list, const Action<Args...>& action);

    template <typename... Args>
    [[nodiscard]] static std::unique_ptr<InvokableActionBase> MakeWrapper(
        std::string_view eventName, const Action<Args...>& action);
};

// --- Templates ---

template <typename... Args>
void EventHandler::RegisterEvent(std::string_view eventName, Action<Args...> action) {
    static_assert(
        kGlobalSignature<Args...>,
        "the global table takes handlers of at most 7 arguments, none an rvalue reference");
    if (std::unique_ptr<InvokableActionBase> wrapper = MakeWrapper<Args...>(eventName, action)) {
        RegisterEvent(eventName, std::move(wrapper));
    }
}

template <typename... Args>
void EventHandler::ExecuteEvent(std::string_view eventName, std::type_identity_t<Args>... args) {
    static_assert(
        kGlobalSignature<Args...>,
        "the global table takes handlers of at most 7 arguments, none an rvalue reference");
    if (IPublicationObserver* observer = s_PublicationObserver) {
        Notify<Args...>(*observer, eventName, args...);
    }
    if (const std::shared_ptr<const ActionList> list = FindList(eventName)) {
        Publish<Args...>(*list, eventName, args...);
    }
}

template <typename... Args>
void EventHandler::Notify(IPublicationObserver& observer, std::string_view eventName,
                          const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        observer.OnPublish(eventName, {});
    } else {
        const PublishedArg published[] = {PublishedArg{&typeid(Args), &args}...};
        observer.OnPublish(eventName, published);
    }
}

template <typename... Args>
void EventHandler::UnregisterEvent(std::string_view eventName, Action<Args...> action) {
    static_assert(
        kGlobalSignature<Args...>,
        "the global table takes handlers of at most 7 arguments, none an rvalue reference");
    if (const std::shared_ptr<ActionList> list = FindList(eventName)) {
        RemoveFirst<Args...>(*list, action);
        CheckForEventRemoval(eventName, *list);
    }
}

template <typename... Args>
void EventHandler::RegisterEvent(const void* obj, std::string_view eventName,
                                 Action<Args...> action) {
    static_assert(
        kOwnerSignature<Args...>,
        "the per-owner table takes handlers of at most 6 arguments, none an rvalue reference");
    if (std::unique_ptr<InvokableActionBase> wrapper = MakeWrapper<Args...>(eventName, action)) {
        RegisterEvent(obj, eventName, std::move(wrapper));
    }
}

template <typename... Args>
void EventHandler::ExecuteEvent(const void* obj, std::string_view eventName,
                                std::type_identity_t<Args>... args) {
    static_assert(
        kOwnerSignature<Args...>,
        "the per-owner table takes handlers of at most 6 arguments, none an rvalue reference");
    if (const std::shared_ptr<const ActionList> list = FindList(obj, eventName)) {
        Publish<Args...>(*list, eventName, args...);
    }
}

template <typename... Args>
void EventHandler::UnregisterEvent(const void* obj, std::string_view eventName,
                                   Action<Args...> action) {
    static_assert(
        kOwnerSignature<Args...>,
        "the per-owner table takes handlers of at most 6 arguments, none an rvalue reference");
    if (const std::shared_ptr<ActionList> list = FindList(obj, eventName)) {
        RemoveFirst<Args...>(*list, action);
        CheckForEventRemoval(obj, eventName, *list);
    }
}

template <typename T>
std::unique_ptr<T> EventHandler::GetInvokable() {
    static_assert(std::derived_from<T, InvokableActionBase> && std::default_initializable<T>,
                  "pooled wrappers derive from InvokableActionBase and can be made empty");
    if (std::unique_ptr<InvokableActionBase> pooled = PopPooled(typeid(T))) {
        // Only ReturnInvokable<T> pushes onto T's stack, so the entry is a T.
        return std::unique_ptr<T>(static_cast<T*>(pooled.release()));
    }
    return std::make_unique<T>();
}

template <typename T>
void EventHandler::ReturnInvokable(std::unique_ptr<T> invokableAction) {
    static_assert(std::derived_from<T, InvokableActionBase>, "only wrappers go to the pool");
    if (invokableAction) {
        PushPooled(typeid(T), std::move(invokableAction));
    }
}

template <typename... Args>
void EventHandler::Publish(const ActionList& list, std::string_view eventName, Args... args) {
    using Wrapper = InvokableAction<Args...>;
    for (std::size_t index = list.size(); index-- > 0;) {
        // A handler may have removed several entries: nothing is left at this index.
        if (index >= list.size()) {
            continue;
        }
        const InvokableActionBase& entry = *list[index];
        if (typeid(entry) != typeid(Wrapper)) {
            ReportOtherArguments(eventName);
            continue;
        }
        // The handler may remove this very entry; the wrapper then waits in the pool, alive.
        static_cast<const Wrapper&>(entry).Invoke(args...);
    }
}

template <typename... Args>
void EventHandler::RemoveFirst(ActionList& list, const Action<Args...>& action) {
    using Wrapper = InvokableAction<Args...>;
    for (std::size_t index = 0; index < list.size(); ++index) {
        InvokableActionBase& entry = *list[index];
        if (typeid(entry) == typeid(Wrapper) && static_cast<Wrapper&>(entry).IsAction(action)) {
            std::unique_ptr<Wrapper> wrapper(static_cast<Wrapper*>(list[index].release()));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
            ReturnInvokable<Wrapper>(std::move(wrapper));
            return;
        }
    }
}

template <typename... Args>
std::unique_ptr<InvokableActionBase> EventHandler::MakeWrapper(std::string_view eventName,
                                                               const Action<Args...>& action) {
    if (!action) {
        ReportEmptyHandler(eventName);
        return nullptr;
    }
    std::unique_ptr<InvokableAction<Args...>> wrapper = GetInvokable<InvokableAction<Args...>>();
    wrapper->Initialize(action);
    return wrapper;
}
