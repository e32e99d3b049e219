#pragma once
// What the sound device plays, mixed into the buffer SDL's audio thread asks for: one music stream under the
// effect voices. Each sound is added at its volume with saturation (SDL_MixAudioFormat), music first, then
// the voices in slot order. Volumes are SDL's 0..SDL_MIX_MAXVOLUME.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/sdl/wav_stream.h"

namespace qv::sdl {

class SoundMixer {
  public:
    explicit SoundMixer(const SDL_AudioSpec& device) : format_(device.format), silence_(device.silence) {}

    // The tune to play from now on, nullptr for none; returns the one it replaces, for the caller to close
    // away from the audio thread.
    std::unique_ptr<WavStream> SetMusic(std::unique_ptr<WavStream> music, int volume);
    // Silent music goes on playing, so raising the volume brings it back where it is.
    void SetMusicVolume(int volume) { musicVolume_ = volume; }
    bool MusicPlaying() const { return music_ && !music_->ended(); }

    // Starts `clip` (which must outlive its voice) once; false when every voice is busy.
    bool StartVoice(const SoundClip& clip, int volume, uint64_t handle);
    void StopVoice(uint64_t handle);
    bool VoicePlaying(uint64_t handle) const;

    // Fills `out` with the next `length` bytes of the mix and moves every sound on by as much.
    void Mix(Uint8* out, int length);

  private:
    struct Voice {
        const SoundClip* clip = nullptr;  // nullptr: the slot is free
        size_t position = 0;
        int volume = 0;
        uint64_t handle = 0;
    };
    // As many effects at once as the game ever asks for, and more.
    static constexpr size_t kVoices = 64;

    SDL_AudioFormat format_;
    Uint8 silence_;
    std::unique_ptr<WavStream> music_;
    int musicVolume_ = 0;
    std::vector<Uint8> musicBuffer_;  // one callback's worth of the tune, before its volume
    std::array<Voice, kVoices> voices_{};
};

}  // namespace qv::sdl
