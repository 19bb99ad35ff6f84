/*
 * Forwards each call to the world's audio device, choosing the music stream or the effect group by
 * the source's kind. The source keeps no playing or mute state of its own, so the answers describe
 * the whole group, including sounds other sources started.
 */
#include "engine/AudioSource.h"

#include "engine/World.h"

namespace engine {

IAudio& AudioSource::Device() const {
    return GetWorld().GetAudio();
}

bool AudioSource::GetMute() const {
    return m_Kind == Kind::MUSIC ? Device().MusicMuted() : Device().EffectsMuted();
}

void AudioSource::SetMute(bool mute) {
    if (m_Kind == Kind::MUSIC) {
        Device().SetMusicMuted(mute);
    } else {
        Device().SetEffectsMuted(mute);
    }
}

void AudioSource::Play() {
    const AudioClip* clip = m_Clip.Get();
    if (clip == nullptr) {
        return;
    }
    if (m_Kind == Kind::MUSIC) {
        Device().PlayMusic(*clip, Loop);
    } else {
        Device().PlayEffect(*clip);
    }
}

// Looping is forced off for music, whatever Loop says.
void AudioSource::PlayOneShot(const AudioClip& clip) {
    if (m_Kind == Kind::MUSIC) {
        Device().PlayMusic(clip, false);
    } else {
        Device().PlayEffect(clip);
    }
}

void AudioSource::Stop() {
    if (m_Kind == Kind::MUSIC) {
        Device().StopMusic();
    } else {
        Device().StopEffects();
    }
}

bool AudioSource::IsPlaying() const {
    return m_Kind == Kind::MUSIC ? Device().IsMusicPlaying() : Device().IsEffectPlaying();
}

// Because the test and the stop are both group-wide, disabling one effect source also silences
// effects started by others.
void AudioSource::OnDisable() {
    if (IsPlaying()) {
        Stop();
    }
}

}  // namespace engine
