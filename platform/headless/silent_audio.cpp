/*
 * Plays nothing: it keeps the current tune and the started effects as plain state and appends what
 * happens to `history`, stamped with Time::time, so a run's sounds can be read back in order.
 */
#include "platform/audio.h"
#include "platform/time.h"

namespace qv {

void SilentAudio::Record(AudioEvent::Kind kind, std::string clip, float volume) {
    history.push_back({Time::time, kind, std::move(clip), volume});
}

void SilentAudio::PlayMusic(const AudioClip& clip, bool loop, float volume) {
    music_ = clip.name;
    musicPlaying_ = true;
    musicLoop_ = loop;
    musicVolume_ = volume;
    Record(AudioEvent::Kind::Music, music_, volume);
}

void SilentAudio::StopMusic() {
    // A repeated stop records nothing. music_ keeps its name afterwards, so a later volume change
    // is still recorded under the last tune.
    if (!musicPlaying_) return;
    musicPlaying_ = false;
    Record(AudioEvent::Kind::Stop, music_, 0);
}

void SilentAudio::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    Record(AudioEvent::Kind::MusicVolume, music_, volume);
}

std::optional<SilentAudio::Tune> SilentAudio::playingTune() const {
    if (!musicPlaying_) return std::nullopt;
    return Tune{music_, musicLoop_, musicVolume_};
}

uint64_t SilentAudio::PlayEffect(const AudioClip& clip, float volume) {
    const uint64_t handle = Audio::NewEffectHandle();
    // The entry stays until StopEffect, however short the clip.
    effects_[handle] = clip.name;
    Record(AudioEvent::Kind::Effect, clip.name, volume);
    return handle;
}

void SilentAudio::StopEffect(uint64_t handle) {
    auto it = effects_.find(handle);
    if (it == effects_.end()) return;
    // Recorded before the erase, because the name is moved out of the entry.
    Record(AudioEvent::Kind::EffectStop, std::move(it->second), 0);
    effects_.erase(it);
}

std::unique_ptr<AudioDevice> MakeSilentAudio() {
    return std::make_unique<SilentAudio>();
}

}  // namespace qv
