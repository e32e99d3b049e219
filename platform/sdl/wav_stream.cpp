#include "platform/sdl/wav_stream.h"

#include <algorithm>
#include <cstring>

namespace qv::sdl {

namespace {

// About 23 ms of a stereo tune at 44.1 kHz per read: small beside the tune, large beside the device's
// buffer, so a read rarely waits on the disk twice in one callback.
constexpr Sint64 kChunkBytes = 4096;

struct Format {
    Uint16 channels = 0;
    Uint32 rate = 0;
    Uint16 blockAlign = 0;
};

// Where the samples lie and what they are, from the RIFF chunks; "" when all is well.
std::string ReadHeader(SDL_RWops* file, Format& format, Sint64& dataStart, Sint64& dataBytes) {
    char riff[12];
    if (SDL_RWread(file, riff, 1, sizeof riff) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return "not a WAV file";
    const Sint64 fileSize = SDL_RWsize(file);
    bool haveFormat = false;
    for (;;) {
        char id[4];
        Uint32 size = 0;
        if (SDL_RWread(file, id, 1, 4) != 4 || SDL_RWread(file, &size, 4, 1) != 1) break;
        size = SDL_SwapLE32(size);
        const Sint64 start = SDL_RWtell(file);
        if (std::memcmp(id, "fmt ", 4) == 0) {
            Uint8 fmt[16];
            if (size < sizeof fmt || SDL_RWread(file, fmt, 1, sizeof fmt) != sizeof fmt)
                return "a damaged format chunk";
            const auto u16 = [&fmt](int at) { return static_cast<Uint16>(fmt[at] | fmt[at + 1] << 8); };
            const Uint16 tag = u16(0), bits = u16(14);
            format.channels = u16(2);
            format.rate = static_cast<Uint32>(u16(4) | u16(6) << 16);
            format.blockAlign = u16(12);
            if (tag != 1 || bits != 16) return "not 16-bit PCM";
            // Mono or stereo, as the sound tool writes: a chunk then always holds whole frames.
            if (format.channels < 1 || format.channels > 2) return "not mono or stereo";
            if (format.rate == 0 || format.blockAlign != format.channels * 2) return "a damaged format chunk";
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFormat) return "no format before the samples";
            // A file cut short plays what it holds.
            const Sint64 held = std::min<Sint64>(size, fileSize - start);
            dataStart = start;
            dataBytes = held - held % format.blockAlign;
            if (dataBytes <= 0) return "no samples";
            return "";
        }
        // Chunks are padded to an even size.
        if (SDL_RWseek(file, start + size + (size & 1), RW_SEEK_SET) < 0) break;
    }
    return "no samples";
}

}  // namespace

std::unique_ptr<SoundClip> LoadClip(const std::string& path, const SDL_AudioSpec& device, std::string& error) {
    SDL_AudioSpec wav{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1, &wav, &samples, &bytes)) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, device.format, device.channels,
                          device.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(samples);
        return nullptr;
    }
    // The converter works in place and may need room for more than the result.
    auto clip = std::make_unique<SoundClip>();
    clip->bytes.assign(static_cast<size_t>(bytes) * static_cast<size_t>(cvt.len_mult), 0);
    std::copy(samples, samples + bytes, clip->bytes.begin());
    SDL_FreeWAV(samples);
    cvt.buf = clip->bytes.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    clip->bytes.resize(static_cast<size_t>(cvt.len_cvt));
    clip->bytes.shrink_to_fit();
    return clip;
}

std::unique_ptr<WavStream> WavStream::Open(const std::string& path, const SDL_AudioSpec& device, bool loop,
                                           std::string& error) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = SDL_GetError();
        return nullptr;
    }
    Format format;
    Sint64 dataStart = 0, dataBytes = 0;
    error = ReadHeader(file, format, dataStart, dataBytes);
    SDL_AudioStream* converter = nullptr;
    if (error.empty()) {
        converter =
            SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(format.channels),
                               static_cast<int>(format.rate), device.format, device.channels, device.freq);
        if (!converter) error = SDL_GetError();
    }
    if (error.empty() && SDL_RWseek(file, dataStart, RW_SEEK_SET) < 0) error = SDL_GetError();
    if (!error.empty()) {
        if (converter) SDL_FreeAudioStream(converter);
        SDL_RWclose(file);
        return nullptr;
    }
    return std::unique_ptr<WavStream>(new WavStream(file, converter, dataStart, dataBytes, loop));
}

WavStream::WavStream(SDL_RWops* file, SDL_AudioStream* converter, Sint64 dataStart, Sint64 dataBytes,
                     bool loop)
    : file_(file), converter_(converter), dataStart_(dataStart), dataBytes_(dataBytes), loop_(loop) {}

WavStream::~WavStream() {
    SDL_FreeAudioStream(converter_);
    SDL_RWclose(file_);
}

int WavStream::Read(Uint8* out, int length) {
    int written = 0;
    while (!ended_ && written < length) {
        const int got = SDL_AudioStreamGet(converter_, out + written, length - written);
        if (got > 0) written += got;
        if (got < 0 || (written < length && !Refill())) ended_ = true;
    }
    return written;
}

bool WavStream::Refill() {
    if (flushed_) return SDL_AudioStreamAvailable(converter_) > 0;
    if (position_ == dataBytes_) {
        if (loop_) {
            if (SDL_RWseek(file_, dataStart_, RW_SEEK_SET) < 0) return false;
            position_ = 0;
        } else {
            // The converter holds back a few frames for its filter until told that no more come.
            flushed_ = true;
            return SDL_AudioStreamFlush(converter_) == 0;
        }
    }
    Uint8 chunk[kChunkBytes];
    const Sint64 want = std::min(kChunkBytes, dataBytes_ - position_);
    const size_t got = SDL_RWread(file_, chunk, 1, static_cast<size_t>(want));
    // A file that shrank or a failing disk ends the tune, rather than looping over nothing.
    if (got == 0) return false;
    position_ += static_cast<Sint64>(got);
    return SDL_AudioStreamPut(converter_, chunk, static_cast<int>(got)) == 0;
}

}  // namespace qv::sdl
