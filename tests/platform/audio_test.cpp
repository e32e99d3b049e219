/*
 * Checks what music and effect players ask of the current sound device, and what a device does
 * with it. Calls go from a player through Audio to the one device installed with Audio::Use. The
 * silent device writes them to a history with clip, volume and time, which most of the plain tests
 * read back. A second group runs the SDL device on a driver without hardware, with a tone written
 * to a temporary asset folder. The device, the clock and the environment variables are shared by
 * the whole process, so the fixtures set them before a test and drop the device after it.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/time.h"
#include "support/headless_game.h"

namespace qv {
namespace {

using Kind = AudioEvent::Kind;

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Events carry the time they happened at, so the clock must start from zero for checks
        // such as 3 and 0.5 to hold.
        Time::Reset();
        Audio::Use(MakeSilentAudio());
    }
    void TearDown() override { Audio::Use(nullptr); }

    // Valid only while a silent device is installed, since Silent() is null for the SDL device.
    // After another Audio::Use it gives the new device's history, not the old one.
    static std::vector<AudioEvent>& History() { return Audio::Silent()->history; }
};

TEST_F(AudioTest, MusicPlaysLoopsAndStops) {
    MusicPlayer music;
    EXPECT_FALSE(music.isPlaying());
    // Set before anything plays, the volume makes no event of its own. It arrives with the Music
    // event, which is why two events are expected in all.
    music.SetVolume(0.4f);
    music.Play("MainTheme");
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.currentClip(), AudioClip("MainTheme"));
    music.Stop();
    music.Stop();  // a second stop has nothing to end
    EXPECT_FALSE(music.isPlaying());

    ASSERT_EQ(History().size(), 2u);
    EXPECT_EQ(History()[0].kind, Kind::Music);
    EXPECT_EQ(History()[0].clip, "MainTheme");
    EXPECT_FLOAT_EQ(History()[0].volume, 0.4f);
    EXPECT_EQ(History()[1].kind, Kind::Stop);
    EXPECT_EQ(History()[1].clip, "MainTheme");
}

TEST_F(AudioTest, SilencedMusicKeepsPlayingAndComesBackWithoutRestarting) {
    MusicPlayer music;
    music.SetVolume(0);
    music.Play("MainTheme2");
    Time::Advance(3);
    // A change of volume during a tune must come as MusicVolume. A second Music event would mean
    // that the tune had started over.
    music.SetVolume(0.4f);
    EXPECT_TRUE(music.isPlaying());
    ASSERT_EQ(History().size(), 2u);
    EXPECT_EQ(History()[0].kind, Kind::Music);
    EXPECT_FLOAT_EQ(History()[0].volume, 0);
    EXPECT_EQ(History()[1].kind, Kind::MusicVolume);
    EXPECT_EQ(History()[1].clip, "MainTheme2");
    EXPECT_FLOAT_EQ(History()[1].volume, 0.4f);
    EXPECT_DOUBLE_EQ(History()[1].time, 3);
}

TEST_F(AudioTest, VolumesAreKeptWithinZeroToOne) {
    // Comparisons with NaN are false, so an ordinary clamp would let it through; it has to end up
    // as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float asked, kept;
    } cases[] = {{0.4f, 0.4f}, {-1, 0}, {2, 1}, {nan, 0}, {1, 1}, {0, 0}};
    MusicPlayer music;
    EffectPlayer effect;
    for (const Case& c : cases) {
        music.SetVolume(c.asked);
        EXPECT_FLOAT_EQ(music.volume(), c.kept) << c.asked;
        // Effects take their volume with the call and not from a player's setting, so their limit
        // is checked apart, in the event that reached the device.
        effect.PlayOneShot("Click", c.asked);
        EXPECT_FLOAT_EQ(History().back().volume, c.kept) << c.asked;
    }
}

TEST_F(AudioTest, EachEffectPlayerStopsOnlyItsOwnEffect) {
    EffectPlayer first, second, idle;
    Time::Advance(0.5);
    first.PlayOneShot("Drop", 0.8f);
    second.PlayOneShot("Break");
    // Neither this stop nor the second one on first may leave an event: two effects and one stop
    // make the three expected.
    idle.Stop();  // never played: nothing to end
    first.Stop();
    first.Stop();

    ASSERT_EQ(History().size(), 3u);
    EXPECT_EQ(History()[0].kind, Kind::Effect);
    EXPECT_EQ(History()[0].clip, "Drop");
    EXPECT_FLOAT_EQ(History()[0].volume, 0.8f);
    EXPECT_DOUBLE_EQ(History()[0].time, 0.5);
    EXPECT_EQ(History()[1].clip, "Break");
    EXPECT_EQ(History()[2].kind, Kind::EffectStop);
    EXPECT_EQ(History()[2].clip, "Drop");
}

TEST_F(AudioTest, TheEmptyClipIsNoSound) {
    MusicPlayer music;
    EffectPlayer effect;
    music.Play("MainTheme");
    // An empty clip ends the tune that is playing, hence the Stop event, while an empty effect
    // leaves no event at all.
    music.Play(AudioClip());
    effect.PlayOneShot("");
    EXPECT_FALSE(music.isPlaying());
    ASSERT_EQ(History().size(), 2u);
    EXPECT_EQ(History()[1].kind, Kind::Stop);
}

TEST_F(AudioTest, AnOldDevicesEffectNeverStopsANewOne) {
    EffectPlayer before, after;
    before.PlayOneShot("Pick");
    // The effect of before belongs to the device replaced here. If its stop reached the new device
    // it would show up as a second event and could end the sound of after.
    Audio::Use(MakeSilentAudio());
    after.PlayOneShot("Pick");
    before.Stop();
    ASSERT_EQ(History().size(), 1u);
    EXPECT_EQ(History()[0].kind, Kind::Effect);
}

TEST_F(AudioTest, WithoutADeviceASilentOneStandsIn) {
    // Silent() must give a device even after null was installed, so players never have to check
    // for one.
    Audio::Use(nullptr);
    ASSERT_NE(Audio::Silent(), nullptr);
    EffectPlayer effect;
    effect.PlayOneShot("Click");
    EXPECT_EQ(History().size(), 1u);
}

// A sound device that only notes the tune it was asked for.
class TuneDevice : public AudioDevice {
  public:
    void PlayMusic(const AudioClip& clip, bool loop, float volume) override {
        tunes.push_back({clip, loop, volume});
    }
    void StopMusic() override {}
    void SetMusicVolume(float) override {}
    // True from the first tune on, even after StopMusic, which does nothing here.
    bool MusicPlaying() const override { return !tunes.empty(); }
    uint64_t PlayEffect(const AudioClip&, float) override { return 0; }
    void StopEffect(uint64_t) override {}
    std::vector<SilentAudio::Tune> tunes;
};

// The sound device opens once the first frame shows; a tune the game started before (a designer's start, the
// level editor) goes on there, as it was set, and a stopped one does not.
TEST_F(AudioTest, ASoundDeviceTakingOverGoesOnWithTheTuneThatWasStarted) {
    MusicPlayer music;
    music.Play("main_music", true);
    // Changed after Play, so the new device must be given 0.4 and not the volume the tune started
    // with.
    music.SetVolume(0.4f);
    auto device = std::make_unique<TuneDevice>();
    // Taken before the move, because Audio owns the device afterwards and the test still needs to
    // read its list.
    TuneDevice& tunes = *device;
    Audio::Use(std::move(device));
    ASSERT_EQ(tunes.tunes.size(), 1u);
    EXPECT_EQ(tunes.tunes[0].clip, AudioClip("main_music"));
    EXPECT_TRUE(tunes.tunes[0].loop);
    EXPECT_FLOAT_EQ(tunes.tunes[0].volume, 0.4f);

    // The device behind tunes is replaced here, so that reference is not used from this point on.
    Audio::Use(MakeSilentAudio());
    music.Play("main_music_2", false);
    music.Stop();
    auto later = std::make_unique<TuneDevice>();
    TuneDevice& none = *later;
    Audio::Use(std::move(later));
    EXPECT_TRUE(none.tunes.empty());
}

// The window build's device on SDL's dummy driver: real loading and mixing, no sound card needed.
class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Copied into a string, since the pointer from getenv may not outlive the setenv below.
        if (const char* old = std::getenv("QUORVEL_ASSET_DIR")) oldAssetDir_ = old;
        std::filesystem::create_directories(dir_.path() / "audio");
        WriteTone(dir_.path() / "audio" / "Tone.wav");
        ::setenv("QUORVEL_ASSET_DIR", dir_.path().c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Comes last: the tone, the asset folder and the driver's name must be in place before the
        // device is made.
        Audio::Use(MakeSdlAudio());
    }
    void TearDown() override {
        // The device goes before the folder setting it was made under is put back.
        Audio::Use(nullptr);
        if (oldAssetDir_)
            ::setenv("QUORVEL_ASSET_DIR", oldAssetDir_->c_str(), 1);
        else
            ::unsetenv("QUORVEL_ASSET_DIR");
    }

    // Two seconds of a 440 Hz tone, 16-bit mono PCM.
    static void WriteTone(const std::filesystem::path& file) {
        // Two seconds at 22050 samples a second are 44100 samples, or 88200 bytes of sound.
        constexpr uint32_t kRate = 22050, kSamples = 2 * kRate;
        std::ofstream out(file, std::ios::binary);
        // Writes the bytes in the machine's own order; WAV wants the low byte first, so this
        // relies on a little-endian machine.
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out << "RIFF";
        // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk
        // and 8 for the data header make 36, and with the sound 88236.
        u32(36 + kSamples * 2);
        out << "WAVEfmt ";
        // In order: 16 bytes of format, PCM, one channel, the sample rate, 44100 bytes a second, 2
        // bytes a sample frame, 16 bits a sample.
        u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
        out << "data";
        u32(kSamples * 2);
        for (uint32_t i = 0; i < kSamples; ++i)
            u16(static_cast<uint16_t>(
                static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / kRate))));
    }

    test::TempDir dir_;
    // Empty when the variable was not set, so that TearDown removes it instead of leaving an empty
    // value.
    std::optional<std::string> oldAssetDir_;
};

TEST_F(SdlAudioTest, PlaysClipsFromTheAssetFolder) {
    // If the driver did not open, a silent device would stand in, and the checks below would say
    // nothing about SDL.
    ASSERT_EQ(Audio::Silent(), nullptr) << "the dummy driver should open";
    MusicPlayer music;
    music.SetVolume(0.4f);
    music.Play("Tone");
    EXPECT_TRUE(music.isPlaying());
    music.SetVolume(0);
    EXPECT_TRUE(music.isPlaying());
    music.Stop();
    EXPECT_FALSE(music.isPlaying());

    // Effects overlap and stop one by one; there is nothing to hear, only nothing may break.
    EffectPlayer a, b;
    a.PlayOneShot("Tone", 0.5f);
    b.PlayOneShot("Tone", 0.5f);
    a.Stop();
    b.Stop();
}

TEST_F(SdlAudioTest, AMissingOrBadlyNamedClipPlaysNothing) {
    ASSERT_EQ(Audio::Silent(), nullptr);
    MusicPlayer music;
    // Only bare clip names count. "../audio/Tone" would lead to the real tone if it were simply
    // joined to the audio folder, so it must be refused as a name.
    for (const char* name : {"NoSuchTune", "../audio/Tone", "Tone.wav", "audio/Tone"}) {
        music.Play(name);
        EXPECT_FALSE(music.isPlaying()) << name;
        EffectPlayer effect;
        effect.PlayOneShot(name);
        effect.Stop();
    }
    // A missing clip is looked up once and stays quiet afterwards; the next good clip still plays.
    music.Play("NoSuchTune");
    music.Play("Tone");
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(SdlAudioTest, AMissingOrDamagedClipIsNamedOnceAndTheOthersPlayOn) {
    ASSERT_EQ(Audio::Silent(), nullptr);
    // The temporary stream closes at the end of this statement, so the damaged file is complete
    // before it is played.
    std::ofstream(dir_.path() / "audio" / "Broken.wav") << "RIFF, but no sound in it";
    testing::internal::CaptureStderr();
    MusicPlayer music;
    EffectPlayer effect;
    // Each name is asked for four times, twice by each player, yet may be reported only once.
    for (int round = 0; round < 2; ++round) {
        for (const char* name : {"Broken", "Missing"}) {
            music.Play(name);
            effect.PlayOneShot(name);
        }
    }
    music.Play("Tone");
    EXPECT_TRUE(music.isPlaying());
    const std::string said = testing::internal::GetCapturedStderr();
    for (const char* name : {"\"Broken\"", "\"Missing\""}) {
        size_t lines = 0;
        for (size_t at = said.find(name); at != std::string::npos; at = said.find(name, at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << name << " in: " << said;
    }
    // The loop above counts mentions of a name; this one counts lines, so two clips give two lines
    // and nothing else is printed.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
}

TEST(SdlAudioDevice, ADriverThatOpensNothingPlaysSilentlyWithOneMessage) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv changes the variable; an empty optional means it was not set and is
    // removed again at the end.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    Audio::Use(MakeSdlAudio());
    const std::string said = testing::internal::GetCapturedStderr();
    // The fallback is the recording device itself, so the effect below can be counted in its
    // history.
    EXPECT_NE(Audio::Silent(), nullptr);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("playing without sound"), std::string::npos) << said;
    EffectPlayer effect;
    effect.PlayOneShot("Tone");  // recorded, not played
    EXPECT_EQ(Audio::Silent()->history.size(), 1u);
    Audio::Use(nullptr);
    if (saved)
        ::setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace qv
