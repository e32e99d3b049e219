#pragma once
// The sound device's WAV files: an effect read whole, a tune read while it plays, a chunk at a time (a tune
// is megabytes, the part that sounds at once a few kilobytes). Both come out in the device's format.

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

namespace qv::sdl {

// An effect, whole, in the device's format.
struct SoundClip {
    std::vector<Uint8> bytes;
};

// The WAV at `path` (any format SDL_LoadWAV reads); nullptr, with the reason in `error`, when it cannot be.
std::unique_ptr<SoundClip> LoadClip(const std::string& path, const SDL_AudioSpec& device, std::string& error);

class WavStream {
  public:
    // The 16-bit PCM WAV at `path`, ready to play from its start; nullptr, with the reason in `error`, when
    // the file cannot be read as one.
    static std::unique_ptr<WavStream> Open(const std::string& path, const SDL_AudioSpec& device, bool loop,
                                           std::string& error);
    ~WavStream();
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;

    // Writes the next `length` bytes of the tune to `out` and returns how many it wrote: all of them, except
    // once a tune that does not loop has run out. A looping tune goes on from its first frame after its
    // last, through the same converter, so the loop point has no gap.
    int Read(Uint8* out, int length);
    bool ended() const { return ended_; }

  private:
    WavStream(SDL_RWops* file, SDL_AudioStream* converter, Sint64 dataStart, Sint64 dataBytes, bool loop);
    // Puts the next chunk of the file into the converter; false once nothing more can come out of it.
    bool Refill();

    SDL_RWops* file_;
    SDL_AudioStream* converter_;
    Sint64 dataStart_;     // the first sample's offset in the file
    Sint64 dataBytes_;     // whole frames only
    Sint64 position_ = 0;  // bytes of the data already put into the converter, this time through
    bool loop_;
    bool flushed_ = false;
    bool ended_ = false;
};

}  // namespace qv::sdl
