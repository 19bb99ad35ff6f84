#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/EventHandler.h"

// The event-bus subscriptions of one subscriber, made through this member and removed together:
// the subscriber calls RemoveAll when it is destroyed (its OnDestroy), so no later publication
// reaches it; the destructor removes whatever is left. Each removal takes the oldest subscription
// of the same handler under the same name, as UnregisterEvent does. Subscribing allocates (once,
// when the subscriber wakes); publishing does not.
class EventSubscriptions {
public:
    EventSubscriptions() = default;
    ~EventSubscriptions() { RemoveAll(); }
    EventSubscriptions(const EventSubscriptions&) = delete;
    EventSubscriptions& operator=(const EventSubscriptions&) = delete;

    // EventHandler::RegisterEvent, remembered for RemoveAll.
    template <typename... Args>
    void Add(std::string_view eventName, EventHandler::Action<Args...> action) {
        EventHandler::RegisterEvent<Args...>(eventName, action);
        m_Removals.push_back([name = std::string(eventName), action] {
            EventHandler::UnregisterEvent<Args...>(name, action);
        });
    }

    // Removes every subscription made through Add, in the order they were made.
    void RemoveAll() {
        std::vector<std::function<void()>> removals;
        removals.swap(m_Removals);
        for (const std::function<void()>& remove : removals) {
            remove();
        }
    }

    [[nodiscard]] bool Empty() const { return m_Removals.empty(); }

private:
    std::vector<std::function<void()>> m_Removals;
};
