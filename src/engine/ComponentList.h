#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The members of one listed family that take part (enabled, on an object active in the
// hierarchy, not being destroyed), in the order they began taking part. A read-only view over
// the world's list: it changes as components are enabled, disabled or destroyed, so a caller that
// runs game code while walking it copies it first (or walks it by index and checks the size).
template <class T>
class ListedComponents {
public:
    explicit ListedComponents(const std::vector<Component*>* items) : m_Items(items) {}

    class Iterator {
    public:
        explicit Iterator(Component* const* at) : m_At(at) {}
        T* operator*() const { return static_cast<T*>(*m_At); }
        Iterator& operator++() {
            ++m_At;
            return *this;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_At == b.m_At; }

    private:
        Component* const* m_At;
    };

    [[nodiscard]] std::size_t size() const { return m_Items != nullptr ? m_Items->size() : 0; }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] T* operator[](std::size_t index) const {
        return static_cast<T*>((*m_Items)[index]);
    }
    [[nodiscard]] Iterator begin() const { return Iterator(m_Items ? m_Items->data() : nullptr); }
    [[nodiscard]] Iterator end() const {
        return Iterator(m_Items ? m_Items->data() + m_Items->size() : nullptr);
    }

private:
    const std::vector<Component*>* m_Items;
};

}  // namespace engine
