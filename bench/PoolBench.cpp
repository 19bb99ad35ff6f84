#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "foundation/SmartPool.h"

namespace {

// A take and a return on a warm pool: what every effect and board piece costs per use.
void BM_TakeAndReturnFromWarmPool(benchmark::State& state) {
    engine::World world;
    engine::GameObject& holder = world.CreateObject("SmartPool");
    auto& pools = holder.AddComponent<Core::Pool::SmartPool>();
    const engine::Prefab& prefab = world.GetResources().RegisterPrefab(
        "Grid", [](engine::GameObject& o) { o.AddComponent<engine::Component>(); });
    pools.Preload(&prefab, 64);

    for (auto _ : state) {
        engine::GameObject* copy = pools.GetPoolObject(&prefab, true);
        benchmark::DoNotOptimize(copy);
        pools.Despawn(*copy);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TakeAndReturnFromWarmPool);

}  // namespace
