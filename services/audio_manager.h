#pragma once
// The music and the sound effects: one looping tune at a time, effects on players taken from a pool for a
// second each, and the two switches of the option popups, kept in the store.

#include <string>

#include "platform/audio.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace qv {

class ObjectPool;

class AudioManager : public Behaviour, public SingleInstance<AudioManager> {
  public:
    static constexpr float fMusicVolume = 0.4f;
    // How long an effect holds its player; a longer clip is cut there.
    static constexpr float fEffectSeconds = 1.0f;

    std::string_view TypeName() const override { return "AudioManager"; }
    bool IsManager() const override { return true; }
    void ListFields(Fields& f) override;
    // The clips, by name, from the scene.
    void ReadSettings(SceneSettings& s) override;
    // Every button of the scene clicks.
    void Awake() override;

    void Init();
    void ChangeEnableMusic();
    void ChangeEnableSound();
    void PlayMainBgm();
    void StopBgm();
    void PlaySound(const AudioClip& clip);
    void PlayBreakSound();
    void PlayButtonClickSound();
    void PlayDropSound();
    void PlayGainScoreSound();
    void PlayGameOverSound();
    void PlayNewRecordSoundSound();
    void PlayPickSound();
    void PlayRefreshSound();

    // ---- Fields ----
    ObjectPool* audioPool = nullptr;
    MusicPlayer* bgmSource = nullptr;
    AudioClip breakSound, clickSound, dropSound, gainScoreSound, gameOverSound;
    bool IsEnabledMusic = true;
    bool IsEnabledSound = true;
    AudioClip mainMusic, mainMusic2;
    AudioClip newRecordSound, pickSound, refreshSound;
    Random rand;

  private:
    float MusicVolume() const;
    Routine PlayEffect(AudioClip clip);
};

}  // namespace qv
