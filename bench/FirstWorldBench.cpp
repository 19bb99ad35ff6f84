// What a world pays before its first frame, and what reading the baked art costs.

#include <benchmark/benchmark.h>

#include "content/ArtKeys.h"
#include "content/BakedArt.h"
#include "content/FirstWorld.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/sdl/Png.h"

namespace {

// The two atlases' index and page files read and decoded from disk: what a phone pays once at
// start. Each round reads the files anew (a copy per world is measured below).
void BM_ReadBakedArtFromDisk(benchmark::State& state) {
    const engine::sdl::ImageFileDecoder decoder;
    for (auto _ : state) {
        for (const std::string_view name : {ArtKeys::UIAtlasName, ArtKeys::GameplayAtlasName}) {
            auto atlas = BakedArt::ReadAtlasFromDisk(SLIMEWELL_DATA_DIR, name, decoder);
            benchmark::DoNotOptimize(atlas);
        }
    }
}
BENCHMARK(BM_ReadBakedArtFromDisk)->Unit(benchmark::kMillisecond);

void BM_BuildFirstWorldAndStart(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        engine::WorldSettings settings;
        settings.DataRoot = SLIMEWELL_DATA_DIR;
        engine::World world(settings);
        world.SetImageDecoder(std::make_unique<engine::sdl::ImageFileDecoder>());
        FirstWorld::Build(world);
        world.Step(1.0f / 60.0f);  // the root starts: pools and screens are created
    }
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_BuildFirstWorldAndStart)->Unit(benchmark::kMillisecond);

}  // namespace
