#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
// Declared only: names the class a member pointer belongs to, for any qualifiers of the method.
template <typename Class, typename Member>
Class* MemberClassOf(Member Class::*);
}  // namespace detail

template <typename Signature>
class Delegate;

// A handler that can be compared: a target object plus a function chosen at compile time.
// Two delegates are equal when they call the same function on the same object, which is what
// lets a subscriber remove exactly the handler it added. It is two words, never allocates, and
// calling it is one indirect call. A delegate does not own or watch its target: whoever binds
// it keeps the target alive while the delegate can be called.
template <typename... Args>
class Delegate<void(Args...)> {
public:
    constexpr Delegate() = default;

    // A member function on `object`, e.g. `Delegate<void(int)>::Bind<&Foo::OnValue>(&foo)`.
    // A pointer to a derived object binds as its base, so binding through either compares equal.
    template <auto Method, typename T>
    [[nodiscard]] static constexpr Delegate Bind(T* object) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>,
                      "Bind(object) takes a member function; free functions use Bind()");
        static_assert(std::is_invocable_v<decltype(Method), T*, Args...>,
                      "the method cannot be called on this object with these arguments");
        using Class = std::remove_pointer_t<decltype(detail::MemberClassOf(Method))>;
        const Class* target = object;
        return Delegate(const_cast<Class*>(target), &MethodStub<Method, Class>);
    }

    // A free (or static member) function: `Delegate<void()>::Bind<&OnQuit>()`.
    template <auto Function>
    [[nodiscard]] static constexpr Delegate Bind() {
        static_assert(!std::is_member_pointer_v<decltype(Function)>,
                      "a member function is bound with its object: Bind<&Class::Method>(object)");
        static_assert(std::is_invocable_v<decltype(Function), Args...>,
                      "the function cannot be called with these arguments");
        return Delegate(nullptr, &FunctionStub<Function>);
    }

    // Any callable object the caller owns (a lambda in a test, a small functor). Equality is the
    // object's identity: two functors of the same type compare equal only if they are one object.
    template <typename F>
    [[nodiscard]] static constexpr Delegate FromFunctor(F* functor) {
        static_assert(std::is_invocable_v<F&, Args...>,
                      "the functor cannot be called with these arguments");
        const F* target = functor;
        return Delegate(const_cast<F*>(target), &FunctorStub<F>);
    }

    constexpr explicit operator bool() const { return m_Stub != nullptr; }

    // Must not be called on an empty delegate.
    void operator()(Args... args) const { m_Stub(m_Object, std::forward<Args>(args)...); }

    friend constexpr bool operator==(const Delegate&, const Delegate&) = default;

private:
    using Stub = void (*)(void*, Args...);

    constexpr Delegate(void* object, Stub stub) : m_Object(object), m_Stub(stub) {}

    template <auto Method, typename Class>
    static void MethodStub(void* object, Args... args) {
        std::invoke(Method, static_cast<Class*>(object), std::forward<Args>(args)...);
    }

    template <auto Function>
    static void FunctionStub(void*, Args... args) {
        std::invoke(Function, std::forward<Args>(args)...);
    }

    template <typename F>
    static void FunctorStub(void* object, Args... args) {
        std::invoke(*static_cast<F*>(object), std::forward<Args>(args)...);
    }

    void* m_Object = nullptr;
    // One stub per bound function, so the stub also identifies the method.
    Stub m_Stub = nullptr;
};

}  // namespace engine
