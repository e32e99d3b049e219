/*
 * Adds the music and the playing clips into one output buffer. StartVoice puts a borrowed clip in
 * a slot, each Mix moves its byte position on, and the slot frees at the clip's end or through
 * StopVoice. Nothing here locks, so callers on different threads must serialise their calls.
 */
#include "platform/sdl/sound_mixer.h"

#include <algorithm>
#include <cstring>

namespace qv::sdl {

std::unique_ptr<WavStream> SoundMixer::SetMusic(std::unique_ptr<WavStream> music, int volume) {
    musicVolume_ = volume;
    std::swap(music_, music);
    return music;
}

bool SoundMixer::StartVoice(const SoundClip& clip, int volume, uint64_t handle) {
    // The lowest free slot, so voices mix in the order they were given slots.
    for (Voice& voice : voices_) {
        if (voice.clip) continue;
        voice = Voice{&clip, 0, volume, handle};
        return true;
    }
    return false;
}

void SoundMixer::StopVoice(uint64_t handle) {
    // No early exit: voices sharing a handle all stop, and an unknown handle changes nothing.
    for (Voice& voice : voices_)
        if (voice.clip && voice.handle == handle) voice = Voice{};
}

bool SoundMixer::VoicePlaying(uint64_t handle) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [handle](const Voice& voice) { return voice.clip && voice.handle == handle; });
}

void SoundMixer::Mix(Uint8* out, int length) {
    std::memset(out, silence_, static_cast<size_t>(length));
    if (music_ && !music_->ended()) {
        musicBuffer_.resize(static_cast<size_t>(length));
        const int got = music_->Read(musicBuffer_.data(), length);
        // After a short read the rest of the buffer keeps its silence.
        SDL_MixAudioFormat(out, musicBuffer_.data(), format_, static_cast<Uint32>(got), musicVolume_);
    }
    for (Voice& voice : voices_) {
        if (!voice.clip) continue;
        // With 1000 bytes left and a 4096-byte buffer, 1000 are mixed and the slot is freed below.
        const size_t left = voice.clip->bytes.size() - voice.position;
        const size_t now = std::min(left, static_cast<size_t>(length));
        SDL_MixAudioFormat(out, voice.clip->bytes.data() + voice.position, format_, static_cast<Uint32>(now),
                           voice.volume);
        voice.position += now;
        if (voice.position == voice.clip->bytes.size()) voice = Voice{};
    }
}

}  // namespace qv::sdl
