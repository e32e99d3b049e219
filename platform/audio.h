#pragma once
// Sound output: one looping music player and effect players that play a clip once, over a device that
// is SDL's audio in the window build and a silent recorder in headless runs (and wherever no sound card
// opens).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/element.h"

namespace qv {

// A sound by name: the device loads <asset dir>/audio/<name>.wav (16-bit PCM) on first use. A name is
// letters, digits, '_' and '-' only; any other name plays nothing. The empty clip is no sound.
struct AudioClip {
    AudioClip() = default;
    AudioClip(std::string clipName) : name(std::move(clipName)) {}
    AudioClip(const char* clipName) : name(clipName) {}
    bool empty() const { return name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;

    std::string name;
};

// What plays the sounds. Volumes are 0..1.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void PlayMusic(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual bool MusicPlaying() const = 0;
    // A handle for StopEffect, 0 when nothing started.
    virtual uint64_t PlayEffect(const AudioClip& clip, float volume) = 0;
    // Ends that effect if it still sounds; a finished or unknown handle does nothing.
    virtual void StopEffect(uint64_t handle) = 0;
};

// One thing the silent device was asked to do.
struct AudioEvent {
    enum class Kind { Music, Effect, Stop, MusicVolume, EffectStop };
    double time = 0;  // Time::time when it was asked
    Kind kind = Kind::Music;
    std::string clip;  // the music or effect clip; for Stop and MusicVolume the music playing
    float volume = 0;  // Music, Effect and MusicVolume: the volume asked for
};
std::string_view KindName(AudioEvent::Kind kind);  // "music", "effect", "stop", "volume", "effectStop"

// Plays nothing and records what would have played, for tests and the script's `state`. It has no clip
// lengths, so music plays until stopped and effects until stopped.
class SilentAudio : public AudioDevice {
  public:
    void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    bool MusicPlaying() const override { return musicPlaying_; }
    uint64_t PlayEffect(const AudioClip& clip, float volume) override;
    void StopEffect(uint64_t handle) override;

    std::vector<AudioEvent> history;

    // The tune it plays, so a sound device that takes over from it goes on with that tune.
    struct Tune {
        AudioClip clip;
        bool loop = true;
        float volume = 0;
    };
    std::optional<Tune> playingTune() const;

  private:
    void Record(AudioEvent::Kind kind, std::string clip, float volume);
    std::string music_;
    bool musicPlaying_ = false;
    bool musicLoop_ = true;
    float musicVolume_ = 0;
    std::unordered_map<uint64_t, std::string> effects_;  // started and not yet stopped, by handle
};

std::unique_ptr<AudioDevice> MakeSilentAudio();
// SDL's default sound device; without one (no sound card, a server) the silent device, and
// one line on stderr saying so.
std::unique_ptr<AudioDevice> MakeSdlAudio();

namespace Audio {
// The device every player uses. The app sets it at start and hands over nullptr before SDL shuts down;
// until one is set, and after, a silent device stands in. A sound device that takes over from the silent
// stand-in goes on with the tune the game started meanwhile (the first frames play before the sound device
// opens).
void Use(std::unique_ptr<AudioDevice> device);
AudioDevice& Device();
// The silent device in use, or nullptr when sound really plays.
SilentAudio* Silent();
// For devices: effect handles are unique across devices, so a player's old handle never stops an effect
// that a later device started.
uint64_t NewEffectHandle();
}  // namespace Audio

// The music player. There is one stream of music: a second Play replaces the tune.
class MusicPlayer : public Component {
  public:
    std::string_view TypeName() const override { return "MusicPlayer"; }
    void WriteJson(nlohmann::json& out) const override;

    void Play(const AudioClip& clip, bool loop = true);
    void Stop();
    void SetVolume(float volume);  // clamped to 0..1; applies at once to a tune that plays
    float volume() const { return volume_; }
    bool isPlaying() const;  // false once a tune that does not loop has ended
    const AudioClip& currentClip() const { return clip_; }

  private:
    AudioClip clip_;
    float volume_ = 1;
    bool loop_ = true;
    bool playing_ = false;
};

// An effect player: each PlayOneShot plays a clip once, over whatever else sounds.
class EffectPlayer : public Component {
  public:
    std::string_view TypeName() const override { return "EffectPlayer"; }
    void WriteJson(nlohmann::json& out) const override;

    void PlayOneShot(const AudioClip& clip, float volume = 1);
    // Ends the last effect this player started, when it still sounds (a player put away mid-effect).
    void Stop();

  private:
    AudioClip lastClip_;
    uint64_t handle_ = 0;
};

}  // namespace qv
