/*
 * Finds a sound file for each sound type and for the music, wraps the ones found in clips, and
 * wires them to a sound manager with two audio sources. The clips are opened first, because the
 * music source and the manager's table take plain pointers to clips this component owns. A missing
 * file leaves a null clip and does not stop the setup.
 */
#include "content/SoundFiles.h"

#include <string>
#include <system_error>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "foundation/EnumUtil.h"
#include "services/SoundManager.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMusicFile = "Music";
// The music's clip name, which traces show.
constexpr std::string_view kMusicClip = "MusicLoop";

// The clip of the sound file `name`, or null after the error line naming what was looked for.
std::unique_ptr<engine::AudioClip> Open(const fs::path& root, std::string_view name,
                                        std::string clipName) {
    if (std::optional<fs::path> file = SoundFiles::Find(root, name)) {
        return std::make_unique<engine::AudioClip>(std::move(clipName), std::move(*file));
    }
    engine::Log::Error("Sound file missing: " + (root / "sounds" / name).string() +
                       ".wav (or .ogg)");
    return nullptr;
}

}  // namespace

// Effect() finds a clip by the type's number.
static_assert(EnumUtil::FromEnumToArray<SoundType>().front() == SoundType::CLICK &&
                  static_cast<std::size_t>(EnumUtil::FromEnumToArray<SoundType>().back()) + 1 ==
                      EnumUtil::Count<SoundType>(),
              "sound types are numbered 0, 1, 2, ... without gaps");

std::optional<fs::path> SoundFiles::Find(const fs::path& dataRoot, std::string_view name) {
    // The order decides: when both files exist, the ".wav" is used.
    for (const char* extension : {".wav", ".ogg"}) {
        fs::path file = dataRoot / "sounds" / (std::string(name) + extension);
        // With an error code the check reports failure instead of throwing, so a path that cannot
        // be examined counts as not found and the search goes on.
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) {
            return file;
        }
    }
    return std::nullopt;
}

const engine::AudioClip* SoundFiles::Effect(SoundType type) const {
    // A negative number becomes a huge index here, so the one comparison below rejects it along
    // with numbers past the end.
    const auto index = static_cast<std::size_t>(static_cast<int32_t>(type));
    return index < m_Effects.size() ? m_Effects[index].get() : nullptr;
}

SoundManager& SoundFiles::InstallSoundManager(engine::World& world) {
    engine::GameObject& object = world.CreateObject("SoundManager");
    auto& sounds = object.AddComponent<SoundFiles>();
    const fs::path& root = world.GetResources().AssetRoot();
    for (const SoundType type : EnumUtil::FromEnumToArray<SoundType>()) {
        const std::string name(EnumUtil::ToName(type));
        // Null is stored too, to keep each index equal to the type's number. If the CLICK file is
        // missing, slot 0 holds null and type 1 is still at index 1.
        sounds.m_Effects.push_back(Open(root, name, name));
    }
    sounds.m_Music = Open(root, kMusicFile, std::string(kMusicClip));

    engine::GameObject& effects = world.CreateObject("SoundProcessor", &object);
    auto& soundProcessor =
        effects.AddComponent<engine::AudioSource>(engine::AudioSource::Kind::EFFECTS);
    engine::GameObject& music = world.CreateObject("BackgroundProcessor", &object);
    auto& backgroundProcessor =
        music.AddComponent<engine::AudioSource>(engine::AudioSource::Kind::MUSIC);
    backgroundProcessor.SetClip(sounds.Music());
    backgroundProcessor.Loop = true;

    auto& manager = object.AddComponent<SoundManager>();
    manager.SoundProcessor = &soundProcessor;
    manager.BackgroundProcessor = &backgroundProcessor;
    for (const SoundType type : EnumUtil::FromEnumToArray<SoundType>()) {
        // Types without a file get no row, so a row's position is not the type's number; the type
        // is stored beside the clip.
        if (const engine::AudioClip* clip = sounds.Effect(type)) {
            manager.AudioClips.push_back({type, clip});
        }
    }
    return manager;
}
