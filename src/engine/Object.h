#pragma once

#include <memory>

namespace engine {

// Base of everything the world can destroy (objects, components, templates). Its lifetime token
// ends the moment the thing is destroyed, which is what weak handles watch.
class Object {
public:
    Object() : m_Life(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once destroyed, even while the memory is still held until the end of the frame.
    [[nodiscard]] bool IsDestroyed() const { return m_Life == nullptr; }

    [[nodiscard]] std::weak_ptr<const char> LifeToken() const { return m_Life; }

protected:
    void EndLife() { m_Life.reset(); }

private:
    std::shared_ptr<char> m_Life;
};

// A non-owning reference that reads as empty once its target is destroyed.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* target) {  // NOLINT: implicit on purpose, like a pointer
        if (target != nullptr && !target->IsDestroyed()) {
            m_Target = target;
            m_Token = target->LifeToken();
        }
    }

    [[nodiscard]] T* Get() const { return m_Token.expired() ? nullptr : m_Target; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() { *this = Weak(); }

    // Identity of the target, alive or not; for keys and comparisons.
    [[nodiscard]] const T* Address() const { return m_Target; }
    friend bool operator==(const Weak& a, const Weak& b) { return a.Get() == b.Get(); }

private:
    T* m_Target = nullptr;
    std::weak_ptr<const char> m_Token;
};

}  // namespace engine
