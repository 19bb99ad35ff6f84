#pragma once

#include <cstdint>
#include <vector>

// The small synthesiser the game's sounds are made with: notes of a few wave shapes, each gliding
// in pitch under a simple envelope, mixed and scaled to a chosen peak. Everything is a pure
// function of its arguments, so the same notes give the same samples on every run.
namespace sounds {

// Every sound of the game is mono at this rate.
inline constexpr int SampleRate = 22050;

enum class Wave {
    SINE,
    TRIANGLE,
    SQUARE,
    // A new random level each period, held until the next: a high pitch hisses, a low one
    // crunches. The levels come from the note's own seed, never from the clock.
    NOISE,
};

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
    // Starts the random levels of a NOISE note; two notes with one seed hiss alike.
    std::uint32_t Seed = 1;
};

// The frequency of a MIDI note number (69 is A4, 440 Hz).
[[nodiscard]] double MidiHz(int note);

// Mixes the notes into `seconds` of samples whose loudest is `peak` of full scale (0..1). With
// `wrap` the part of a note past the end comes back at the start, which is what makes a loop join
// without a click.
[[nodiscard]] std::vector<std::int16_t> Render(double seconds, const std::vector<Note>& notes,
                                               double peak, bool wrap = false);

}  // namespace sounds
