#include "content/PlaceholderSounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "foundation/EnumUtil.h"
#include "services/SoundManager.h"

namespace {

enum class Wave { SINE, TRIANGLE, SQUARE };

// One voice: a tone that glides from one pitch to another (evenly in octaves) under an envelope
// that rises over `Attack` seconds and falls to silence at the end of the note.
struct Note {
    double Start = 0.0;   // seconds from the start of the clip
    double Length = 0.1;  // seconds
    double FromHz = 440.0;
    double ToHz = 440.0;
    Wave Shape = Wave::SINE;
    double Gain = 1.0;
    double Attack = 0.005;  // seconds
    // How fast the level falls after the attack, on top of a straight fade to silence at the
    // end: the level has fallen by e^-Decay at the end (0: the straight fade alone).
    double Decay = 2.0;
};

[[nodiscard]] double MidiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// One period of the wave at `phase` in [0, 1).
[[nodiscard]] double WaveAt(Wave shape, double phase) {
    switch (shape) {
        case Wave::SINE:
            return std::sin(2.0 * std::numbers::pi * phase);
        case Wave::TRIANGLE:
            return phase < 0.25   ? 4.0 * phase
                   : phase < 0.75 ? 2.0 - 4.0 * phase
                                  : 4.0 * phase - 4.0;
        case Wave::SQUARE:
            return phase < 0.5 ? 1.0 : -1.0;
    }
    return 0.0;
}

// Adds the note to `mix`. With `wrap` the part past the end comes back at the start, which is
// what makes a loop join seamlessly.
void AddNote(std::vector<double>& mix, const Note& note, bool wrap) {
    const auto rate = static_cast<double>(PlaceholderSounds::SampleRate);
    const auto first = static_cast<std::size_t>(std::lround(note.Start * rate));
    const auto count = static_cast<std::size_t>(std::lround(note.Length * rate));
    if (count == 0 || mix.empty()) {
        return;
    }
    // Gliding evenly in octaves multiplies the pitch by the same step every sample.
    const double glide = std::pow(note.ToHz / note.FromHz, 1.0 / static_cast<double>(count));
    const double fallStep = std::exp(-note.Decay / static_cast<double>(count));
    double fall = 1.0;
    double hz = note.FromHz;
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(count);
        const double seconds = static_cast<double>(i) / rate;
        const double attack = note.Attack > 0.0 ? std::min(1.0, seconds / note.Attack) : 1.0;
        const double level = attack * (1.0 - t) * fall;
        fall *= fallStep;
        std::size_t index = first + i;
        if (index >= mix.size()) {
            if (!wrap) {
                break;
            }
            index %= mix.size();
        }
        mix[index] += note.Gain * level * WaveAt(note.Shape, phase);
        phase += hz / rate;
        hz *= glide;
        phase -= std::floor(phase);
    }
}

// Mixes the notes into `seconds` of samples whose loudest is `peak` of full scale.
std::vector<int16_t> Render(double seconds, const std::vector<Note>& notes, double peak,
                            bool wrap = false) {
    const auto length = static_cast<std::size_t>(
        std::lround(seconds * static_cast<double>(PlaceholderSounds::SampleRate)));
    std::vector<double> mix(length, 0.0);
    for (const Note& note : notes) {
        AddNote(mix, note, wrap);
    }
    double loudest = 0.0;
    for (double v : mix) {
        loudest = std::max(loudest, std::abs(v));
    }
    const double scale = loudest > 0.0 ? peak / loudest : 0.0;
    std::vector<int16_t> samples(length);
    for (std::size_t i = 0; i < length; ++i) {
        samples[i] = static_cast<int16_t>(std::lround(mix[i] * scale * 32767.0));
    }
    return samples;
}

constexpr double kEffectPeak = 0.7;
constexpr double kMusicPeak = 0.3;  // under the effects

[[nodiscard]] std::vector<Note> EffectNotes(SoundType type, double& seconds) {
    switch (type) {
        case SoundType::CLICK:
            seconds = 0.1;
            return {{0.0, 0.1, 1800.0, 1500.0, Wave::SQUARE, 1.0, 0.002, 4.0}};
        case SoundType::CLAIM_COIN:
            seconds = 0.4;
            return {{0.0, 0.12, 988.0, 988.0, Wave::SINE, 1.0, 0.003, 1.5},
                    {0.08, 0.32, 1319.0, 1319.0, Wave::SINE, 1.0, 0.003, 2.0},
                    {0.08, 0.32, 2638.0, 2638.0, Wave::SINE, 0.2, 0.003, 3.0}};
        case SoundType::CLEAR_MAP: {
            seconds = 0.7;
            std::vector<Note> notes;
            const int steps[] = {72, 76, 79, 84};  // C E G C, climbing
            for (std::size_t i = 0; i < 4; ++i) {
                const double hz = MidiHz(steps[i]);
                notes.push_back(
                    {0.12 * static_cast<double>(i), 0.34, hz, hz, Wave::TRIANGLE, 1.0, 0.004, 1.5});
            }
            return notes;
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
            seconds = 0.22;
            return {{0.0, 0.22, hz * 0.94, hz, Wave::TRIANGLE, 1.0, 0.004, 2.0},
                    {0.0, 0.22, hz * 2.0, hz * 2.0, Wave::SQUARE, 0.12, 0.004, 3.0}};
        }
        case SoundType::LEVEL_COMPLETE: {
            seconds = 0.8;
            std::vector<Note> notes;
            const int chord[] = {72, 76, 79, 84};  // C major, lightly strummed
            for (std::size_t i = 0; i < 4; ++i) {
                const double hz = MidiHz(chord[i]);
                const double start = 0.02 * static_cast<double>(i);
                notes.push_back({start, 0.8 - start, hz, hz, Wave::SINE, 1.0, 0.01, 1.5});
            }
            return notes;
        }
        case SoundType::LEVEL_LOSE:
            seconds = 0.75;
            return {{0.0, 0.75, 440.0, 196.0, Wave::TRIANGLE, 1.0, 0.01, 1.2},
                    {0.0, 0.75, 443.0, 197.5, Wave::SQUARE, 0.1, 0.01, 1.5}};
        case SoundType::MERGE:
            seconds = 0.14;
            return {{0.0, 0.14, 220.0, 620.0, Wave::SINE, 1.0, 0.003, 4.0}};
        case SoundType::ONE_TARGET_COMPLETE:
            seconds = 0.35;
            return {{0.0, 0.15, 784.0, 784.0, Wave::SINE, 1.0, 0.003, 1.5},
                    {0.1, 0.25, 1175.0, 1175.0, Wave::SINE, 1.0, 0.003, 2.0}};
        case SoundType::PICK:
            seconds = 0.1;
            return {{0.0, 0.1, 700.0, 1000.0, Wave::SINE, 1.0, 0.002, 2.0}};
        case SoundType::SUMMON:
            seconds = 0.55;
            return {{0.0, 0.55, 180.0, 900.0, Wave::SINE, 1.0, 0.1, 1.2},
                    {0.0, 0.55, 360.0, 1800.0, Wave::TRIANGLE, 0.25, 0.1, 1.5}};
        case SoundType::DROPLET_HIT:
        case SoundType::ROCK_BREAK:
        case SoundType::CROP_GROW:
        case SoundType::GOAL_DONE: {
            // Plain blips, a fifth apart, until these play from their sound files.
            const int step = static_cast<int>(type) - static_cast<int>(SoundType::DROPLET_HIT);
            const double hz = MidiHz(72 + 7 * step);
            seconds = 0.12;
            return {{0.0, 0.12, hz, hz, Wave::SINE, 1.0, 0.003, 2.0}};
        }
    }
    seconds = 0.1;
    return {};
}

// Four bars of one second, C - Am - F - G, each chord picked up and down in eighths over a soft
// root, wrapped so the last notes ring into the first.
std::vector<int16_t> MusicSamples() {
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

struct SynthesizedSounds {
    std::vector<std::vector<int16_t>> Effects;  // indexed by the type's number
    std::vector<int16_t> Music;
};

// The samples are a pure function of the code: made once per process and only ever read, so no
// world can change what the next one gets. Each world still gets clips of its own.
const SynthesizedSounds& Synthesized() {
    static const SynthesizedSounds sounds = [] {
        SynthesizedSounds made;
        for (const SoundType type : EnumUtil::FromEnumToArray<SoundType>()) {
            double seconds = 0.0;
            const std::vector<Note> notes = EffectNotes(type, seconds);
            made.Effects.push_back(Render(seconds, notes, kEffectPeak));
        }
        made.Music = MusicSamples();
        return made;
    }();
    return sounds;
}

}  // namespace

// Effect() finds a clip by the type's number.
static_assert(EnumUtil::FromEnumToArray<SoundType>().front() == SoundType::CLICK &&
                  static_cast<std::size_t>(EnumUtil::FromEnumToArray<SoundType>().back()) + 1 ==
                      EnumUtil::Count<SoundType>(),
              "sound types are numbered 0, 1, 2, ... without gaps");

PlaceholderSounds::PlaceholderSounds() {
    const SynthesizedSounds& sounds = Synthesized();
    for (const SoundType type : EnumUtil::FromEnumToArray<SoundType>()) {
        m_Effects.push_back(
            std::make_unique<engine::AudioClip>(std::string(EnumUtil::ToName(type)), SampleRate, 1,
                                                sounds.Effects[static_cast<std::size_t>(type)]));
    }
    m_Music = std::make_unique<engine::AudioClip>("MusicLoop", SampleRate, 1, sounds.Music);
}

const engine::AudioClip* PlaceholderSounds::Effect(SoundType type) const {
    const auto index = static_cast<std::size_t>(static_cast<int32_t>(type));
    return index < m_Effects.size() ? m_Effects[index].get() : nullptr;
}

SoundManager& PlaceholderSounds::InstallSoundManager(engine::World& world) {
    engine::GameObject& object = world.CreateObject("SoundManager");
    const auto& sounds = object.AddComponent<PlaceholderSounds>();

    engine::GameObject& effects = world.CreateObject("SoundProcessor", &object);
    auto& soundProcessor =
        effects.AddComponent<engine::AudioSource>(engine::AudioSource::Kind::EFFECTS);
    engine::GameObject& music = world.CreateObject("BackgroundProcessor", &object);
    auto& backgroundProcessor =
        music.AddComponent<engine::AudioSource>(engine::AudioSource::Kind::MUSIC);
    backgroundProcessor.SetClip(&sounds.Music());
    backgroundProcessor.Loop = true;

    auto& manager = object.AddComponent<SoundManager>();
    manager.SoundProcessor = &soundProcessor;
    manager.BackgroundProcessor = &backgroundProcessor;
    for (const SoundType type : EnumUtil::FromEnumToArray<SoundType>()) {
        manager.AudioClips.push_back({type, sounds.Effect(type)});
    }
    return manager;
}
