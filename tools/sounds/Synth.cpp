/*
 * Turns notes into 16-bit samples. Render starts from a silent buffer of doubles, has AddNote add
 * one voice after another into it, then scales the finished sum so that its loudest sample lands
 * on the asked peak. A note's gain therefore counts only against the other notes of the same clip.
 * AddNote takes its waveform from ToneAt, or from a NoiseSource seeded per note, so no state
 * outlives a call.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace sounds {

namespace {

// Xorshift32: a tiny generator whose sequence depends on its seed alone.
class NoiseSource {
public:
    // Zero would stay zero through every shift and xor, so it is swapped for 1.
    explicit NoiseSource(std::uint32_t seed) : m_State(seed != 0 ? seed : 1) {}

    // The next level, evenly spread over [-1, 1].
    double Next() {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        // The divisor is half of 2^32 - 1: the largest state gives exactly 1, and state 1 lands
        // just above -1.
        return static_cast<double>(m_State) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t m_State;
};

// One period of a tonal wave at `phase` in [0, 1).
[[nodiscard]] double ToneAt(Wave shape, double phase) {
    switch (shape) {
        case Wave::SINE:
            return std::sin(2.0 * std::numbers::pi * phase);
        case Wave::TRIANGLE:
            // Starts at 0 and climbs first, as the sine does: 1 at phase 0.25, -1 at 0.75.
            return phase < 0.25   ? 4.0 * phase
                   : phase < 0.75 ? 2.0 - 4.0 * phase
                                  : 4.0 * phase - 4.0;
        case Wave::SQUARE:
            return phase < 0.5 ? 1.0 : -1.0;
        case Wave::NOISE:
            break;
    }
    return 0.0;
}

void AddNote(std::vector<double>& mix, const Note& note, bool wrap) {
    const auto rate = static_cast<double>(SampleRate);
    const auto first = static_cast<std::size_t>(std::lround(note.Start * rate));
    const auto count = static_cast<std::size_t>(std::lround(note.Length * rate));
    if (count == 0 || mix.empty()) {
        return;
    }
    // Gliding evenly in octaves multiplies the pitch by the same step every sample.
    const double glide = std::pow(note.ToHz / note.FromHz, 1.0 / static_cast<double>(count));
    // Multiplied in once per sample, this reaches e^-Decay after `count` samples.
    const double fallStep = std::exp(-note.Decay / static_cast<double>(count));
    NoiseSource noise(note.Seed);
    double held = noise.Next();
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
            // The last music note starts at 3.875 s and lasts 0.3 s, so its final 0.175 s lands at
            // the start of the 4 s loop.
            index %= mix.size();
        }
        const double wave = note.Shape == Wave::NOISE ? held : ToneAt(note.Shape, phase);
        mix[index] += note.Gain * level * wave;
        phase += hz / rate;
        hz *= glide;
        // Must run before the phase is wrapped below, since a phase of 1 or more is what marks the
        // end of a period.
        if (phase >= 1.0 && note.Shape == Wave::NOISE) {
            held = noise.Next();
        }
        phase -= std::floor(phase);
    }
}

}  // namespace

double MidiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

std::vector<std::int16_t> Render(double seconds, const std::vector<Note>& notes, double peak,
                                 bool wrap) {
    const auto length =
        static_cast<std::size_t>(std::lround(seconds * static_cast<double>(SampleRate)));
    std::vector<double> mix(length, 0.0);
    for (const Note& note : notes) {
        AddNote(mix, note, wrap);
    }
    double loudest = 0.0;
    for (double v : mix) {
        loudest = std::max(loudest, std::abs(v));
    }
    // A silent mix keeps scale 0 instead of dividing by zero.
    const double scale = loudest > 0.0 ? peak / loudest : 0.0;
    std::vector<std::int16_t> samples(length);
    for (std::size_t i = 0; i < length; ++i) {
        // With `peak` at most 1 the result stays within ±32767; a peak of 0.7 gives 22937.
        samples[i] = static_cast<std::int16_t>(std::lround(mix[i] * scale * 32767.0));
    }
    return samples;
}

}  // namespace sounds
