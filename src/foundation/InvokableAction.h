#pragma once

#include <utility>

#include "engine/Delegate.h"

// The common base of every handler wrapper the event bus stores; the bus's lists hold this type
// and look at the concrete wrapper type before calling it.
class InvokableActionBase {
public:
    virtual ~InvokableActionBase() = 0;

protected:
    InvokableActionBase() = default;
    InvokableActionBase(const InvokableActionBase&) = default;
    InvokableActionBase& operator=(const InvokableActionBase&) = default;
};

inline InvokableActionBase::~InvokableActionBase() = default;

// Holds one handler taking `Args...`. Wrappers are pooled by the bus per wrapper type, so a
// wrapper keeps its last handler while it waits in the pool until `Initialize` replaces it.
template <typename... Args>
class InvokableAction final : public InvokableActionBase {
public:
    using Action = engine::Delegate<void(Args...)>;

    void Initialize(Action action) { m_Action = action; }

    // A wrapper that was never given a handler does nothing.
    void Invoke(Args... args) const {
        if (m_Action) {
            m_Action(std::forward<Args>(args)...);
        }
    }

    // True when the stored handler calls the same method on the same object as `action`.
    [[nodiscard]] bool IsAction(const Action& action) const { return m_Action == action; }

private:
    Action m_Action;
};
