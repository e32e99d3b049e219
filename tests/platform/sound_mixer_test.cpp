#include "platform/sdl/sound_mixer.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/sdl/wav_stream.h"
#include "support/headless_game.h"

namespace qv::sdl {
namespace {

namespace fs = std::filesystem;

// The format the game asks its device for, which the clips are made in.
SDL_AudioSpec GameDevice() {
    SDL_AudioSpec device{};
    device.freq = 44100;
    device.format = AUDIO_S16SYS;
    device.channels = 2;
    return device;
}

// A 16-bit PCM WAV as the sound tool writes it, from interleaved samples.
void WriteWav(const fs::path& file, int rate, int channels, const std::vector<int16_t>& samples) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    const auto frame = static_cast<uint16_t>(channels * 2);
    out << "RIFF";
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(static_cast<uint16_t>(channels)), u32(static_cast<uint32_t>(rate)),
        u32(static_cast<uint32_t>(rate) * frame), u16(frame), u16(16);
    out << "data";
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// A stereo ramp that never repeats within the clip and is never silent, so a gap or a jump shows.
std::vector<int16_t> Ramp(int frames, int step) {
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(static_cast<int16_t>(100 + i * step));
        samples.push_back(static_cast<int16_t>(-100 - i * step));
    }
    return samples;
}

// `frames` stereo frames of the mix, asked for in buffers of `bufferFrames` as the audio thread would.
std::vector<int16_t> Render(SoundMixer& mixer, size_t frames, size_t bufferFrames = 1024) {
    std::vector<int16_t> out(frames * 2);
    for (size_t at = 0; at < frames; at += bufferFrames) {
        const size_t now = std::min(bufferFrames, frames - at);
        mixer.Mix(reinterpret_cast<Uint8*>(out.data() + at * 2), static_cast<int>(now * 4));
    }
    return out;
}

// SDL_MixAudioFormat's sum: each sound scaled by volume/128, then held within 16 bits.
int16_t Sum(std::initializer_list<std::pair<int, int>> soundsAtVolumes) {
    int sum = 0;
    for (auto [sample, volume] : soundsAtVolumes)
        sum += sample * volume / SDL_MIX_MAXVOLUME;
    return static_cast<int16_t>(std::clamp(sum, -32768, 32767));
}

class SoundMixerTest : public ::testing::Test {
  protected:
    std::unique_ptr<WavStream> Open(const std::string& name, bool loop, const SDL_AudioSpec& device) {
        std::string error;
        auto stream = WavStream::Open((dir_.path() / name).string(), device, loop, error);
        EXPECT_TRUE(stream) << error;
        return stream;
    }

    test::TempDir dir_;
    SoundMixer mixer_{GameDevice()};
};

TEST_F(SoundMixerTest, ALoopingTuneRunsOnFromItsStartWithoutAGap) {
    constexpr int kFrames = 1500;  // not a multiple of the buffer, so the loop point falls inside one
    const std::vector<int16_t> tune = Ramp(kFrames, 7);
    WriteWav(dir_.path() / "tune.wav", 44100, 2, tune);
    mixer_.SetMusic(Open("tune.wav", true, GameDevice()), SDL_MIX_MAXVOLUME);
    const std::vector<int16_t> out = Render(mixer_, 3 * kFrames + 100);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], tune[i % tune.size()]) << "sample " << i;
    EXPECT_TRUE(mixer_.MusicPlaying());
}

// Through a converter (another rate, mono to stereo) the loop must sound as the tune played twice over:
// a converter flushed or restarted at the loop point would drop or repeat frames there.
TEST_F(SoundMixerTest, AConvertedLoopSoundsAsTheTuneTwiceOver) {
    constexpr int kFrames = 3000;
    std::vector<int16_t> mono;
    for (int i = 0; i < kFrames; ++i)
        mono.push_back(static_cast<int16_t>((i * 37) % 20000 - 10000));
    std::vector<int16_t> twice = mono;
    twice.insert(twice.end(), mono.begin(), mono.end());
    WriteWav(dir_.path() / "once.wav", 22050, 1, mono);
    WriteWav(dir_.path() / "twice.wav", 22050, 1, twice);

    SoundMixer twiceMixer(GameDevice());
    mixer_.SetMusic(Open("once.wav", true, GameDevice()), SDL_MIX_MAXVOLUME);
    twiceMixer.SetMusic(Open("twice.wav", false, GameDevice()), SDL_MIX_MAXVOLUME);
    // Into the second time through, short of the end of the unlooped file, whose converter keeps back
    // some thousand frames of filter at its end.
    const size_t frames = 2 * kFrames * 2 - 2000;
    const std::vector<int16_t> looped = Render(mixer_, frames, 512), played = Render(twiceMixer, frames, 700);
    for (size_t i = 0; i < frames * 2; ++i)
        ASSERT_EQ(looped[i], played[i]) << "sample " << i;
}

TEST_F(SoundMixerTest, ATuneThatDoesNotLoopEndsInSilence) {
    const std::vector<int16_t> tune = Ramp(1000, 3);
    WriteWav(dir_.path() / "tune.wav", 44100, 2, tune);
    mixer_.SetMusic(Open("tune.wav", false, GameDevice()), SDL_MIX_MAXVOLUME);
    const std::vector<int16_t> first = Render(mixer_, 1000);
    EXPECT_EQ(first, tune);
    const std::vector<int16_t> after = Render(mixer_, 500);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t s) { return s == 0; }));
    EXPECT_FALSE(mixer_.MusicPlaying());
}

TEST_F(SoundMixerTest, SilencedMusicKeepsItsPlace) {
    const std::vector<int16_t> tune = Ramp(4000, 5);
    WriteWav(dir_.path() / "tune.wav", 44100, 2, tune);
    mixer_.SetMusic(Open("tune.wav", true, GameDevice()), 0);
    const std::vector<int16_t> silent = Render(mixer_, 1500);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](int16_t s) { return s == 0; }));
    EXPECT_TRUE(mixer_.MusicPlaying());
    mixer_.SetMusicVolume(51);
    const std::vector<int16_t> back = Render(mixer_, 1000);
    for (size_t i = 0; i < back.size(); ++i)
        ASSERT_EQ(back[i], Sum({{tune[1500 * 2 + i], 51}})) << "sample " << i;
}

TEST_F(SoundMixerTest, VoicesAddAtTheirVolumesAndEndWithTheirClips) {
    const std::vector<int16_t> tune = Ramp(3000, 9);
    WriteWav(dir_.path() / "tune.wav", 44100, 2, tune);
    SoundClip loud, soft;
    for (int i = 0; i < 600; ++i) {  // loud enough that the sum with the tune clips
        for (int16_t s : {static_cast<int16_t>(30000), static_cast<int16_t>(-30000 + i)})
            loud.bytes.insert(loud.bytes.end(), reinterpret_cast<Uint8*>(&s),
                              reinterpret_cast<Uint8*>(&s) + 2);
    }
    soft.bytes = loud.bytes;
    soft.bytes.resize(200 * 4);
    mixer_.SetMusic(Open("tune.wav", true, GameDevice()), 100);
    ASSERT_TRUE(mixer_.StartVoice(loud, SDL_MIX_MAXVOLUME, 1));
    ASSERT_TRUE(mixer_.StartVoice(soft, 64, 2));
    mixer_.StopVoice(99);  // no such voice

    const auto sample = [](const SoundClip& clip, size_t i) {
        return i * 2 < clip.bytes.size() ? reinterpret_cast<const int16_t*>(clip.bytes.data())[i] : 0;
    };
    const std::vector<int16_t> out = Render(mixer_, 1000, 256);
    for (size_t i = 0; i < out.size(); ++i) {
        // Each sound is held within 16 bits as it is added, as SDL adds them one after another.
        const int16_t withLoud = Sum({{Sum({{tune[i], 100}}), 128}, {sample(loud, i), 128}});
        ASSERT_EQ(out[i], Sum({{withLoud, 128}, {sample(soft, i), 64}})) << "sample " << i;
    }
    EXPECT_FALSE(mixer_.VoicePlaying(1));
    EXPECT_FALSE(mixer_.VoicePlaying(2));

    ASSERT_TRUE(mixer_.StartVoice(loud, 128, 3));
    Render(mixer_, 100);
    EXPECT_TRUE(mixer_.VoicePlaying(3));
    mixer_.StopVoice(3);
    EXPECT_FALSE(mixer_.VoicePlaying(3));
    const std::vector<int16_t> stopped = Render(mixer_, 100);
    EXPECT_EQ(stopped[0], Sum({{tune[1100 * 2], 100}}));
}

TEST_F(SoundMixerTest, AFullSetOfVoicesDropsTheNextEffect) {
    SoundClip clip;
    clip.bytes.assign(4000, 1);
    size_t started = 0;
    while (mixer_.StartVoice(clip, 128, started + 1))
        ++started;
    EXPECT_EQ(started, 64u);
    mixer_.StopVoice(10);
    EXPECT_TRUE(mixer_.StartVoice(clip, 128, 100));
}

TEST_F(SoundMixerTest, ATuneFileThatCannotPlaySaysWhy) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    using namespace std::string_literals;  // the headers hold zero bytes
    const std::string eightBit =
        "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x44\xac\0\0\x01\0\x08\0"s;
    const Case cases[] = {
        {"text", "RIFF, but no sound in it", "not a WAV file"},
        {"nodata", "RIFF\x04\0\0\0WAVE"s, "no samples"},
        {"eightbit", eightBit + "data\x04\0\0\0abcd"s, "not 16-bit PCM"},
        {"datafirst", "RIFF\x10\0\0\0WAVEdata\x04\0\0\0abcd"s, "no format before the samples"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir_.path() / c.name, std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_FALSE(WavStream::Open((dir_.path() / c.name).string(), GameDevice(), true, error)) << c.name;
        EXPECT_EQ(error, c.why) << c.name;
    }
    std::string error;
    EXPECT_FALSE(WavStream::Open((dir_.path() / "absent").string(), GameDevice(), true, error));
    EXPECT_FALSE(error.empty());
}

// The game's own clips, mixed as the menu plays them: every sample is the tune's at 0.4 plus the effect's,
// from a tune's first frame through its loop point.
TEST(SoundMixerGameClips, TheMixHoldsExactlyTheClipsSamples) {
    const fs::path dir = Files::AssetDir() / "audio";
    SDL_AudioSpec tuneSpec{}, effectSpec{};
    Uint8 *tuneBytes = nullptr, *effectBytes = nullptr;
    Uint32 tuneLength = 0, effectLength = 0;
    ASSERT_TRUE(SDL_LoadWAV((dir / "main_music.wav").c_str(), &tuneSpec, &tuneBytes, &tuneLength));
    ASSERT_TRUE(SDL_LoadWAV((dir / "pick.wav").c_str(), &effectSpec, &effectBytes, &effectLength));
    ASSERT_EQ(tuneSpec.freq, 44100);
    ASSERT_EQ(tuneSpec.channels, 2);  // the tune plays as it is; the mono effect goes to both speakers
    ASSERT_EQ(effectSpec.channels, 1);
    const auto* tune = reinterpret_cast<const int16_t*>(tuneBytes);
    const auto* effect = reinterpret_cast<const int16_t*>(effectBytes);
    const size_t tuneSamples = tuneLength / 2, effectFrames = effectLength / 2;

    std::string error;
    SoundMixer mixer(GameDevice());
    mixer.SetMusic(WavStream::Open((dir / "main_music.wav").string(), GameDevice(), true, error), 51);
    const std::unique_ptr<SoundClip> pick = LoadClip((dir / "pick.wav").string(), GameDevice(), error);
    ASSERT_TRUE(pick) << error;
    ASSERT_EQ(pick->bytes.size(), effectFrames * 4);

    // One effect at the start, one across the loop point.
    const size_t tuneFrames = tuneSamples / 2, frames = tuneFrames + 44100;
    const size_t effectAt[] = {1000, tuneFrames - effectFrames / 2};
    std::vector<int16_t> out(frames * 2);
    constexpr size_t kBuffer = 1024;
    for (size_t at = 0; at < frames; at += kBuffer) {
        for (size_t start : effectAt)
            if (start / kBuffer * kBuffer == at) {
                ASSERT_TRUE(mixer.StartVoice(*pick, 128, start));
            }
        const size_t now = std::min(kBuffer, frames - at);
        mixer.Mix(reinterpret_cast<Uint8*>(out.data() + at * 2), static_cast<int>(now * 4));
    }
    size_t differing = 0;
    for (size_t frame = 0; frame < frames; ++frame) {
        int pickSample = 0;
        for (size_t start : effectAt) {
            const size_t begin = start / kBuffer * kBuffer;  // an effect starts with the next buffer
            if (frame >= begin && frame - begin < effectFrames) pickSample = effect[frame - begin];
        }
        for (size_t channel = 0; channel < 2; ++channel) {
            const int16_t music = Sum({{tune[(frame * 2 + channel) % tuneSamples], 51}});
            if (out[frame * 2 + channel] != Sum({{music, 128}, {pickSample, 128}})) ++differing;
        }
    }
    EXPECT_EQ(differing, 0u) << "of " << frames * 2 << " samples";
    SDL_FreeWAV(tuneBytes);
    SDL_FreeWAV(effectBytes);
}

}  // namespace
}  // namespace qv::sdl
