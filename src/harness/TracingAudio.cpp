/*
 * Passes effect and music starts to a wrapped device, telling a listener the clip's name first.
 */
#include "harness/TracingAudio.h"

#include <utility>

#include "engine/RecordingAudio.h"

TracingAudio::TracingAudio(std::unique_ptr<engine::IAudio> inner, SoundListenerLink listener)
    : m_Inner(inner != nullptr ? std::move(inner) : std::make_unique<engine::RecordingAudio>()),
      m_Listener(std::move(listener)) {}

void TracingAudio::PlayEffect(const engine::AudioClip& clip) {
    Report(clip);
    m_Inner->PlayEffect(clip);
}

void TracingAudio::PlayMusic(const engine::AudioClip& clip, bool loop) {
    Report(clip);
    m_Inner->PlayMusic(clip, loop);
}

void TracingAudio::Report(const engine::AudioClip& clip) const {
    // Either level may be null: no link was given, or the listener has cleared it. Playback goes
    // on regardless.
    if (m_Listener != nullptr && *m_Listener != nullptr) {
        (*m_Listener)->OnSound(clip.GetName());
    }
}
