#include "tunes.h"

#include <cmath>
#include <stdexcept>

#include "instruments.h"
#include "score.h"

namespace soundgen {

namespace {

using namespace instruments;

// Morning: F major, 4/4 at 104, a marimba over plucked eighths, a pad, a round bass and a light shaker.
// Four eight-bar phrases; the last bar sits on C so the loop falls home to F.
Tune MorningTune() {
    Tune t;
    t.name = "main_music";
    t.bpm = 104;
    t.beatsPerBar = 4;
    t.chords =
        "F Dm Bb C F Dm Gm C "
        "F Am Bb C Dm Bb C F "
        "Bb C Am Dm Gm C F C "
        "F Dm Bb C Gm Bb C C";
    t.melody =
        // A
        "C5:1 A4:0.5 C5:0.5 F5:1 E5:0.5 D5:0.5 | D5:1.5 A4:0.5 F4:1 A4:1 | Bb4:1 D5:0.5 F5:0.5 F5:1 D5:1 | "
        "E5:1.5 D5:0.5 C5:2 | C5:1 A4:0.5 C5:0.5 F5:1 G5:0.5 A5:0.5 | A5:1 F5:1 D5:1 F5:1 | "
        "G5:1 F5:0.5 D5:0.5 Bb4:1 D5:1 | C5:3 r:1 | "
        // A'
        "A5:1 G5:0.5 F5:0.5 C5:1 F5:1 | E5:1.5 C5:0.5 A4:2 | D5:1 F5:1 Bb5:1 A5:0.5 G5:0.5 | "
        "G5:2 E5:1 C5:1 | F5:1 E5:0.5 D5:0.5 A4:1 D5:1 | D5:1.5 C5:0.5 Bb4:1 D5:1 | C5:1 E5:1 G5:1 E5:1 | "
        "F5:3 r:1 | "
        // B: a calmer answer that starts off the beat
        "r:1 D5:1 F5:1 D5:1 | E5:1.5 G5:0.5 E5:2 | r:1 C5:1 E5:1 A5:1 | F5:1.5 E5:0.5 D5:2 | "
        "r:1 Bb4:1 D5:1 G5:1 | E5:1 F5:0.5 E5:0.5 D5:1 C5:1 | A4:1 C5:1 F5:1 A5:1 | G5:3 r:1 | "
        // A'': home, then up to the dominant that leads back to the start
        "C5:1 A4:0.5 C5:0.5 F5:1 E5:0.5 D5:0.5 | D5:1.5 A4:0.5 F4:1 A4:1 | Bb4:1 D5:0.5 F5:0.5 Bb5:1 A5:1 | "
        "G5:1.5 F5:0.5 E5:2 | D5:1 Bb4:1 G4:1 Bb4:1 | D5:1 F5:1 D5:1 C5:1 | C5:1 D5:1 E5:1 G5:1 | "
        "E5:2 D5:1 r:1";
    t.lead = &kMallet;
    t.leadGain = 0.5f;
    t.parts = {
        // Plucked eighths climbing the chord and back.
        {&kPluck,
         60,
         {{0, {0}, 0.5, 0.9f},
          {0.5, {1}, 0.5, 0.6f},
          {1, {2}, 0.5, 0.75f},
          {1.5, {3}, 0.5, 0.6f},
          {2, {4}, 0.5, 0.8f},
          {2.5, {3}, 0.5, 0.6f},
          {3, {2}, 0.5, 0.75f},
          {3.5, {1}, 0.5, 0.6f}},
         0.16f,
         0.35f},
        {&kPad, 53, {{0, {0, 1, 2}, 4, 1}}, 0.09f, -0.2f},
        // Root, root, and the fifth walking back to the next bar's root.
        {&kBass, 41, {{0, {0}, 1.5, 1}, {2, {0}, 1, 0.8f}, {3, {2}, 1, 0.6f}}, 0.32f, 0, true},
    };
    t.beats = {{Beat::Kick, 0, 0.35f},     {Beat::Kick, 2, 0.25f},     {Beat::Shaker, 0.5, 0.05f},
               {Beat::Shaker, 1.5, 0.06f}, {Beat::Shaker, 2.5, 0.05f}, {Beat::Shaker, 3.5, 0.07f}};
    t.reverb = 0.22f;
    return t;
}

// Evening: D major, a waltz in 3/4 at 132, a bell over a harp's bass-and-two-chords and a soft pad; no
// drums. Three sixteen-bar phrases, the last ending on A to lead back to D.
Tune EveningTune() {
    Tune t;
    t.name = "main_music_2";
    t.bpm = 132;
    t.beatsPerBar = 3;
    t.chords =
        "D D G D Bm Bm Em A D D G G Em A D A "
        "G A F#m Bm G A D D Em F#m G A Bm G Em A "
        "D D G D Bm G Em A D F#m G Gm D Em A A";
    t.melody =
        // A
        "F#5:2 A5:1 | A5:1.5 G5:0.5 F#5:1 | G5:2 B5:1 | A5:3 | F#5:2 D5:1 | B4:1 C#5:1 D5:1 | "
        "E5:1.5 F#5:0.5 G5:1 | E5:3 | F#5:2 A5:1 | D6:1.5 C#6:0.5 B5:1 | B5:2 G5:1 | D5:1 E5:1 G5:1 | "
        "G5:1.5 F#5:0.5 E5:1 | C#5:1 E5:1 A5:1 | F#5:3 | E5:2 r:1 | "
        // B
        "D5:1 G5:1 B5:1 | C#6:2 A5:1 | A5:1.5 F#5:0.5 C#5:1 | D5:3 | B4:1 D5:1 G5:1 | A5:1.5 G5:0.5 E5:1 | "
        "F#5:3 | r:1 A4:1 D5:1 | G5:2 E5:1 | A5:2 F#5:1 | B5:1.5 A5:0.5 G5:1 | E5:3 | D5:1 F#5:1 B5:1 | "
        "B5:1.5 A5:0.5 G5:1 | G5:1 F#5:1 E5:1 | C#5:2 r:1 | "
        // A'
        "F#5:2 A5:1 | A5:1.5 G5:0.5 F#5:1 | G5:2 B5:1 | A5:3 | F#5:2 B5:1 | D6:1.5 B5:0.5 G5:1 | "
        "E5:1.5 F#5:0.5 G5:1 | A5:3 | F#5:1 A5:1 D6:1 | C#6:2 A5:1 | B5:2 D5:1 | Bb5:2 G5:1 | "
        "A5:2 F#5:1 | G5:1.5 F#5:0.5 E5:1 | C#5:3 | E5:2 r:1";
    t.lead = &kBell;
    t.leadGain = 0.42f;
    t.parts = {
        // Oom-pah-pah: the root low, then two chord tones on the second and third beats.
        {&kHarp, 45, {{0, {0}, 1, 1}}, 0.3f, -0.1f, true},
        {&kHarp, 59, {{1, {0, 1}, 1, 0.7f}, {2, {0, 1}, 1, 0.6f}}, 0.14f, 0.3f},
        {&kPad, 57, {{0, {0, 1, 2}, 3, 1}}, 0.08f, -0.3f},
    };
    t.reverb = 0.3f;
    return t;
}

// A little life: each note a touch early or late and louder or softer, the same in every build.
struct Humanise {
    uint32_t state = 12345;
    float Next() {  // -1 .. 1
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

constexpr double kTailRoom = 6;  // seconds after the loop's end for tails, folded back onto its start

}  // namespace

std::vector<Tune> Tunes() {
    return {MorningTune(), EveningTune()};
}

Buffer RenderTune(const Tune& t) {
    const double beat = 60 / t.bpm;
    const std::vector<Chord> chords = ParseChords(t.chords);
    std::string melodyText = t.melody;
    for (char& c : melodyText)
        if (c == '|') c = ' ';  // bar lines are for the reader
    const std::vector<ScoreNote> melody = ParseNotes(melodyText);
    const double bars = static_cast<double>(chords.size());
    const double melodyBeats = melody.empty() ? 0 : melody.back().beat + melody.back().beats;
    if (std::abs(melodyBeats - bars * t.beatsPerBar) > 1e-9)
        throw std::invalid_argument(t.name + ": the melody lasts " + std::to_string(melodyBeats) +
                                    " beats, the chords " + std::to_string(bars * t.beatsPerBar));
    const double loop = bars * t.beatsPerBar * beat;
    Buffer out(loop + kTailRoom, 2);
    Humanise human;
    const auto at = [&](double beats) { return std::max(0.0, beats * beat + 0.006 * human.Next()); };
    const auto velocity = [&](float gain) { return gain * (1 + 0.08f * human.Next()); };

    for (const ScoreNote& n : melody)
        if (n.midi >= 0)
            AddNote(out, *t.lead, at(n.beat), NoteFrequency(n.midi), n.beats * beat, velocity(t.leadGain),
                    0.1f);
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const double barBeat = static_cast<double>(bar) * t.beatsPerBar;
        for (const Part& part : t.parts)
            for (const Stroke& stroke : part.bar)
                for (int tone : stroke.tones)
                    AddNote(out, *part.instrument, at(barBeat + stroke.beat),
                            NoteFrequency(ChordTone(chords[bar], part.floor, tone, part.roots)),
                            stroke.beats * beat, velocity(part.gain * stroke.gain), part.pan);
        for (const Beat& b : t.beats) {
            const double when = at(barBeat + b.beat);
            if (b.kind == Beat::Kick) {
                AddSweep(out, when, 120, 48, 0.22, velocity(b.gain), 0.09f);
            } else {
                AddNoise(out, when, 0.09, velocity(b.gain), 0.025f, 0.9f, -0.3f,
                         static_cast<uint32_t>(bar * 8 + b.beat * 2));
            }
        }
    }
    WrapTail(out, static_cast<size_t>(std::llround(loop * kRate)));
    AddReverb(out, t.reverb, 0.75f, true);
    return out;
}

}  // namespace soundgen
