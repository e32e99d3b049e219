// The SDL_mixer device: music as one Mix_Music stream, effects as chunks on mixer channels.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <dlfcn.h>

#include "platform/audio.h"
#include "platform/files.h"
#include "platform/sdl/mixer_library.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;

fs::path AudioDir() {
    return Files::AssetDir() / "audio";
}

// The clip's file, .wav before .ogg; empty when there is neither.
fs::path ClipFile(const std::string& name) {
    const fs::path dir = AudioDir();
    std::error_code ec;
    for (const char* extension : {".wav", ".ogg"}) {
        fs::path file = dir / (name + extension);
        if (fs::is_regular_file(file, ec)) return file;
    }
    return {};
}

// Clip names come from scene files; only a plain name may become part of a path.
bool IsPlainName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

int MixVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

class SdlAudio : public AudioDevice {
  public:
    explicit SdlAudio(const sdl::MixerLibrary& mix)
        : mix_(mix), channelHandles_(static_cast<size_t>(mix_.AllocateChannels(kFirstChannels)), 0) {}

    ~SdlAudio() override {
        mix_.HaltMusic();
        mix_.HaltChannel(-1);
        for (auto& [name, music] : music_)
            if (music) mix_.FreeMusic(music);
        for (auto& [name, chunk] : chunks_)
            if (chunk) mix_.FreeChunk(chunk);
        mix_.CloseAudio();
        mix_.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void PlayMusic(const AudioClip& clip, bool loop, float volume) override {
        mix_.HaltMusic();
        Mix_Music* music = Load(clip.name, music_, [this](const char* path) { return mix_.LoadMUS(path); });
        if (!music) return;
        mix_.VolumeMusic(MixVolume(volume));
        if (mix_.PlayMusic(music, loop ? -1 : 1) != 0) Complain(clip.name, SDL_GetError());
    }

    void StopMusic() override { mix_.HaltMusic(); }

    void SetMusicVolume(float volume) override { mix_.VolumeMusic(MixVolume(volume)); }

    bool MusicPlaying() const override { return mix_.PlayingMusic() != 0; }

    uint64_t PlayEffect(const AudioClip& clip, float volume) override {
        Mix_Chunk* chunk = Load(clip.name, chunks_, [this](const char* path) {
            return mix_.LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1);
        });
        if (!chunk) return 0;
        const int channel = FreeChannel();
        if (channel < 0) return 0;  // every channel busy: the effect is dropped, as a full pool drops one
        // The volume is set before the sound starts, so no part of it plays at the channel's old volume.
        mix_.Volume(channel, MixVolume(volume));
        if (mix_.PlayChannelTimed(channel, chunk, 0, -1) < 0) return 0;
        const uint64_t handle = Audio::NewEffectHandle();
        channelHandles_[static_cast<size_t>(channel)] = handle;
        return handle;
    }

    void StopEffect(uint64_t handle) override {
        // A channel that finished and started someone else's effect carries that effect's handle.
        for (size_t channel = 0; channel < channelHandles_.size(); ++channel) {
            if (channelHandles_[channel] != handle) continue;
            if (mix_.Playing(static_cast<int>(channel))) mix_.HaltChannel(static_cast<int>(channel));
            channelHandles_[channel] = 0;
            return;
        }
    }

  private:
    // A channel with nothing playing, allocating more (up to a limit) when all are busy.
    int FreeChannel() {
        int channel = mix_.GroupAvailable(-1);
        if (channel >= 0) return channel;
        const int count = static_cast<int>(channelHandles_.size());
        if (count >= kMostChannels) return -1;
        channelHandles_.resize(static_cast<size_t>(mix_.AllocateChannels(std::min(count * 2, kMostChannels))),
                               0);
        return mix_.GroupAvailable(-1);
    }

    // Loads a clip once; a clip that cannot load is remembered as missing and reported once.
    template <class T, class LoadFn>
    T* Load(const std::string& name, std::map<std::string, T*>& cache, LoadFn load) {
        if (auto it = cache.find(name); it != cache.end()) return it->second;
        T* loaded = nullptr;
        if (!IsPlainName(name)) {
            Complain(name, "not a plain clip name");
        } else if (const fs::path file = ClipFile(name); file.empty()) {
            Complain(name, "no " + name + ".wav or .ogg in " + AudioDir().string());
        } else if (!(loaded = load(file.c_str()))) {
            Complain(name, SDL_GetError());
        }
        cache.emplace(name, loaded);
        return loaded;
    }

    // One line per clip, whether it was wanted as music, as an effect or both.
    void Complain(const std::string& name, const std::string& why) {
        if (!reported_.insert(name).second) return;
        std::fprintf(stderr, "quorvel: sound \"%s\" does not play: %s\n", name.c_str(), why.c_str());
    }

    const sdl::MixerLibrary& mix_;
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<uint64_t> channelHandles_;  // the effect each channel last started
    std::set<std::string> reported_;
};

// libasound writes its own lines to stderr when the machine has no sound card, before SDL reports the
// failure that our one message names. Its handler is set on the same library SDL loads later (dlopen
// shares one copy), so those lines stay out; without libasound there is nothing to quiet.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    using ErrorHandler = decltype(&IgnoreAlsaError);
    void* asound = dlopen("libasound.so.2", RTLD_LAZY);
    if (!asound) return;
    auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(asound, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(IgnoreAlsaError);
}

}  // namespace

std::unique_ptr<AudioDevice> MakeSdlAudio() {
    std::string error;
    const sdl::MixerLibrary* mix = sdl::Mixer(error);
    if (!mix) {
        std::fprintf(stderr, "quorvel: no sound (%s); playing without sound\n", error.c_str());
        return MakeSilentAudio();
    }
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "quorvel: no sound device (%s); playing without sound\n", SDL_GetError());
        return MakeSilentAudio();
    }
    if (mix->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "quorvel: no sound device (%s); playing without sound\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return MakeSilentAudio();
    }
    // Ogg support is optional: without it .ogg clips report that they cannot load.
    mix->Init(MIX_INIT_OGG);
    return std::make_unique<SdlAudio>(*mix);
}

}  // namespace qv
