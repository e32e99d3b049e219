/*
 * Keeps one shared audio device and lets the music and effect players drive it. The players hold
 * their own clip, volume and handle and reach the device through Audio::Device(), which makes a
 * silent one if none is set, so playing before Use() or after Use(nullptr) still works.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace qv {

namespace {

std::unique_ptr<AudioDevice>& Current() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}

// NaN is caught first because std::clamp would hand it back unchanged: its comparisons with NaN
// are false.
float ClampVolume(float volume) {
    return std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

std::string_view KindName(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Music:
            return "music";
        case AudioEvent::Kind::Effect:
            return "effect";
        case AudioEvent::Kind::Stop:
            return "stop";
        case AudioEvent::Kind::MusicVolume:
            return "volume";
        case AudioEvent::Kind::EffectStop:
            return "effectStop";
    }
    return "unknown";
}

namespace Audio {

void Use(std::unique_ptr<AudioDevice> device) {
    // The tune is copied out before the assignment below destroys the silent device. It stays
    // unset when the new device is null or silent too, so Current() is never null where the tune
    // is resumed.
    std::optional<SilentAudio::Tune> tune;
    if (const auto* standIn = dynamic_cast<const SilentAudio*>(Current().get()))
        if (device && !dynamic_cast<const SilentAudio*>(device.get())) tune = standIn->playingTune();
    Current() = std::move(device);
    if (tune) Current()->PlayMusic(tune->clip, tune->loop, tune->volume);
}

AudioDevice& Device() {
    if (!Current()) Current() = MakeSilentAudio();
    return *Current();
}

SilentAudio* Silent() {
    return dynamic_cast<SilentAudio*>(&Device());
}

// Counts from 1, leaving 0 free to mean that no effect started.
uint64_t NewEffectHandle() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace Audio

void MusicPlayer::WriteJson(nlohmann::json& out) const {
    out["clip"] = clip_.name;
    out["volume"] = volume_;
    out["loop"] = loop_;
    out["isPlaying"] = isPlaying();
}

void MusicPlayer::Play(const AudioClip& clip, bool loop) {
    if (clip.empty()) {
        Stop();
        // Set after Stop() so currentClip() reports the empty clip; loop_ keeps its earlier value.
        clip_ = clip;
        return;
    }
    clip_ = clip;
    loop_ = loop;
    playing_ = true;
    Audio::Device().PlayMusic(clip_, loop_, volume_);
}

void MusicPlayer::Stop() {
    if (!playing_) return;
    playing_ = false;
    Audio::Device().StopMusic();
}

void MusicPlayer::SetVolume(float volume) {
    volume_ = ClampVolume(volume);
    // With no tune playing, the volume is only stored and goes out with the next Play.
    if (playing_) Audio::Device().SetMusicVolume(volume_);
}

bool MusicPlayer::isPlaying() const {
    return playing_ && Audio::Device().MusicPlaying();
}

void EffectPlayer::WriteJson(nlohmann::json& out) const {
    out["lastClip"] = lastClip_.name;
}

void EffectPlayer::PlayOneShot(const AudioClip& clip, float volume) {
    lastClip_ = clip;
    handle_ = clip.empty() ? 0 : Audio::Device().PlayEffect(clip, ClampVolume(volume));
}

void EffectPlayer::Stop() {
    if (handle_ != 0) Audio::Device().StopEffect(handle_);
    handle_ = 0;
}

}  // namespace qv
