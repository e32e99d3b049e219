#pragma once
// The little of Unicode that caption layout needs: which script a character belongs to, which way it
// reads, which characters belong to the one before, where a line may break. Tables cover the game's
// languages (Latin, Greek, Cyrillic, CJK, Arabic, Thai, Devanagari, emoji), not all of Unicode.

#include <string>
#include <string_view>

namespace qv::sdl {

// Malformed bytes become U+FFFD, so bad input still draws (as a box) instead of vanishing.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

enum class Script {
    Common,
    Latin,
    Greek,
    Cyrillic,
    Arabic,
    Thai,
    Devanagari,
    Hangul,
    Hiragana,
    Katakana,
    Han
};
const char* ScriptTag(Script script);  // ISO 15924, as HarfBuzz wants it: "Latn", "Arab", ...

// Numbers read left to right but belong to the right-to-left text around them, so they get their own class.
enum class Direction { Neutral, LeftToRight, RightToLeft, Number };

struct CharInfo {
    Script script = Script::Common;
    Direction direction = Direction::Neutral;
};
CharInfo Classify(char32_t c);

// Marks, joiners, variation selectors and emoji modifiers: drawn as part of the character before them.
bool IsExtender(char32_t c);
// Whether text[i] begins a new grapheme (a character with its extenders, a ZWJ emoji sequence, a flag).
bool IsClusterStart(std::u32string_view text, std::size_t i);

// Characters drawn as colour emoji unless a text presentation selector (U+FE0E) follows.
bool HasEmojiPresentation(char32_t c);

bool IsBreakSpace(char32_t c);  // spaces a line may break after (and that vanish at the break)
// Whether a wrapped line may end before text[i]: after spaces, around CJK characters, between Thai
// syllables. Korean breaks only at spaces, as Korean typesetting prefers.
bool CanBreakBefore(std::u32string_view text, std::size_t i);

}  // namespace qv::sdl
