/*
 * Turns the text of a tune into numbers: notes into MIDI pitches with a start and a length in
 * beats, chord names into a root and its intervals. ReadRoot reads the letter and accidental for
 * both kinds and reports how many characters it took, so each caller parses the rest itself.
 * ChordTone then picks real pitches out of a parsed chord. Nothing is kept between calls.
 */
#include "score.h"

#include <sstream>
#include <stdexcept>

namespace soundgen {

namespace {

int PitchClass(char letter) {
    switch (letter) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
        default:
            return -1;
    }
}

// The letter and its accidental at the start of `text`, as a pitch class; `used` is how many characters.
int ReadRoot(std::string_view text, size_t& used) {
    if (text.empty() || PitchClass(text[0]) < 0)
        throw std::invalid_argument("no note name in \"" + std::string(text) + "\"");
    int pc = PitchClass(text[0]);
    used = 1;
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
        pc += text[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Wraps at both ends: Cb is -1 and becomes 11, B# is 12 and becomes 0.
    return (pc + 12) % 12;
}

}  // namespace

int ParsePitch(std::string_view pitch) {
    size_t used = 0;
    // Called for its check and for `used` only. The wrapped class would lose the octave: Cb4 must
    // be 59, not 71.
    ReadRoot(pitch, used);
    const std::string octave(pitch.substr(used));
    if (octave.size() != 1 || octave[0] < '0' || octave[0] > '8')
        throw std::invalid_argument("no octave in the pitch \"" + std::string(pitch) + "\"");
    // The octave is the letter's: Bb3 is a semitone under B3, C#4 a semitone over C4.
    const int accidental = used == 2 ? (pitch[1] == '#' ? 1 : -1) : 0;
    return 12 * (octave[0] - '0' + 1) + PitchClass(pitch[0]) + accidental;
}

std::vector<ScoreNote> ParseNotes(std::string_view text) {
    std::vector<ScoreNote> notes;
    std::istringstream in{std::string(text)};
    std::string token;
    double beat = 0;
    while (in >> token) {
        const size_t colon = token.find(':');
        if (colon == std::string::npos) throw std::invalid_argument("\"" + token + "\" has no \":length\"");
        const std::string pitch = token.substr(0, colon);
        const double beats = std::stod(token.substr(colon + 1));
        // A rest is stored too, and its beats still push back what follows: in "C5:1 r:0.5 A4:1"
        // the A4 starts at 1.5.
        notes.push_back({pitch == "r" ? -1 : ParsePitch(pitch), beat, beats});
        beat += beats;
    }
    return notes;
}

std::vector<Chord> ParseChords(std::string_view text) {
    std::vector<Chord> chords;
    std::istringstream in{std::string(text)};
    std::string name;
    while (in >> name) {
        size_t used = 0;
        const int root = ReadRoot(name, used);
        const std::string quality = name.substr(used);
        std::vector<int> tones;
        if (quality.empty())
            tones = {0, 4, 7};
        else if (quality == "m")
            tones = {0, 3, 7};
        else if (quality == "sus4")
            tones = {0, 5, 7};
        else
            throw std::invalid_argument("the chord \"" + name + "\" is not major, minor or sus4");
        chords.push_back({root, tones});
    }
    return chords;
}

int ChordTone(const Chord& chord, int floor, int index, bool fromRoot) {
    // Every tone of the chord from the octave below `floor` up, in order.
    std::vector<int> ladder;
    // The C an octave below the one at or under `floor`, because upper tones of a lower root can
    // be the nearest. For F over floor 60 the base is 48 and the ladder runs 53, 57, 60, 65: index
    // 0 is 60, or 65 with `fromRoot`.
    const int base = floor - floor % 12 - 12;
    for (int octave = 0; octave < 6; ++octave)
        for (int t : chord.tones)
            ladder.push_back(base + 12 * octave + chord.root + t);
    size_t first = 0;
    while (ladder[first] < floor || (fromRoot && (ladder[first] - chord.root) % 12 != 0))
        ++first;
    // at() throws std::out_of_range when `index` runs past the six octaves built.
    return ladder.at(first + static_cast<size_t>(index));
}

}  // namespace soundgen
