/*
 * Plays one background tune and short pooled effects, governed by two stored switches. The
 * switches act differently: music off means volume 0 on a tune that keeps running, while sound off
 * stops new effects before they take a player. Init loads the switches and should come before
 * PlayMainBgm, which applies the music volume. The named Play methods all pass through PlaySound
 * to the PlayEffect routine, which borrows a player and gives it back.
 */
#include "services/audio_manager.h"

#include "platform/fields.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progress/stored_keys.h"
#include "services/object_pool.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(AudioManager);

namespace {

// Must match the number of tunes that PlayMainBgm chooses between.
constexpr int kTunes = 2;

void ReadClip(SceneSettings& s, const char* key, AudioClip& clip) {
    s.Read(key, clip.name);
}

}  // namespace

void AudioManager::ListFields(Fields& f) {
    f.Ref(QV_FIELD(audioPool));
    f.Ref(QV_FIELD(bgmSource));
    f.Value("breakSound", breakSound.name);
    f.Value("clickSound", clickSound.name);
    f.Value("dropSound", dropSound.name);
    f.Value("gainScoreSound", gainScoreSound.name);
    f.Value("gameOverSound", gameOverSound.name);
    f.Value(QV_FIELD(IsEnabledMusic));
    f.Value(QV_FIELD(IsEnabledSound));
    f.Value("mainMusic", mainMusic.name);
    f.Value("mainMusic2", mainMusic2.name);
    f.Value("newRecordSound", newRecordSound.name);
    f.Value("pickSound", pickSound.name);
    f.Value("refreshSound", refreshSound.name);

    f.Handler(QV_OPERATION(AudioManager, PlayBreakSound));
    f.Handler(QV_OPERATION(AudioManager, PlayButtonClickSound));
    f.Handler(QV_OPERATION(AudioManager, PlayDropSound));
    f.Handler(QV_OPERATION(AudioManager, PlayGainScoreSound));
    f.Handler(QV_OPERATION(AudioManager, PlayGameOverSound));
    f.Handler(QV_OPERATION(AudioManager, PlayNewRecordSoundSound));
    f.Handler(QV_OPERATION(AudioManager, PlayPickSound));
    f.Handler(QV_OPERATION(AudioManager, PlayRefreshSound));
}

void AudioManager::ReadSettings(SceneSettings& s) {
    ReadClip(s, "breakSound", breakSound);
    ReadClip(s, "clickSound", clickSound);
    ReadClip(s, "dropSound", dropSound);
    ReadClip(s, "gainScoreSound", gainScoreSound);
    ReadClip(s, "gameOverSound", gameOverSound);
    ReadClip(s, "mainMusic", mainMusic);
    ReadClip(s, "mainMusic2", mainMusic2);
    ReadClip(s, "newRecordSound", newRecordSound);
    ReadClip(s, "pickSound", pickSound);
    ReadClip(s, "refreshSound", refreshSound);
}

void AudioManager::Awake() {
    // The click belongs to every button of the scene, so it is added here once rather than named by each
    // of them: a button added to a popup later clicks too. Buttons have their handlers by now.
    scene()->root().ForEach([this](Element& e) {
        Button* button = e.Get<Button>();
        // A button without a handler is left alone: wrapping it would leave the new handler with
        // an empty action to call.
        if (!button || !button->onClick) return;
        // The old handler is moved into the new one, which plays the click and then runs it. Each
        // pass over a button adds another layer, so a second Awake on the same scene would make it
        // click twice.
        button->onClick = [this, action = std::move(button->onClick)] {
            PlayButtonClickSound();
            action();
        };
    });
}

void AudioManager::Init() {
    // Only a stored 1 counts as on. The running tune's volume is not touched here; it follows at
    // the next PlayMainBgm or ChangeEnableMusic.
    IsEnabledMusic = keys::EnabledMusic.Read() == 1;
    IsEnabledSound = keys::EnabledSound.Read() == 1;
}

float AudioManager::MusicVolume() const {
    return IsEnabledMusic ? fMusicVolume : 0;
}

void AudioManager::ChangeEnableMusic() {
    IsEnabledMusic = !IsEnabledMusic;
    keys::EnabledMusic.Write(IsEnabledMusic ? 1 : 0);
    Prefs::Save();
    // Applied to the running tune at once, since PlayMainBgm otherwise sets the volume only when a
    // tune starts.
    bgmSource->SetVolume(MusicVolume());
}

void AudioManager::ChangeEnableSound() {
    // Effects already playing run to their end, because the switch is read only when a new one is
    // asked for.
    IsEnabledSound = !IsEnabledSound;
    keys::EnabledSound.Write(IsEnabledSound ? 1 : 0);
    Prefs::Save();
}

// Switched off, the tune still runs at volume 0, so switching it on only brings the volume back.
void AudioManager::PlayMainBgm() {
    bgmSource->Stop();
    // Set before playing, so a tune started with music off is not heard even briefly.
    bgmSource->SetVolume(MusicVolume());
    bgmSource->Play(rand.Next(kTunes) == 0 ? mainMusic : mainMusic2, true);
}

void AudioManager::StopBgm() {
    bgmSource->Stop();
}

void AudioManager::PlaySound(const AudioClip& clip) {
    if (!IsEnabledSound) return;
    StartRoutine(this, "PlayEffect", PlayEffect(clip));
}

// Takes the clip by value: the routine outlives the call that asked for it.
Routine AudioManager::PlayEffect(AudioClip clip) {
    Element* player = audioPool->Pop();
    if (!player) co_return;  // every player is busy: this effect is dropped
    // A pooled element without an EffectPlayer plays nothing, but it is still held for the second
    // and returned like the others.
    EffectPlayer* output = player->Get<EffectPlayer>();
    if (output) output->PlayOneShot(clip);
    co_await Wait(fEffectSeconds);
    // Silenced before it goes back, so the next borrower does not receive a player still sounding
    // an old clip.
    if (output) output->Stop();
    // Each successful Pop needs this Push; a player kept back would shrink the pool for all later
    // effects.
    audioPool->Push(player);
}

void AudioManager::PlayBreakSound() {
    PlaySound(breakSound);
}
void AudioManager::PlayButtonClickSound() {
    PlaySound(clickSound);
}
void AudioManager::PlayDropSound() {
    PlaySound(dropSound);
}
void AudioManager::PlayGainScoreSound() {
    PlaySound(gainScoreSound);
}
void AudioManager::PlayGameOverSound() {
    PlaySound(gameOverSound);
}
void AudioManager::PlayNewRecordSoundSound() {
    PlaySound(newRecordSound);
}
void AudioManager::PlayPickSound() {
    PlaySound(pickSound);
}
void AudioManager::PlayRefreshSound() {
    PlaySound(refreshSound);
}

}  // namespace qv
