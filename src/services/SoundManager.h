#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "foundation/EnumUtil.h"
#include "foundation/MonoSingleton.h"
#include "services/SoundAudioClip.h"
#include "services/SoundType.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// Plays the game's sound effects by type and its background music, on two sources, and applies
// the player's sound and music settings when it starts. Only the profile's setters store those
// settings; the switches here change what is heard now.
class SoundManager : public MonoSingleton<SoundManager> {
public:
    // Wired when the manager's object is built; either may be missing on a temporary
    // instance, and then its operations do nothing.
    engine::AudioSource* SoundProcessor = nullptr;       // effects
    engine::AudioSource* BackgroundProcessor = nullptr;  // music; clip and looping authored
    // The sound table, searched in order.
    std::vector<SoundAudioClip> AudioClips;

    // At most this many of one sound start in one frame: ten goals done by one droplet sound
    // like a goal done, not like a roar.
    static constexpr int MaxSameSoundPerFrame = 2;

    // Plays the clip of `type` once, over whatever already plays, when the effects source is
    // not playing or `isContinue` is true, and fewer than MaxSameSoundPerFrame of it started in
    // this frame.
    void PlayAudioClip(SoundType type, bool isContinue);
    // The clip of the first row of `type`; null, with one warning per type, when there is none.
    [[nodiscard]] const engine::AudioClip* getAudioClip(SoundType _type);
    // Replaces the music with the clip of `_type` (stopped, and nothing new, when it has none).
    void PlayBackgroundSound(SoundType _type);
    void StopSoundProcessor();
    // Music muted exactly when `b` is false.
    void SwitchMusic(bool b);
    // Publishes "change_sound_state", then mutes effects exactly when `b` is false.
    void SwitchSound(bool b);

protected:
    // First frame: effects muted unless SoundState is 1; music started if MusicState is 1,
    // muted otherwise.
    void Start() override;

private:
    // Types already reported as missing from the table, so each is reported once.
    std::set<int32_t> m_ReportedMissing;
    // How many of each sound started in the frame m_CountedFrame.
    std::array<int, EnumUtil::Count<SoundType>()> m_StartedThisFrame{};
    int64_t m_CountedFrame = -1;
};
