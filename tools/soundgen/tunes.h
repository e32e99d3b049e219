// The two looping tunes, as data: a chord a bar, a melody in the notation of score.h, and the patterns
// the accompaniment plays on each bar's chord.
#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

// One stroke of an accompaniment inside a bar: when (in beats), which tones of the bar's chord (ChordTone's
// indices, counted up from the part's floor), for how many beats, and how loud.
struct Stroke {
    double beat;
    std::vector<int> tones;
    double beats;
    float gain;
};

struct Part {
    const Instrument* instrument;
    int floor;  // the lowest note the part's chord tones start from (MIDI)
    std::vector<Stroke> bar;
    float gain;
    float pan;
    bool roots = false;  // the bar's chord counted from its root (a bass)
};

// A soft percussion stroke in every bar: a shaker (noise) or a kick (a falling sine).
struct Beat {
    enum Kind { Shaker, Kick } kind;
    double beat;
    float gain;
};

struct Tune {
    std::string name;
    double bpm;
    int beatsPerBar;
    std::string chords;  // one a bar
    std::string melody;
    const Instrument* lead;
    float leadGain;
    std::vector<Part> parts;
    std::vector<Beat> beats;
    float reverb;
};

std::vector<Tune> Tunes();
// The tune over exactly its bars, looped: the tails of its last notes and its reverb run on into its
// start. Throws std::invalid_argument when the melody's length is not the chords' length.
Buffer RenderTune(const Tune& tune);

}  // namespace soundgen
