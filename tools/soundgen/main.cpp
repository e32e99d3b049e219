// soundgen <out-dir>: renders the game's effects and its two tunes into <out-dir> as WAV files, each set to
// its level, and prints the peak and the loudness of every clip.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "effects.h"
#include "measure.h"
#include "tunes.h"
#include "wav.h"

namespace {

using namespace soundgen;

// The tunes play at 0.4 (-8 dB) under the effects: at this level in the file they sit about 8 LU below a
// typical effect in the game.
constexpr double kTuneLoudness = -16;
// Headroom under full scale: several effects may sound at once over the music.
constexpr double kEffectCeiling = -3, kTuneCeiling = -1;
constexpr double kEffectFadeIn = 0.003, kEffectFadeOut = 0.12;

// Sets the clip to `target` (by `measured`), or lower where its peak would pass `ceiling`; the gain in dB.
double Level(Buffer& clip, double target, double measured, double peak, double ceiling) {
    const double gain = std::min(target - measured, ceiling - peak);
    Scale(clip, static_cast<float>(std::pow(10.0, gain / 20)));
    return gain;
}

void Report(const std::string& name, const Buffer& clip, const Levels& l, double target, bool tune) {
    std::printf(
        "  %-13s %6.2f s  peak %6.1f dBFS  RMS %6.1f dBFS  %s %6.1f LUFS%s\n", name.c_str(),
        static_cast<double>(clip.frames()) / kRate, l.peakDb, l.rmsDb, tune ? "integrated" : "loudest 400 ms",
        tune ? l.integrated : l.momentaryMax,
        std::fabs((tune ? l.integrated : l.momentaryMax) - target) > 0.05 ? "  (held down by its peak)" : "");
}

void RenderAll(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::printf(
        "soundgen: levels (LUFS after BS.1770 K-weighting; a mono effect counted on both speakers)\n");
    for (const Effect& e : Effects()) {
        Buffer clip = e.render();
        if (static_cast<double>(clip.frames()) > kEffectMost * kRate)
            throw std::runtime_error(e.name + " is longer than " + std::to_string(kEffectMost) + " s");
        FadeEdges(clip, kEffectFadeIn, kEffectFadeOut);
        const Levels raw = Measure(clip);
        Level(clip, e.loudness, raw.momentaryMax, raw.peakDb, kEffectCeiling);
        Report(e.name, clip, Measure(clip), e.loudness, false);
        WriteWav(clip, (dir / (e.name + ".wav")).string());
    }
    for (const Tune& t : Tunes()) {
        Buffer clip = RenderTune(t);
        const Levels raw = Measure(clip);
        Level(clip, kTuneLoudness, raw.integrated, raw.peakDb, kTuneCeiling);
        Report(t.name, clip, Measure(clip), kTuneLoudness, true);
        WriteWav(clip, (dir / (t.name + ".wav")).string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <out-dir>\n");
        return 2;
    }
    try {
        RenderAll(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
