#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

// A list of callbacks a control calls when something happens to it (a click, an edit).
// Listeners run in the order added. A listener may add or remove listeners, or destroy the
// control, while the event runs: the ones removed meanwhile are not called, the ones added
// meanwhile wait for the next time.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::size_t;

    ListenerId AddListener(Listener listener) {
        const ListenerId id = ++m_LastId;
        m_Listeners.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(ListenerId id) {
        m_Listeners.erase(std::remove_if(m_Listeners.begin(), m_Listeners.end(),
                                         [id](const auto& entry) { return entry.first == id; }),
                          m_Listeners.end());
    }
    void RemoveAllListeners() { m_Listeners.clear(); }
    [[nodiscard]] std::size_t ListenerCount() const { return m_Listeners.size(); }

    void Invoke(Args... args) {
        std::vector<ListenerId> ids;
        ids.reserve(m_Listeners.size());
        for (const auto& entry : m_Listeners) {
            ids.push_back(entry.first);
        }
        for (ListenerId id : ids) {
            auto it = std::find_if(m_Listeners.begin(), m_Listeners.end(),
                                   [id](const auto& entry) { return entry.first == id; });
            if (it != m_Listeners.end()) {
                Listener listener = it->second;  // a copy: the listener may remove itself
                listener(args...);
            }
        }
    }

private:
    std::vector<std::pair<ListenerId, Listener>> m_Listeners;
    ListenerId m_LastId = 0;
};

}  // namespace engine::ui
