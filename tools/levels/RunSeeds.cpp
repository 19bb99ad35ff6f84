#include "RunSeeds.h"

namespace {

// The finaliser of SplitMix64: every input bit reaches every output bit.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Tells the bot's stream from the game's for the same run.
constexpr uint64_t kBotStream = 0xB07C0DE5B07C0DE5ULL;

}  // namespace

RunSeeds SeedsForRun(uint64_t seed, int level, int run) {
    uint64_t h = Mix(seed);
    h = Mix(h ^ static_cast<uint32_t>(level));
    h = Mix(h ^ (static_cast<uint64_t>(static_cast<uint32_t>(run)) << 32));
    return {h, Mix(h ^ kBotStream)};
}
