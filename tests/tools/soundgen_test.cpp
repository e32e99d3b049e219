// The sounds the build renders, read back from the asset folder as the mixer reads them: 16-bit WAV at
// 44.1 kHz, no sample at full scale, effects that start and end in silence within the second a player is
// held, and tunes of at least a minute whose end runs on into their start without a step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"

namespace qv {
namespace {

struct Wav {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    int at(size_t frame, int channel = 0) const {
        return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
    }
};

uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

// The plain PCM layout soundgen writes: "fmt " then "data".
Wav Read(const std::string& name) {
    std::ifstream in(Files::AssetDir() / "audio" / (name + ".wav"), std::ios::binary);
    const std::string b{std::istreambuf_iterator<char>(in), {}};
    Wav w;
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0) return w;
    w.channels = static_cast<int>(Le(b, 22, 2));
    w.rate = static_cast<int>(Le(b, 24, 4));
    w.bits = static_cast<int>(Le(b, 34, 2));
    const size_t bytes = Le(b, 40, 4);
    for (size_t i = 44; i + 1 < 44 + bytes && i + 1 < b.size(); i += 2)
        w.samples.push_back(static_cast<int16_t>(Le(b, i, 2)));
    return w;
}

// Under -1 dBFS: some headroom is left, nothing was clipped.
constexpr int kCeiling = 29204;

TEST(Soundgen, EffectsAreShortCleanAndStartAndEndInSilence) {
    for (const char* name :
         {"break", "click", "drop", "gain_score", "game_over", "new_record", "pick", "refresh"}) {
        SCOPED_TRACE(name);
        const Wav w = Read(name);
        ASSERT_EQ(w.bits, 16);
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.channels, 1);
        ASSERT_GT(w.frames(), 0u);
        EXPECT_LE(w.frames(), 44100u) << "a player is held for a second and then cut";
        EXPECT_EQ(w.at(0), 0);
        EXPECT_EQ(w.at(w.frames() - 1), 0);
        int peak = 0;
        for (int16_t s : w.samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LT(peak, kCeiling);
        EXPECT_GT(peak, 3000) << "not silent";
    }
}

TEST(Soundgen, TunesLastAMinuteAndLoopWithoutAStep) {
    for (const char* name : {"main_music", "main_music_2"}) {
        SCOPED_TRACE(name);
        const Wav w = Read(name);
        ASSERT_EQ(w.bits, 16);
        ASSERT_EQ(w.channels, 2);
        EXPECT_GE(w.frames(), 60u * 44100);
        const size_t n = w.frames();
        for (int c = 0; c < 2; ++c) {
            // Across the seam the wave moves as it does from one sample to the next anywhere: its step and
            // the change of its step are no larger than the largest ones just before the end.
            int biggestStep = 0, biggestBend = 0;
            for (size_t i = n - 4410; i + 1 < n; ++i) {
                biggestStep = std::max(biggestStep, std::abs(w.at(i + 1, c) - w.at(i, c)));
                if (i >= 1)
                    biggestBend =
                        std::max(biggestBend, std::abs(w.at(i + 1, c) - 2 * w.at(i, c) + w.at(i - 1, c)));
            }
            EXPECT_LE(std::abs(w.at(0, c) - w.at(n - 1, c)), biggestStep);
            EXPECT_LE(std::abs(w.at(0, c) - 2 * w.at(n - 1, c) + w.at(n - 2, c)), biggestBend);
            EXPECT_LE(std::abs(w.at(1, c) - 2 * w.at(0, c) + w.at(n - 1, c)), biggestBend);
        }
        int peak = 0;
        for (int16_t s : w.samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LT(peak, 32767 * 0.95);
    }
}

}  // namespace
}  // namespace qv
