#include "effects.h"

#include "instruments.h"
#include "score.h"

namespace soundgen {

namespace {

using namespace instruments;

double Pitch(const char* name) {
    return NoteFrequency(ParsePitch(name));
}

// A button: a small, dry wooden tick.
Buffer Click() {
    Buffer b(0.09);
    AddNote(b, kMallet, 0, Pitch("E6"), 0.03, 0.6f);
    AddSweep(b, 0, 2200, 1500, 0.03, 0.25f, 0.008f);
    return b;
}

// A tile lifted under the finger: a faint, high tap.
Buffer Pick() {
    Buffer b(0.07);
    AddSweep(b, 0, 2600, 3100, 0.05, 0.35f, 0.012f);
    return b;
}

// A tile dropping into its slot: a round wooden "pop" that falls a little in pitch.
Buffer Drop() {
    Buffer b(0.3);
    AddSweep(b, 0, 820, 430, 0.09, 0.55f, 0.035f);
    AddNote(b, kMallet, 0.004, Pitch("A5"), 0.08, 0.45f);
    AddNoise(b, 0, 0.02, 0.08f, 0.004f, 0.5f, 0, 7);
    return b;
}

// Three alike gone: a quick bright arpeggio up a major triad, with a sparkle on top.
Buffer GainScore() {
    Buffer b(0.8);
    const char* notes[] = {"C6", "E6", "G6", "C7"};
    for (int i = 0; i < 4; ++i)
        AddNote(b, kBell, 0.055 * i, Pitch(notes[i]), 0.25, i == 3 ? 0.5f : 0.4f);
    AddNoise(b, 0.16, 0.35, 0.03f, 0.12f, 1.0f, 0, 11);
    return b;
}

// A take back: a soft sweep down with two plucks falling back.
Buffer Refresh() {
    Buffer b(0.55);
    AddSweep(b, 0, 1400, 700, 0.18, 0.18f, 0.08f);
    AddNote(b, kPluck, 0.02, Pitch("G5"), 0.12, 0.5f);
    AddNote(b, kPluck, 0.13, Pitch("D5"), 0.25, 0.5f);
    AddNoise(b, 0, 0.2, 0.04f, 0.06f, 0.4f, 0, 5);
    return b;
}

// A shuffle: a riffle of soft ticks at scattered pitches, swelling and settling on a chord.
Buffer Break() {
    Buffer b(0.9);
    const char* ticks[] = {"G5", "D6", "B5", "E6", "A5", "F#6", "C6", "G6", "D6"};
    for (int i = 0; i < 9; ++i) {
        const double when = 0.035 * i;
        AddNote(b, kMallet, when, Pitch(ticks[i]), 0.04, 0.22f + 0.02f * i);
        AddNoise(b, when, 0.03, 0.05f, 0.008f, 0.7f, 0, 20 + static_cast<uint32_t>(i));
    }
    for (const char* n : {"G5", "B5", "D6"})
        AddNote(b, kBell, 0.34, Pitch(n), 0.3, 0.3f);
    return b;
}

// A lost round: three notes falling, soft and a little sad but not harsh, the last one left to ring.
Buffer GameOver() {
    Buffer b(kEffectMost);
    const char* notes[] = {"G4", "Eb4", "C4"};
    for (int i = 0; i < 3; ++i)
        AddNote(b, kHarp, 0.16 * i, Pitch(notes[i]), i == 2 ? 0.5 : 0.16, 0.5f);
    for (const char* n : {"C4", "Eb4", "G4"})
        AddNote(b, kPad, 0.3, Pitch(n), 0.3, 0.12f);
    return b;
}

// A first clear: a rising fanfare of bells ending on a bright chord.
Buffer NewRecord() {
    Buffer b(kEffectMost);
    const char* run[] = {"C5", "E5", "G5"};
    for (int i = 0; i < 3; ++i)
        AddNote(b, kBell, 0.07 * i, Pitch(run[i]), 0.1, 0.4f);
    for (const char* n : {"C6", "E6", "G6"})
        AddNote(b, kBell, 0.21, Pitch(n), 0.5, 0.3f);
    AddNote(b, kMallet, 0.21, Pitch("C5"), 0.5, 0.35f);
    AddNoise(b, 0.22, 0.6, 0.025f, 0.2f, 1.0f, 0, 3);
    return b;
}

}  // namespace

std::vector<Effect> Effects() {
    // The click and the pick come with nearly every tap, so they sit well under the moments of a round.
    return {
        {"break", -16, Break},        {"click", -22, Click},
        {"drop", -18, Drop},          {"gain_score", -16, GainScore},
        {"game_over", -16, GameOver}, {"new_record", -15, NewRecord},
        {"pick", -26, Pick},          {"refresh", -17, Refresh},
    };
}

}  // namespace soundgen
