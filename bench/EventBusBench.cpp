/*
 * Times the static event bus: publishing one event to 50 handlers, with and without an argument,
 * and adding then removing one handler on a name with or without other subscribers. The handlers
 * are delegates bound to objects local to each benchmark, while the bus outlives them. Each
 * benchmark therefore resets the engine's static tables before it registers anything and again
 * before its objects die.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Delegate.h"
#include "engine/StaticTables.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"

namespace {

struct BenchTarget {
    int Id = 0;
};

struct BenchSubscriber {
    long Received = 0;
    void OnEvent() { ++Received; }
    // The target is read unchecked, so a publisher must pass a non-null pointer.
    void OnTarget(BenchTarget* target) { Received += target->Id; }
};

using Handler = engine::Delegate<void()>;
using TargetHandler = engine::Delegate<void(BenchTarget*)>;
constexpr int kSubscribers = 50;

// One publication reaching 50 subscribers, as "next_turn" does with a full board.
void BM_PublishTo50Handlers(benchmark::State& state) {
    engine::ResetStaticTables();
    // Sized once and never grown: the delegates refer to the elements by address, which a
    // reallocation would leave dangling.
    std::vector<BenchSubscriber> subscribers(kSubscribers);
    for (BenchSubscriber& subscriber : subscribers) {
        EventHandler::RegisterEvent(EventID::m_next_turn,
                                    Handler::Bind<&BenchSubscriber::OnEvent>(&subscriber));
    }
    for (auto _ : state) {
        EventHandler::ExecuteEvent(EventID::m_next_turn);
        // Makes the compiler treat the counters as observed, so the handlers' increments cannot be
        // dropped or merged across iterations.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(subscribers.front().Received);
    // Counts deliveries, not publications: 1000 iterations report 50000 items.
    state.SetItemsProcessed(state.iterations() * kSubscribers);
    engine::ResetStaticTables();
}
BENCHMARK(BM_PublishTo50Handlers);

// The same with one pointer argument, as "collect_target" carries.
void BM_PublishWithArgumentTo50Handlers(benchmark::State& state) {
    engine::ResetStaticTables();
    std::vector<BenchSubscriber> subscribers(kSubscribers);
    for (BenchSubscriber& subscriber : subscribers) {
        EventHandler::RegisterEvent(EventID::m_collect_target,
                                    TargetHandler::Bind<&BenchSubscriber::OnTarget>(&subscriber));
    }
    // An Id of 1 makes each delivery add 1, as OnEvent does, so the two publishing benchmarks do
    // like work.
    BenchTarget target{1};
    for (auto _ : state) {
        EventHandler::ExecuteEvent<BenchTarget*>(EventID::m_collect_target, &target);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(subscribers.front().Received);
    state.SetItemsProcessed(state.iterations() * kSubscribers);
    engine::ResetStaticTables();
}
BENCHMARK(BM_PublishWithArgumentTo50Handlers);

// Subscribe and unsubscribe under a name that has other subscribers, reusing pooled wrappers.
void BM_RegisterUnregisterCycle(benchmark::State& state) {
    engine::ResetStaticTables();
    std::vector<BenchSubscriber> others(kSubscribers);
    for (BenchSubscriber& other : others) {
        EventHandler::RegisterEvent(EventID::m_start_turn,
                                    Handler::Bind<&BenchSubscriber::OnEvent>(&other));
    }
    BenchSubscriber well;
    // Bound once outside the loop, so only the bus calls are timed, and both calls get the same
    // delegate.
    const Handler handler = Handler::Bind<&BenchSubscriber::OnEvent>(&well);
    for (auto _ : state) {
        EventHandler::RegisterEvent(EventID::m_start_turn, handler);
        EventHandler::UnregisterEvent(EventID::m_start_turn, handler);
    }
    engine::ResetStaticTables();
}
BENCHMARK(BM_RegisterUnregisterCycle);

// The lone subscriber of a name: each cycle also adds and removes the name itself.
void BM_RegisterUnregisterLoneSubscriber(benchmark::State& state) {
    engine::ResetStaticTables();
    BenchSubscriber bin;
    const Handler handler = Handler::Bind<&BenchSubscriber::OnEvent>(&bin);
    for (auto _ : state) {
        EventHandler::RegisterEvent(EventID::m_delete_monster, handler);
        EventHandler::UnregisterEvent(EventID::m_delete_monster, handler);
    }
    engine::ResetStaticTables();
}
BENCHMARK(BM_RegisterUnregisterLoneSubscriber);

}  // namespace
