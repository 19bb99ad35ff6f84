#pragma once

#include "engine/Component.h"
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
};
