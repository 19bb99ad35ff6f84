#pragma once

#include <cstdint>

// The two seeds of one bot run: the world's generator and the bot's own.
struct RunSeeds {
    uint64_t Game = 0;
    uint64_t Bot = 0;
};

// The seeds of run `run` of level `level` in a check seeded with `seed`: a function of the three
// alone, so a run plays alike whichever worker plays it, in whatever order and next to whatever
// other runs.
[[nodiscard]] RunSeeds SeedsForRun(uint64_t seed, int level, int run);
