#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/BlockPool.h"

namespace engine {

template <class Signature>
class Callback;

namespace detail {
template <class T>
inline constexpr bool kIsFunctionWrapper = false;
template <class R, class... Args>
inline constexpr bool kIsFunctionWrapper<std::function<R(Args...)>> = true;
template <class R, class... Args>
inline constexpr bool kIsFunctionWrapper<Callback<R(Args...)>> = true;
}  // namespace detail

// A copyable callable, like std::function, for the callbacks the engine makes and drops during
// play (tween setters and completions, routine conditions, flight landings). A callable of up to
// kInlineBytes (a lambda holding a few pointers or a handle, a std::function) lives inside the
// Callback; a larger one lives in a block of the block pool. Either way, once the game has warmed
// up, making, copying and dropping Callbacks takes nothing from the heap.
//
// Calling an empty Callback throws std::bad_function_call, as std::function does.
template <class R, class... Args>
class Callback<R(Args...)> {
public:
    static constexpr std::size_t kInlineBytes = 48;

    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor): as std::function

    // Lambdas convert implicitly, as they do to std::function.
    template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, Callback> && std::is_invocable_r_v<R, D&, Args...>)
        Callback(F&& callable) {  // NOLINT(google-explicit-constructor)
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                      detail::kIsFunctionWrapper<D>) {
            if (!callable) {
                return;  // an empty function stays empty
            }
        }
        Emplace<D>(std::forward<F>(callable));
    }

    Callback(const Callback& other) {
        if (other.m_Ops != nullptr) {
            other.m_Ops->Copy(other, *this);
        }
    }
    Callback(Callback&& other) noexcept {
        if (other.m_Ops != nullptr) {
            other.m_Ops->Move(other, *this);
        }
    }
    Callback& operator=(const Callback& other) {
        if (this != &other) {
            Callback copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Callback& operator=(Callback&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.m_Ops != nullptr) {
                other.m_Ops->Move(other, *this);
            }
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~Callback() { Reset(); }

    explicit operator bool() const noexcept { return m_Ops != nullptr; }
    friend bool operator==(const Callback& callback, std::nullptr_t) noexcept {
        return callback.m_Ops == nullptr;
    }

    R operator()(Args... args) const {
        if (m_Ops == nullptr) {
            throw std::bad_function_call();
        }
        return m_Ops->Invoke(*this, std::forward<Args>(args)...);
    }

private:
    // What a stored callable of one type can do. Move leaves `from` empty.
    struct Ops {
        R (*Invoke)(const Callback& self, Args&&... args);
        void (*Copy)(const Callback& from, Callback& to);
        void (*Move)(Callback& from, Callback& to) noexcept;
        void (*Destroy)(Callback& self) noexcept;
    };

    template <class D>
    static constexpr bool kFitsInside =
        sizeof(D) <= kInlineBytes &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <class D>
    D& Stored() const {
        void* storage = const_cast<unsigned char*>(m_Storage);
        if constexpr (kFitsInside<D>) {
            return *std::launder(static_cast<D*>(storage));
        } else {
            return **std::launder(static_cast<D**>(storage));
        }
    }

    template <class D, class F>
    void Emplace(F&& callable) {
        if constexpr (kFitsInside<D>) {
            ::new (static_cast<void*>(m_Storage)) D(std::forward<F>(callable));
        } else {
            void* block = BlockPool::Allocate(sizeof(D));
            D* object = nullptr;
            try {
                object = ::new (block) D(std::forward<F>(callable));
            } catch (...) {
                BlockPool::Free(block, sizeof(D));
                throw;
            }
            ::new (static_cast<void*>(m_Storage)) D*(object);
        }
        m_Ops = &kOps<D>;
    }

    template <class D>
    static R InvokeStored(const Callback& self, Args&&... args) {
        return std::invoke(self.Stored<D>(), std::forward<Args>(args)...);
    }
    template <class D>
    static void CopyStored(const Callback& from, Callback& to) {
        to.Emplace<D>(std::as_const(from.Stored<D>()));
    }
    template <class D>
    static void MoveStored(Callback& from, Callback& to) noexcept {
        if constexpr (kFitsInside<D>) {
            ::new (static_cast<void*>(to.m_Storage)) D(std::move(from.Stored<D>()));
            from.Stored<D>().~D();
        } else {
            ::new (static_cast<void*>(to.m_Storage)) D*(&from.Stored<D>());
        }
        to.m_Ops = from.m_Ops;
        from.m_Ops = nullptr;
    }
    template <class D>
    static void DestroyStored(Callback& self) noexcept {
        D& object = self.Stored<D>();
        object.~D();
        if constexpr (!kFitsInside<D>) {
            BlockPool::Free(&object, sizeof(D));
        }
    }
    template <class D>
    static constexpr Ops kOps{&InvokeStored<D>, &CopyStored<D>, &MoveStored<D>, &DestroyStored<D>};

    void Reset() noexcept {
        if (m_Ops != nullptr) {
            const Ops* ops = m_Ops;
            m_Ops = nullptr;
            Callback& self = *this;
            // Destroy reads the storage only; the ops pointer is already cleared so a callable
            // whose destructor reaches this Callback sees it empty.
            ops->Destroy(self);
        }
    }

    alignas(std::max_align_t) unsigned char m_Storage[kInlineBytes]{};
    const Ops* m_Ops = nullptr;
};

}  // namespace engine
