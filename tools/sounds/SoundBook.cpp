#include "SoundBook.h"

#include <cstddef>

#include "Synth.h"
#include "foundation/EnumUtil.h"

namespace sounds {

namespace {

// The loudest sample of most effects, as a part of full scale.
constexpr double kEffectPeak = 0.7;
// A droplet lands many times a turn: it sits well under the merge it often leads to.
constexpr double kDropletPeak = 0.3;
// Noise sounds louder than a tone of the same peak, so the crack is held lower.
constexpr double kRockPeak = 0.55;
constexpr double kCropPeak = 0.5;
constexpr double kGoalPeak = 0.6;
// The music sits under the effects.
constexpr double kMusicPeak = 0.3;

struct Recipe {
    double Seconds = 0.1;
    double Peak = kEffectPeak;
    std::vector<Note> Notes;
};

[[nodiscard]] Recipe EffectRecipe(SoundType type) {
    switch (type) {
        case SoundType::CLICK:
            return {0.1, kEffectPeak, {{0.0, 0.1, 1800.0, 1500.0, Wave::SQUARE, 1.0, 0.002, 4.0}}};
        case SoundType::CLAIM_COIN:
            return {0.4,
                    kEffectPeak,
                    {{0.0, 0.12, 988.0, 988.0, Wave::SINE, 1.0, 0.003, 1.5},
                     {0.08, 0.32, 1319.0, 1319.0, Wave::SINE, 1.0, 0.003, 2.0},
                     {0.08, 0.32, 2638.0, 2638.0, Wave::SINE, 0.2, 0.003, 3.0}}};
        case SoundType::CLEAR_MAP: {
            Recipe recipe{0.7, kEffectPeak, {}};
            const int steps[] = {72, 76, 79, 84};  // C E G C, climbing
            for (std::size_t i = 0; i < 4; ++i) {
                const double hz = MidiHz(steps[i]);
                recipe.Notes.push_back(
                    {0.12 * static_cast<double>(i), 0.34, hz, hz, Wave::TRIANGLE, 1.0, 0.004, 1.5});
            }
            return recipe;
        }
        case SoundType::COMBO_3:
        case SoundType::COMBO_4:
        case SoundType::COMBO_5:
        case SoundType::COMBO_6:
        case SoundType::COMBO_7:
        case SoundType::COMBO_8:
        case SoundType::COMBO_9:
        case SoundType::COMBO_10: {
            // A whole tone higher for every step of the combo.
            const int step = static_cast<int>(type) - static_cast<int>(SoundType::COMBO_3);
            const double hz = MidiHz(69 + 2 * step);
            return {0.22,
                    kEffectPeak,
                    {{0.0, 0.22, hz * 0.94, hz, Wave::TRIANGLE, 1.0, 0.004, 2.0},
                     {0.0, 0.22, hz * 2.0, hz * 2.0, Wave::SQUARE, 0.12, 0.004, 3.0}}};
        }
        case SoundType::LEVEL_COMPLETE: {
            Recipe recipe{0.8, kEffectPeak, {}};
            const int chord[] = {72, 76, 79, 84};  // C major, lightly strummed
            for (std::size_t i = 0; i < 4; ++i) {
                const double hz = MidiHz(chord[i]);
                const double start = 0.02 * static_cast<double>(i);
                recipe.Notes.push_back({start, 0.8 - start, hz, hz, Wave::SINE, 1.0, 0.01, 1.5});
            }
            return recipe;
        }
        case SoundType::LEVEL_LOSE:
            return {0.75,
                    kEffectPeak,
                    {{0.0, 0.75, 440.0, 196.0, Wave::TRIANGLE, 1.0, 0.01, 1.2},
                     {0.0, 0.75, 443.0, 197.5, Wave::SQUARE, 0.1, 0.01, 1.5}}};
        case SoundType::MERGE:
            return {0.14, kEffectPeak, {{0.0, 0.14, 220.0, 620.0, Wave::SINE, 1.0, 0.003, 4.0}}};
        case SoundType::ONE_TARGET_COMPLETE:
            return {0.35,
                    kEffectPeak,
                    {{0.0, 0.15, 784.0, 784.0, Wave::SINE, 1.0, 0.003, 1.5},
                     {0.1, 0.25, 1175.0, 1175.0, Wave::SINE, 1.0, 0.003, 2.0}}};
        case SoundType::PICK:
            return {0.1, kEffectPeak, {{0.0, 0.1, 700.0, 1000.0, Wave::SINE, 1.0, 0.002, 2.0}}};
        case SoundType::SUMMON:
            return {0.55,
                    kEffectPeak,
                    {{0.0, 0.55, 180.0, 900.0, Wave::SINE, 1.0, 0.1, 1.2},
                     {0.0, 0.55, 360.0, 1800.0, Wave::TRIANGLE, 0.25, 0.1, 1.5}}};
        case SoundType::DROPLET_HIT:
            // A plip: a drop's quick upward chirp over a faint, falling body.
            return {0.08,
                    kDropletPeak,
                    {{0.0, 0.06, 650.0, 1500.0, Wave::SINE, 1.0, 0.002, 4.0},
                     {0.0, 0.08, 320.0, 240.0, Wave::SINE, 0.35, 0.004, 3.0}}};
        case SoundType::ROCK_BREAK:
            // A bright crack, the crunch of the pieces falling apart, and a low thud under both.
            return {0.25,
                    kRockPeak,
                    {{0.0, 0.09, 9000.0, 3000.0, Wave::NOISE, 0.8, 0.001, 4.0, 0x2545F491u},
                     {0.02, 0.2, 2600.0, 700.0, Wave::NOISE, 0.55, 0.004, 3.0, 0x9E3779B9u},
                     {0.0, 0.25, 120.0, 55.0, Wave::SINE, 1.0, 0.003, 3.0},
                     {0.0, 0.12, 240.0, 110.0, Wave::TRIANGLE, 0.3, 0.002, 3.0}}};
        case SoundType::CROP_GROW: {
            // A soft rising bloop, then two high glints as the crop opens.
            const double glint = MidiHz(96);       // C7
            const double highGlint = MidiHz(100);  // E7
            return {0.2,
                    kCropPeak,
                    {{0.0, 0.15, 330.0, 880.0, Wave::SINE, 1.0, 0.012, 2.5},
                     {0.0, 0.15, 660.0, 1760.0, Wave::TRIANGLE, 0.12, 0.012, 3.0},
                     {0.09, 0.11, glint, glint, Wave::SINE, 0.22, 0.002, 3.0},
                     {0.12, 0.08, highGlint, highGlint, Wave::SINE, 0.18, 0.002, 3.0}}};
        }
        case SoundType::GOAL_DONE: {
            // A quick A major chime, brighter than the other successes (triangle waves with a
            // bell-like octave on the top note), in a key none of them uses.
            Recipe recipe{0.35, kGoalPeak, {}};
            const int steps[] = {81, 85, 88};  // A5 C#6 E6
            for (std::size_t i = 0; i < 3; ++i) {
                const double hz = MidiHz(steps[i]);
                const double start = 0.06 * static_cast<double>(i);
                recipe.Notes.push_back(
                    {start, 0.35 - start, hz, hz, Wave::TRIANGLE, 1.0, 0.003, 2.5});
            }
            const double top = 2.0 * MidiHz(steps[2]);
            recipe.Notes.push_back({0.12, 0.23, top, top, Wave::SINE, 0.25, 0.003, 3.5});
            return recipe;
        }
    }
    return {};
}

}  // namespace

std::vector<std::int16_t> EffectSamples(SoundType type) {
    const Recipe recipe = EffectRecipe(type);
    return Render(recipe.Seconds, recipe.Notes, recipe.Peak);
}

// Four bars of one second, C - Am - F - G, each chord picked up and down in eighths over a soft
// root, wrapped so the last notes ring into the first.
std::vector<std::int16_t> MusicSamples() {
    const int chords[4][4] = {
        {60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}};
    const std::size_t pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    constexpr double bar = 1.0;
    constexpr double eighth = bar / 8.0;
    std::vector<Note> notes;
    for (std::size_t b = 0; b < 4; ++b) {
        const double barStart = bar * static_cast<double>(b);
        const double root = MidiHz(chords[b][0] - 12);
        notes.push_back({barStart, 1.1, root, root, Wave::SINE, 0.6, 0.05, 1.0});
        for (std::size_t i = 0; i < 8; ++i) {
            const double hz = MidiHz(chords[b][pattern[i]]);
            notes.push_back({barStart + eighth * static_cast<double>(i), 0.3, hz, hz,
                             Wave::TRIANGLE, 0.5, 0.01, 2.0});
        }
    }
    return Render(4.0 * bar, notes, kMusicPeak, true);
}

std::vector<Sound> AllSounds() {
    std::vector<Sound> all;
    for (const SoundType type : EnumUtil::FromEnumToArray<SoundType>()) {
        all.push_back({std::string(EnumUtil::ToName(type)), EffectSamples(type)});
    }
    all.push_back({MusicName, MusicSamples()});
    return all;
}

}  // namespace sounds
