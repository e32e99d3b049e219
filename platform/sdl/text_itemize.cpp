#include "platform/sdl/text_itemize.h"

#include <algorithm>

namespace qv::sdl {
namespace {

constexpr char32_t kTextPresentation = 0xFE0E;
constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;

struct Cluster {
    std::size_t begin, end;
    char32_t base;
    CharInfo info;
    bool wantsEmoji;  // shown as colour emoji if the emoji font has it
    bool wantsText;   // explicitly asked to be shown as text
    int level = 0;
};

bool IsSkinTone(char32_t c) {
    return c >= 0x1F3FB && c <= 0x1F3FF;
}

bool IsStrong(Direction d) {
    return d == Direction::LeftToRight || d == Direction::RightToLeft;
}

std::vector<Cluster> Clusters(std::u32string_view line) {
    std::vector<Cluster> clusters;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (IsClusterStart(line, i) || clusters.empty()) {
            clusters.push_back({i, i + 1, line[i], Classify(line[i]), HasEmojiPresentation(line[i]), false});
            continue;
        }
        Cluster& c = clusters.back();
        c.end = i + 1;
        c.wantsText |= line[i] == kTextPresentation;
        c.wantsEmoji |= line[i] == kEmojiPresentation || line[i] == kKeycap || IsSkinTone(line[i]);
    }
    return clusters;
}

// Embedding levels for a paragraph of plain text (rules W2, N1, N2 and I1-I2 of the Unicode bidi
// algorithm, simplified to the classes we tell apart).
void AssignLevels(std::vector<Cluster>& clusters, Direction paragraph) {
    // A number after right-to-left text belongs to it; otherwise it is left to right like its text.
    std::vector<Direction> context(clusters.size(), paragraph);  // resolved class, numbers as R or L
    Direction lastStrong = paragraph;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        Direction d = clusters[i].info.direction;
        if (IsStrong(d)) lastStrong = d;
        context[i] = d == Direction::Number ? lastStrong : d;
    }
    // Neutrals take the direction of the text on both sides when it agrees, else the paragraph's; this
    // keeps the space between an Arabic word and a Latin one on the Arabic side.
    std::vector<Direction> before(clusters.size(), paragraph);
    Direction last = paragraph;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        before[i] = last;
        if (context[i] != Direction::Neutral) last = context[i];
    }
    Direction after = paragraph;
    for (std::size_t i = clusters.size(); i-- > 0;) {
        if (context[i] != Direction::Neutral) {
            after = context[i];
        } else {
            context[i] = before[i] == after ? after : paragraph;
        }
    }
    const int rtlLevel = 1;  // right-to-left text, in a paragraph of either direction
    // Left-to-right text, nested one level deeper when the paragraph reads right to left.
    const int ltrLevel = paragraph == Direction::RightToLeft ? 2 : 0;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        bool rtl = context[i] == Direction::RightToLeft;
        bool number = clusters[i].info.direction == Direction::Number;
        // Digits always read left to right: inside right-to-left text they sit one level above it.
        clusters[i].level = !rtl ? ltrLevel : number ? rtlLevel + 1 : rtlLevel;
    }
}

int PickFont(const Cluster& c, const RunSpan* current, const FontChain& fonts) {
    int emoji = fonts.EmojiLink();
    if (c.wantsEmoji && !c.wantsText && emoji >= 0 && fonts.Provides(emoji, c.base)) return emoji;
    // Shaping a space or a comma with its neighbours keeps their spacing; the emoji font is left out
    // because its digits and punctuation are pictures.
    bool neutral = c.info.script == Script::Common;
    if (neutral && current && current->link >= 0 && current->link != emoji && current->level == c.level &&
        fonts.Provides(current->link, c.base))
        return current->link;
    return fonts.FirstProviding(c.base);
}

bool Joins(const RunSpan& run, const Cluster& c, int link) {
    if (run.link != link || run.level != c.level) return false;
    return run.script == Script::Common || c.info.script == Script::Common || run.script == c.info.script;
}

}  // namespace

Direction ParagraphDirection(std::u32string_view text) {
    for (char32_t c : text) {
        Direction d = Classify(c).direction;
        if (IsStrong(d) && !IsExtender(c)) return d;
    }
    return Direction::LeftToRight;
}

std::vector<RunSpan> Itemize(std::u32string_view line, Direction paragraph, const FontChain& fonts) {
    std::vector<Cluster> clusters = Clusters(line);
    AssignLevels(clusters, paragraph);
    std::vector<RunSpan> runs;
    for (const Cluster& c : clusters) {
        int link = PickFont(c, runs.empty() ? nullptr : &runs.back(), fonts);
        if (!runs.empty() && Joins(runs.back(), c, link)) {
            RunSpan& run = runs.back();
            run.end = c.end;
            if (run.script == Script::Common) run.script = c.info.script;
            continue;
        }
        runs.push_back({c.begin, c.end, link, c.info.script, c.level});
    }
    return runs;
}

void ToVisualOrder(std::vector<RunSpan>& runs) {
    // Rule L2: from the highest level down to 1, reverse every stretch of runs at that
    // level or above.
    int highest = 0;
    for (const RunSpan& r : runs)
        highest = std::max(highest, r.level);
    for (int l = highest; l >= 1; --l) {
        for (auto it = runs.begin(); it != runs.end();) {
            if (it->level < l) {
                ++it;
                continue;
            }
            auto stop = std::find_if(it, runs.end(), [l](const RunSpan& r) { return r.level < l; });
            std::reverse(it, stop);
            it = stop;
        }
    }
}

}  // namespace qv::sdl
