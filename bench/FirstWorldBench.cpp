// What a world pays before its first frame once the process has painted the placeholder art
// (the painting itself happens once per process and is not repeated here).

#include <benchmark/benchmark.h>

#include "content/FirstWorld.h"
#include "content/PlaceholderArt.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {

void BM_BuildPlaceholderAtlases(benchmark::State& state) {
    for (auto _ : state) {
        auto atlases = PlaceholderArt::BuildAtlases();
        benchmark::DoNotOptimize(atlases);
    }
}
BENCHMARK(BM_BuildPlaceholderAtlases)->Unit(benchmark::kMillisecond);

void BM_BuildFirstWorldAndStart(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        engine::World world;
        FirstWorld::Build(world);
        world.Step(1.0f / 60.0f);  // the root starts: pools and screens are created
    }
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_BuildFirstWorldAndStart)->Unit(benchmark::kMillisecond);

}  // namespace
