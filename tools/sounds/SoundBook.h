#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/SoundType.h"

// What each of the game's sounds is made of. The effects are short clips, one per sound type;
// the music is a loop of a few seconds that joins up without a click.
namespace sounds {

// One sound ready to be written: its file name without the extension and its samples (mono, at
// SampleRate).
struct Sound {
    std::string Name;
    std::vector<std::int16_t> Samples;
};

// The name of the music loop's file.
inline constexpr const char* MusicName = "Music";

[[nodiscard]] std::vector<std::int16_t> EffectSamples(SoundType type);
[[nodiscard]] std::vector<std::int16_t> MusicSamples();

// Every effect in the order of the sound types, named after its type ("MERGE"), then the music.
[[nodiscard]] std::vector<Sound> AllSounds();

}  // namespace sounds
