// The synthesizer: additive voices (mallets, plucks, bells, pads) written into a sample buffer, a few
// sweeps and noise bursts for the effects, and a small stereo reverb. Everything is deterministic, so a
// build makes the same sounds every time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;

// One sine of a voice: its frequency as a multiple of the note's, its level, and how fast it dies away
// (seconds to fall to 1/e; 0 holds it for as long as the note is held).
struct Partial {
    float ratio;
    float amp;
    float decay;
};

struct Instrument {
    std::vector<Partial> partials;
    float attack = 0.003f;  // seconds of the soft start (a raised cosine), so no note starts with a click
    float release = 0.08f;  // seconds of the fade after the note's end
    bool held = false;      // held for the note's length (pads); otherwise it rings out (mallets, plucks)
    float detuneCents = 0;  // a second copy this far above, for the width of a pad; 0: one copy
    float strike = 0;       // level of the short noise tick of a mallet's strike
};

// A sound: mono for the effects, stereo for the tunes. Sample 0 is at time 0.
struct Buffer {
    explicit Buffer(double seconds, int channelCount = 1);
    std::size_t frames() const { return channels[0].size(); }
    std::vector<std::vector<float>> channels;
};

// Adds one note of `instrument` starting at `start` seconds; `pan` -1 (left) .. 1 (right) on a stereo
// buffer. What rings past the buffer's end is cut with a short fade (the tunes make room for it first).
void AddNote(Buffer& out, const Instrument& instrument, double start, double freq, double length, float gain,
             float pan = 0);
// A sine gliding from f0 to f1 (exponentially) over `length`, with a soft start and an exponential decay.
void AddSweep(Buffer& out, double start, double f0, double f1, double length, float gain, float decay);
// Noise through a one-pole filter (`brightness` 0..1: dark .. bright), with a soft start and a decay.
void AddNoise(Buffer& out, double start, double length, float gain, float decay, float brightness, float pan,
              uint32_t seed);

// A room around the sound: `wet` of the reverb added to the dry signal. With `circular` the reverb runs
// round the buffer twice and keeps the second pass, so its tail at the end flows into the start: a tune
// loops through it without a seam.
void AddReverb(Buffer& buffer, float wet, float roomSize, bool circular);
// Folds everything past `frames` back onto the start and cuts the buffer there: the tails of the last
// notes sound over the first ones, as they do when the tune loops.
void WrapTail(Buffer& buffer, std::size_t frames);
// A soft start over `in` seconds and a fade over the last `out` seconds (at most a third of the clip), so
// a clip begins and ends in silence and a note still ringing at its end dies away rather than stops.
void FadeEdges(Buffer& buffer, double in, double out);
void Scale(Buffer& buffer, float gain);

double NoteFrequency(int midi);

}  // namespace soundgen
