#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "services/SoundType.h"

namespace engine {
class AudioClip;
class World;
}  // namespace engine

class SoundManager;

// The game's stand-in sounds until recorded ones exist: one short synthesized clip per sound
// type and a gentle looping arpeggio for the music, all 22050 Hz mono. The component owns the
// clips; it sits on the sound manager's object so the clips live exactly as long as the table
// that names them.
class PlaceholderSounds final : public engine::Component {
public:
    static constexpr int SampleRate = 22050;

    // Clips of this world's own; the samples are synthesized the first time one is made.
    PlaceholderSounds();

    // The clip of `type`, named after it ("MERGE"); null for a number that is not a sound type.
    [[nodiscard]] const engine::AudioClip* Effect(SoundType type) const;
    // A loop of a few seconds ("MusicLoop") that joins up without a click.
    [[nodiscard]] const engine::AudioClip& Music() const { return *m_Music; }

    // Builds the "SoundManager" object of the world: this holder, the manager with one table row
    // per sound type, an effects source "SoundProcessor" and a looping music source
    // "BackgroundProcessor" playing Music(). Once per world.
    static SoundManager& InstallSoundManager(engine::World& world);

private:
    std::vector<std::unique_ptr<engine::AudioClip>> m_Effects;  // indexed by the type's number
    std::unique_ptr<engine::AudioClip> m_Music;
};
