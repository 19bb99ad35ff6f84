/*
 * Plays effects through one audio source and background music through another, picking clips by
 * type from the sound table. At start the stored settings decide what is muted and whether music
 * begins. An effect request passes the busy check, then the per-frame count, then the table
 * lookup, and ends as a one-shot on the effects source.
 */
#include "services/SoundManager.h"

#include <string>

#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "flow/Facade.h"
#include "flow/PlayerData.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"

void SoundManager::Start() {
    const ::PlayerData* profile = Facade::CurrentPlayerData();
    // Without a profile the settings are the profile's defaults: everything on.
    const int32_t soundState =
        profile != nullptr ? profile->GetSoundState() : ::PlayerData::DefaultSwitch;
    const int32_t musicState =
        profile != nullptr ? profile->GetMusicState() : ::PlayerData::DefaultSwitch;

    if (soundState != 1 && SoundProcessor != nullptr) {
        SoundProcessor->SetMute(true);
    }
    if (BackgroundProcessor != nullptr) {
        if (musicState == 1) {
            BackgroundProcessor->Play();
        } else {
            BackgroundProcessor->SetMute(true);
        }
    }
}

void SoundManager::PlayAudioClip(SoundType type, bool isContinue) {
    if (SoundProcessor == nullptr) {
        return;
    }
    if (SoundProcessor->IsPlaying() && !isContinue) {
        return;
    }
    const int64_t frame = GetWorld().GetTime().FrameCount;
    // The first request of a new frame clears the counts; m_CountedFrame begins at -1, so frame 0
    // counts as new too.
    if (frame != m_CountedFrame) {
        m_StartedThisFrame.fill(0);
        m_CountedFrame = frame;
    }
    const auto index = static_cast<std::size_t>(static_cast<int32_t>(type));
    // A negative type turns into a huge index, fails this range check and goes on uncounted
    // instead of writing outside the array.
    if (index < m_StartedThisFrame.size()) {
        // With a limit of 2, the third MERGE of a frame stops here. The count rises before the
        // lookup, so a type without a clip uses it up as well.
        if (m_StartedThisFrame[index] >= MaxSameSoundPerFrame) {
            return;
        }
        ++m_StartedThisFrame[index];
    }
    if (const engine::AudioClip* clip = getAudioClip(type)) {
        SoundProcessor->PlayOneShot(*clip);
    }
}

const engine::AudioClip* SoundManager::getAudioClip(SoundType _type) {
    for (const SoundAudioClip& record : AudioClips) {
        if (record.type == _type) {
            if (const engine::AudioClip* clip = record.clip.Get()) {
                return clip;
            }
            break;  // the first row decides, even when its clip is gone
        }
    }
    const auto number = static_cast<int32_t>(_type);
    // insert reports true the first time a number is added, which keeps a repeated request from
    // filling the log.
    if (m_ReportedMissing.insert(number).second) {
        const std::string_view name = EnumUtil::ToName(_type);
        engine::Log::Warning("No sound clip for " +
                             (name.empty() ? std::to_string(number) : std::string(name)));
    }
    return nullptr;
}

void SoundManager::PlayBackgroundSound(SoundType _type) {
    if (BackgroundProcessor == nullptr) {
        return;
    }
    BackgroundProcessor->Stop();
    BackgroundProcessor->SetClip(getAudioClip(_type));
    BackgroundProcessor->Play();
}

void SoundManager::StopSoundProcessor() {
    if (SoundProcessor != nullptr && SoundProcessor->IsPlaying()) {
        SoundProcessor->Stop();
    }
}

void SoundManager::SwitchMusic(bool b) {
    if (BackgroundProcessor != nullptr) {
        BackgroundProcessor->SetMute(!b);
    }
}

void SoundManager::SwitchSound(bool b) {
    // The event goes out before the mute changes, and also when there is no effects source.
    EventHandler::ExecuteEvent(EventID::m_change_sound_state);
    if (SoundProcessor != nullptr) {
        SoundProcessor->SetMute(!b);
    }
}
