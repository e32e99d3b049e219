// Levels of a sound as it will play: the sample peak, the RMS, and the loudness in LUFS after the
// K-weighting of ITU-R BS.1770 (a mono clip counted on both speakers, as the mixer plays it).
#pragma once

#include "synth.h"

namespace soundgen {

struct Levels {
    double peakDb;        // dBFS
    double rmsDb;         // dBFS over the whole clip
    double momentaryMax;  // LUFS: the loudest 400 ms window (the level of an effect)
    double integrated;    // LUFS: gated over the whole clip in 400 ms blocks (the level of a tune)
};

Levels Measure(const Buffer& buffer);

}  // namespace soundgen
