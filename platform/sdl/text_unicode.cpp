/*
 * Turns UTF-8 into code points and back, and answers the character questions that the itemizer and
 * the line wrapper ask: script and direction, cluster starts, places to break a line. Decoding
 * replaces malformed bytes, so the functions after it work on valid code points. The answers come
 * from constant tables scanned in full by range, and nothing here keeps state between calls.
 * Cluster starts are the foundation: CanBreakBefore first rejects a position inside a cluster,
 * then applies the rules for spaces, wide characters and Thai, in that order.
 */
#include "platform/sdl/text_unicode.h"

#include <algorithm>
#include <iterator>

namespace qv::sdl {
namespace {

// Both ends are inclusive, so a single character is written with lo equal to hi.
struct Range {
    char32_t lo, hi;
};

// Scans linearly, so the tables need no sorting.
template <std::size_t N>
bool InRanges(char32_t c, const Range (&ranges)[N]) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](const Range& r) { return c >= r.lo && c <= r.hi; });
}

constexpr char32_t kReplacement = 0xFFFD;
// Glues the character after it to the one before, as in emoji sequences.
constexpr char32_t kZeroWidthJoiner = 0x200D;

struct ScriptRange {
    char32_t lo, hi;
    Script script;
};

// No two ranges overlap, so their order does not matter. The Arabic block does contain two of the
// ranges in kDigits, which is why Classify looks at the digits first.
constexpr ScriptRange kScriptRanges[] = {
    {'A', 'Z', Script::Latin},
    {'a', 'z', Script::Latin},
    {0xAA, 0xAA, Script::Latin},
    {0xBA, 0xBA, Script::Latin},
    {0xC0, 0xD6, Script::Latin},
    {0xD8, 0xF6, Script::Latin},
    {0xF8, 0x24F, Script::Latin},
    {0x1E00, 0x1EFF, Script::Latin},
    {0x2C60, 0x2C7F, Script::Latin},
    {0xA720, 0xA7FF, Script::Latin},
    {0xFF21, 0xFF3A, Script::Latin},
    {0xFF41, 0xFF5A, Script::Latin},
    {0x370, 0x3FF, Script::Greek},
    {0x1F00, 0x1FFF, Script::Greek},
    {0x400, 0x52F, Script::Cyrillic},
    {0x1C80, 0x1C8F, Script::Cyrillic},
    {0x2DE0, 0x2DFF, Script::Cyrillic},
    {0xA640, 0xA69F, Script::Cyrillic},
    {0x600, 0x6FF, Script::Arabic},
    {0x750, 0x77F, Script::Arabic},
    {0x870, 0x8FF, Script::Arabic},
    {0xFB50, 0xFDFF, Script::Arabic},
    {0xFE70, 0xFEFC, Script::Arabic},
    {0x900, 0x97F, Script::Devanagari},
    {0xA8E0, 0xA8FF, Script::Devanagari},
    {0xE00, 0xE7F, Script::Thai},
    {0x1100, 0x11FF, Script::Hangul},
    {0x3130, 0x318F, Script::Hangul},
    {0xA960, 0xA97F, Script::Hangul},
    {0xAC00, 0xD7FF, Script::Hangul},
    {0x3040, 0x309F, Script::Hiragana},
    {0x30A0, 0x30FF, Script::Katakana},
    {0x31F0, 0x31FF, Script::Katakana},
    {0xFF66, 0xFF9F, Script::Katakana},
    {0x2E80, 0x2FDF, Script::Han},
    {0x3005, 0x3005, Script::Han},
    {0x3007, 0x3007, Script::Han},
    {0x3021, 0x3029, Script::Han},
    {0x3038, 0x303B, Script::Han},
    {0x3400, 0x4DBF, Script::Han},
    {0x4E00, 0x9FFF, Script::Han},
    {0xF900, 0xFAFF, Script::Han},
    {0x20000, 0x3134F, Script::Han},
};

constexpr Range kDigits[] = {{'0', '9'}, {0x660, 0x669}, {0x6F0, 0x6F9}, {0xFF10, 0xFF19}};

// Characters that continue the cluster before them: combining marks, Hangul vowel and final jamo,
// joiners, variation selectors, emoji skin tones and tags.
constexpr Range kExtenders[] = {
    {0x300, 0x36F},   {0x483, 0x489},   {0x610, 0x61A},     {0x64B, 0x65F},     {0x670, 0x670},
    {0x6D6, 0x6DC},   {0x6DF, 0x6E4},   {0x6E7, 0x6E8},     {0x6EA, 0x6ED},     {0x8D3, 0x8E1},
    {0x8E3, 0x8FF},   {0x900, 0x903},   {0x93A, 0x93C},     {0x93E, 0x94F},     {0x951, 0x957},
    {0x962, 0x963},   {0xE31, 0xE31},   {0xE34, 0xE3A},     {0xE47, 0xE4E},     {0x1160, 0x11FF},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200C, 0x200D},   {0x20D0, 0x20FF},   {0x3099, 0x309A},
    {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
};

constexpr Range kEmojiPresentation[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},
    {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},
    {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},
    {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF},
    {0x1F7E0, 0x1F7FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
};

// The no-break spaces U+00A0, U+2007 and U+202F are left out, so a line neither breaks after them
// nor loses them when its end is trimmed.
constexpr Range kBreakSpaces[] = {{' ', ' '},       {0x1680, 0x1680}, {0x2000, 0x2006},
                                  {0x2008, 0x200B}, {0x205F, 0x205F}, {0x3000, 0x3000}};

// Ideographs and kana break anywhere; Hangul is left out on purpose (Korean breaks at spaces).
constexpr Range kWideBreakable[] = {{0x2E80, 0x2FDF}, {0x3000, 0x30FF}, {0x31F0, 0x31FF}, {0x3400, 0x4DBF},
                                    {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFF00, 0xFF60}, {0x20000, 0x3134F}};

// Japanese and Chinese line rules: closing marks and small kana never start a line, opening ones never
// end one.
constexpr std::u32string_view kNoLineStart =
    U")]},.!?:;%"
    U"、。，．：；！？）］｝〕〉》」』】〙〗〟’”｠»ーぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ々〻‐゠–"
    U"〜～・…‥";
constexpr std::u32string_view kNoLineEnd = U"([{（［｛〔〈《「『【〘〖〝‘“｟«";

bool IsRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Covers vowels and signs as well as consonants, but stops short of the Thai digits, which start
// at U+0E50.
bool IsThaiLetter(char32_t c) {
    return c >= 0xE01 && c <= 0xE4F;
}

// Without a dictionary, Thai breaks between syllable-like units: never after a leading vowel, never before
// a vowel or sign that follows its consonant.
bool IsThaiBoundary(char32_t before, char32_t after) {
    // These five vowels are written before the consonant they belong to, so a break here would
    // strand them at the end of a line.
    bool leadingVowel = before >= 0xE40 && before <= 0xE44;
    // Marks drawn above or below the consonant need no entry: they are extenders, and
    // IsClusterStart has already ruled them out.
    bool followingSign =
        after == 0xE30 || after == 0xE32 || after == 0xE33 || after == 0xE45 || after == 0xE46;
    return !leadingVowel && !followingSign;
}

// Needs i < text.size(). The walk ends at index 0 at the latest, which always counts as a cluster
// start.
char32_t ClusterBase(std::u32string_view text, std::size_t i) {
    while (i > 0 && !IsClusterStart(text, i))
        --i;
    return text[i];
}

// Reads one code point at text[pos], advancing pos; invalid sequences consume one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(pos);
    // The lead byte's high bits give the sequence length; 0 marks a continuation byte or a byte
    // that cannot lead.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    // The length is checked against the end of the text before any continuation byte is read.
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82 AC
    // gives 0x2, then 0x82, then 0x20AC.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(pos + k) & 0xC0) != 0x80) {
            // Skipping just the lead lets the next call resynchronise: E2 82 41 becomes two
            // replacements and then 'A', so the letter is not swallowed.
            ++pos;
            return kReplacement;
        }
        c = (c << 6) | (byte(pos + k) & 0x3F);
    }
    // Smallest value that needs each length, indexed by length. It rejects overlong forms: C0 80
    // decodes to 0, below 0x80, and yields two replacements.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool valid = c >= kShortest[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    pos += valid ? length : 1;
    return valid ? c : kReplacement;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    // No increment here: NextCodePoint moves pos by at least one byte, which also means the
    // reserved size is enough.
    for (std::size_t pos = 0; pos < utf8.size();)
        out.push_back(NextCodePoint(utf8, pos));
    return out;
}

// Does not validate: surrogates or values above 0x10FFFF would be encoded as they are. DecodeUtf8
// never produces them.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    // A starting size, not a limit; four-byte characters can make the string grow.
    out.reserve(text.size() * 3);
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Four-letter ISO 15924 codes, as TTF_SetFontScriptName expects; Common and any unlisted value
// give "Zyyy".
const char* ScriptTag(Script script) {
    switch (script) {
        case Script::Latin:
            return "Latn";
        case Script::Greek:
            return "Grek";
        case Script::Cyrillic:
            return "Cyrl";
        case Script::Arabic:
            return "Arab";
        case Script::Thai:
            return "Thai";
        case Script::Devanagari:
            return "Deva";
        case Script::Hangul:
            return "Hang";
        case Script::Hiragana:
            return "Hira";
        case Script::Katakana:
            return "Kana";
        case Script::Han:
            return "Hani";
        case Script::Common:
            break;
    }
    return "Zyyy";
}

CharInfo Classify(char32_t c) {
    // Must come before the script table: U+0663 lies in the Arabic range and would otherwise be
    // classed as right-to-left text instead of a number.
    if (InRanges(c, kDigits)) return {Script::Common, Direction::Number};
    for (const ScriptRange& r : kScriptRanges) {
        if (c >= r.lo && c <= r.hi) {
            // Another right-to-left script would have to be added here as well as to the table.
            bool rtl = r.script == Script::Arabic;
            return {r.script, rtl ? Direction::RightToLeft : Direction::LeftToRight};
        }
    }
    return {};
}

bool IsExtender(char32_t c) {
    return InRanges(c, kExtenders);
}

// Needs i < text.size() unless i is 0. Index 0 is a start even for a stray mark, which also keeps
// text[i - 1] in bounds.
bool IsClusterStart(std::u32string_view text, std::size_t i) {
    if (i == 0) return true;
    if (IsExtender(text[i]) || text[i - 1] == kZeroWidthJoiner) return false;
    if (!IsRegionalIndicator(text[i])) return true;
    // Flags are pairs of regional indicators: an odd count before this one means it closes a pair.
    std::size_t before = 0;
    // With four indicators in a row, index 2 has two before it and starts the second flag; index 3
    // has three and does not.
    while (before < i && IsRegionalIndicator(text[i - 1 - before]))
        ++before;
    return before % 2 == 0;
}

bool HasEmojiPresentation(char32_t c) {
    return InRanges(c, kEmojiPresentation);
}

bool IsBreakSpace(char32_t c) {
    return InRanges(c, kBreakSpaces);
}

bool CanBreakBefore(std::u32string_view text, std::size_t i) {
    if (i == 0 || i >= text.size() || !IsClusterStart(text, i)) return false;
    char32_t next = text[i];
    if (IsBreakSpace(next)) return false;  // spaces stay at the end of the line they follow
    // Tested before the line-start rules, so after a space even a closing bracket may begin a
    // line.
    if (IsBreakSpace(text[i - 1])) return true;
    // The base decides, not the last code point: an ideograph followed by a variation selector
    // still counts as wide.
    char32_t before = ClusterBase(text, i - 1);
    // One wide neighbour is enough, so a line may break between 'A' and an ideograph. The two
    // forbidden lists are consulted only in this case.
    if (InRanges(before, kWideBreakable) || InRanges(next, kWideBreakable))
        return kNoLineStart.find(next) == std::u32string_view::npos &&
               kNoLineEnd.find(before) == std::u32string_view::npos;
    // Everything else, such as Latin or Hangul, stays whole between spaces; Wrap cuts such a word
    // at cluster starts when it is wider than the line.
    return IsThaiLetter(before) && IsThaiLetter(next) && IsThaiBoundary(before, next);
}

}  // namespace qv::sdl
