// Notes as text, so a tune reads as music: "C5:1 A4:0.5 r:0.5" is C5 for a beat, A4 for half a beat and a
// half-beat rest; chords are written by name ("F Dm Bb C", one a bar).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

struct ScoreNote {
    int midi;      // -1: a rest
    double beat;   // where it starts, in beats from the start
    double beats;  // how long it lasts
};

// Throws std::invalid_argument naming the token that does not read.
std::vector<ScoreNote> ParseNotes(std::string_view text);
// "C4" -> 60, "F#5" -> 78, "Bb3" -> 58.
int ParsePitch(std::string_view pitch);

// A chord by name: a root and a quality ("F", "Dm", "F#m", "Bb", "Csus4").
struct Chord {
    int root;                // pitch class 0..11 of the root
    std::vector<int> tones;  // semitones above the root, the root first
};
std::vector<Chord> ParseChords(std::string_view text);

// The chord's tones from the lowest at or above `floor` upwards: index 0 is that tone, 1 the next, and so
// on through the octaves, so patterns can name "the second tone up" whatever the chord. With `fromRoot`
// index 0 is the lowest root at or above `floor` (a bass plays roots; the other parts take the nearest
// inversion, so their chords move little from bar to bar).
int ChordTone(const Chord& chord, int floor, int index, bool fromRoot = false);

}  // namespace soundgen
