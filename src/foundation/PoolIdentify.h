#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Core::Pool {
class Pool;
}

// Marks a copy made by a pool. A returned object finds its pool through this, never by name.
class PoolIdentify final : public engine::Component {
public:
    // The pool that made the copy; empty once that pool has been dropped, and the copy is then
    // only deactivated when returned.
    engine::Weak<Core::Pool::Pool> pool;

    // True while the copy waits in its pool's store; false from the take that hands it out until
    // it is returned. A copy is stored at most once, and never while it is handed out.
    [[nodiscard]] bool IsStored() const { return m_Stored; }

    // True when `object` is a pool's copy waiting in its store: it takes no part in a level, so
    // it has nothing to leave when the level ends.
    [[nodiscard]] static bool IsStored(const engine::GameObject& object) {
        const PoolIdentify* identify = object.GetComponent<PoolIdentify>();
        return identify != nullptr && identify->m_Stored;
    }

private:
    friend class Core::Pool::Pool;
    bool m_Stored = false;
};
