#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "services/SoundType.h"

namespace engine {
class AudioClip;
class World;
}  // namespace engine

class SoundManager;

// The game's sounds as files a sound designer can change: "sounds/<TYPE>.wav" (or ".ogg") under
// the asset root for each sound type, named after it ("sounds/MERGE.wav"), and the music loop
// "sounds/Music.wav" (or ".ogg"). The audio device reads a file the first time it plays it.
//
// A sound whose file is missing gives one error line naming the file it looked for, and is not
// heard. The component owns the clips; it sits on the sound manager's object so the clips live
// exactly as long as the table that names them.
class SoundFiles final : public engine::Component {
public:
    // The file of a sound under `dataRoot`: the first of "<name>.wav" and "<name>.ogg" in
    // "sounds/" that exists; none when neither does.
    [[nodiscard]] static std::optional<std::filesystem::path> Find(
        const std::filesystem::path& dataRoot, std::string_view name);

    // The clip of `type` ("MERGE"); null when its file is missing.
    [[nodiscard]] const engine::AudioClip* Effect(SoundType type) const;
    // The music loop ("MusicLoop"); null when its file is missing.
    [[nodiscard]] const engine::AudioClip* Music() const { return m_Music.get(); }

    // Builds the "SoundManager" object of the world: this holder, the manager with one table row
    // per sound type that has a file, an effects source "SoundProcessor" and a looping music
    // source "BackgroundProcessor" playing Music(). Once per world.
    static SoundManager& InstallSoundManager(engine::World& world);

private:
    std::vector<std::unique_ptr<engine::AudioClip>> m_Effects;  // indexed by the type's number
    std::unique_ptr<engine::AudioClip> m_Music;
};
