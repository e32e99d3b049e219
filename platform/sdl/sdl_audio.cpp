// The sound device on SDL's own audio: effects loaded whole once, tunes streamed from their files, mixed
// on SDL's audio thread by a SoundMixer that the game's calls change only while they hold the device's lock.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <SDL.h>

#include "platform/audio.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/sdl/sound_mixer.h"
#include "platform/sdl/wav_stream.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

fs::path AudioDir() {
    return Files::AssetDir() / "audio";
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
    return static_cast<int>(std::lround(volume * SDL_MIX_MAXVOLUME));
}

// Holds the device's lock for one change to what the audio thread mixes.
class AudioLock {
  public:
    explicit AudioLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~AudioLock() { SDL_UnlockAudioDevice(device_); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

  private:
    SDL_AudioDeviceID device_;
};

class SdlAudio : public AudioDevice {
  public:
    // Opens the default device; `opened` is false, with SDL's reason in SDL_GetError, when none opens.
    explicit SdlAudio(bool& opened) {
        SDL_AudioSpec want{};
        want.freq = 44100;  // the clips' own rate
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = [](void* self, Uint8* out, int length) {
            static_cast<SdlAudio*>(self)->mixer_->Mix(out, length);
        };
        want.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        opened = device_ != 0;
        if (!opened) return;
        // A device opens paused: the mixer, in the format the device chose, is there before its first call.
        mixer_ = std::make_unique<sdl::SoundMixer>(spec_);
        SDL_PauseAudioDevice(device_, 0);
    }

    ~SdlAudio() override {
        if (!device_) return;
        SDL_CloseAudioDevice(device_);  // the audio thread ends here
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void PlayMusic(const AudioClip& clip, bool loop, float volume) override {
        StopMusic();
        if (unplayable_.count(clip.name)) return;  // said once already
        std::string error;
        std::unique_ptr<sdl::WavStream> stream;
        if (const std::string file = ClipFile(clip.name, error); !file.empty())
            stream = sdl::WavStream::Open(file, spec_, loop, error);
        if (!stream) {
            Complain(clip.name, error);
            unplayable_.insert(clip.name);
            return;
        }
        AudioLock lock(device_);
        mixer_->SetMusic(std::move(stream), MixVolume(volume));
    }

    void StopMusic() override {
        std::unique_ptr<sdl::WavStream> old;
        {
            AudioLock lock(device_);
            old = mixer_->SetMusic(nullptr, 0);
        }
        // The file closes here, outside the lock, so the audio thread never waits on it.
    }

    void SetMusicVolume(float volume) override {
        AudioLock lock(device_);
        mixer_->SetMusicVolume(MixVolume(volume));
    }

    bool MusicPlaying() const override {
        AudioLock lock(device_);
        return mixer_->MusicPlaying();
    }

    uint64_t PlayEffect(const AudioClip& clip, float volume) override {
        const sdl::SoundClip* effect = Effect(clip.name);
        if (!effect) return 0;
        const uint64_t handle = Audio::NewEffectHandle();
        AudioLock lock(device_);
        // With every voice busy the effect is dropped, as a full pool drops one.
        return mixer_->StartVoice(*effect, MixVolume(volume), handle) ? handle : 0;
    }

    void StopEffect(uint64_t handle) override {
        AudioLock lock(device_);
        mixer_->StopVoice(handle);
    }

  private:
    // The clip's file; "", with the reason in `error`, when the name or the file is wrong.
    static std::string ClipFile(const std::string& name, std::string& error) {
        if (!IsPlainName(name)) {
            error = "not a plain clip name";
            return "";
        }
        const fs::path file = AudioDir() / (name + ".wav");
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file.string();
        error = "no " + name + ".wav in " + AudioDir().string();
        return "";
    }

    // The effect, loaded whole and converted to the device's format on first use; nullptr when it
    // cannot be.
    const sdl::SoundClip* Effect(const std::string& name) {
        if (auto it = effects_.find(name); it != effects_.end()) return it->second.get();
        std::unique_ptr<sdl::SoundClip>& effect = effects_[name];
        std::string error;
        if (const std::string file = ClipFile(name, error); !file.empty())
            effect = sdl::LoadClip(file, spec_, error);
        if (!effect) Complain(name, error);
        return effect.get();
    }

    // One line per clip, whether it was wanted as music, as an effect or both.
    void Complain(const std::string& name, const std::string& why) {
        if (!reported_.insert(name).second) return;
        std::fprintf(stderr, "quorvel: sound \"%s\" does not play: %s\n", name.c_str(), why.c_str());
    }

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::unique_ptr<sdl::SoundMixer> mixer_;
    std::set<std::string> unplayable_;                                // tunes that cannot play
    std::map<std::string, std::unique_ptr<sdl::SoundClip>> effects_;  // nullptr for those that cannot
    std::set<std::string> reported_;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSdlAudio() {
    host::BeforeSoundOpens();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "quorvel: no sound device (%s); playing without sound\n", SDL_GetError());
        return MakeSilentAudio();
    }
    bool opened = false;
    auto device = std::make_unique<SdlAudio>(opened);
    if (!opened) {
        std::fprintf(stderr, "quorvel: no sound device (%s); playing without sound\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return MakeSilentAudio();
    }
    return device;
}

}  // namespace qv
