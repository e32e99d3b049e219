#include "platform/sdl/text_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace qv::sdl {
namespace {

constexpr int kPrimaryLink = 0;
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;

std::vector<std::u32string_view> Paragraphs(std::u32string_view text) {
    std::vector<std::u32string_view> out;
    for (std::size_t start = 0;;) {
        std::size_t nl = text.find(U'\n', start);
        out.push_back(text.substr(start, nl == std::u32string_view::npos ? nl : nl - start));
        if (nl == std::u32string_view::npos) return out;
        start = nl + 1;
    }
}

std::size_t TrimSpacesEnd(std::u32string_view text, std::size_t begin, std::size_t end) {
    while (end > begin && IsBreakSpace(text[end - 1]))
        --end;
    return end;
}

// SDL_ttf grows a run's surface when glyphs reach past the font's ascent or descent, and moves the baseline
// down by what sticks out above. It does not report that shift. Stacked marks (Vietnamese, Thai) are what
// usually sticks out, and they stack upwards, so everything the glyphs' own bottoms do not explain is put
// above.
int TopOverflow(TTF_Font* font, std::u32string_view text, int surfaceHeight) {
    int extra = surfaceHeight - TTF_FontHeight(font);
    if (extra <= 0) return 0;
    int lowest = 0;
    for (char32_t c : text) {
        int miny = 0;
        if (TTF_GlyphMetrics32(font, c, nullptr, nullptr, &miny, nullptr, nullptr) == 0)
            lowest = std::min(lowest, miny);
    }
    int below = std::max(0, -lowest + TTF_FontDescent(font));  // the descent is negative
    return std::clamp(extra - below, 0, extra);
}

int Scaled(int value, double scale) {
    return static_cast<int>(std::lround(value * scale));
}

}  // namespace

ScriptHint ResolveHint(ScriptHint hint, std::u32string_view text) {
    if (hint != ScriptHint::Default) return hint;
    for (char32_t c : text) {
        Script s = Classify(c).script;
        if (s == Script::Hiragana || s == Script::Katakana) return ScriptHint::Japanese;
        if (s == Script::Hangul) return ScriptHint::Korean;
    }
    return hint;
}

std::u32string CleanControls(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c == U'\t') {
            out += U' ';
        } else if (c == U'\n' || (c >= 0x20 && c != 0x7F)) {
            out += c;
        }
    }
    return out;
}

TTF_Font* TextLayouter::Prepare(const TextRun& run, const FontSpec& face) {
    // Characters that no font has are drawn with the primary font, whose boxes at least show that
    // something is there.
    int link = run.span.link >= 0 ? run.span.link : kPrimaryLink;
    TTF_Font* font = fonts_.Font(link, face.bold, face.pixelSize, face.hint);
    if (!font) return nullptr;
    // Fonts are shared between runs, so script and direction are set again for every use.
    TTF_SetFontScriptName(font, ScriptTag(run.span.script));
    TTF_SetFontDirection(font, run.span.rtl() ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    return font;
}

void TextLayouter::MeasureRun(TextRun& run, const FontSpec& face) {
    TTF_Font* font = Prepare(run, face);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) != 0) return;
    int link = run.span.link >= 0 ? run.span.link : kPrimaryLink;
    double scale = fonts_.Scale(link, face.pixelSize);
    run.width = Scaled(w, scale);
    run.height = Scaled(h, scale);
    run.ascent = Scaled(TTF_FontAscent(font) + TopOverflow(font, run.text, h), scale);
}

TextLine TextLayouter::ShapeLine(std::u32string_view line, Direction paragraph, const FontSpec& face) {
    std::vector<RunSpan> spans = Itemize(line, paragraph, fonts_);
    ToVisualOrder(spans);
    TextLine out;
    for (const RunSpan& span : spans) {
        TextRun run{span, std::u32string(line.substr(span.begin, span.end - span.begin)), {}};
        run.utf8 = EncodeUtf8(run.text);
        MeasureRun(run, face);
        run.x = out.width;
        out.width += run.width;
        out.ascent = std::max(out.ascent, run.ascent);
        out.descent = std::max(out.descent, run.height - run.ascent);
        out.runs.push_back(std::move(run));
    }
    if (out.runs.empty()) {
        // An empty line is as tall as the primary font's.
        if (TTF_Font* font = fonts_.Font(kPrimaryLink, face.bold, face.pixelSize, face.hint)) {
            out.ascent = TTF_FontAscent(font);
            out.descent = -TTF_FontDescent(font);
        }
    }
    return out;
}

int TextLayouter::Width(std::u32string_view line, Direction paragraph, const FontSpec& face) {
    return ShapeLine(line, paragraph, face).width;
}

std::vector<TextLayouter::Segment> TextLayouter::Wrap(std::u32string_view paragraph, Direction direction,
                                                      const FontSpec& face, int wrapWidth, bool& cutWord) {
    const std::size_t n = paragraph.size();
    if (wrapWidth <= 0 || n == 0) return {{0, n}};
    // A line is measured as the sum of its pieces between break places, each piece shaped once (the piece
    // that ends one line starts the next, so it is asked for twice), and the spaces after a word once for
    // the paragraph: shaping the whole growing line at every break made a paragraph cost the square of its
    // length.
    struct Piece {
        int width;    // with the spaces it ends in
        int trimmed;  // without them: what it adds when it ends the line
    };
    std::map<std::pair<std::size_t, std::size_t>, Piece> pieces;
    std::map<std::u32string_view, int> spaces;
    auto piece = [&](std::size_t begin, std::size_t end) {
        auto [it, added] = pieces.try_emplace({begin, end});
        if (added) {
            const std::size_t trimmedEnd = TrimSpacesEnd(paragraph, begin, end);
            const int trimmed = Width(paragraph.substr(begin, trimmedEnd - begin), direction, face);
            int gap = 0;
            if (trimmedEnd < end) {
                const std::u32string_view after = paragraph.substr(trimmedEnd, end - trimmedEnd);
                auto [space, measured] = spaces.try_emplace(after);
                if (measured) space->second = Width(after, direction, face);
                gap = space->second;
            }
            it->second = {trimmed + gap, trimmed};
        }
        return it->second;
    };
    std::vector<Segment> lines;
    std::size_t start = 0;
    // The furthest end after `start` (a place `allowed` permits, or the paragraph's end) where the line
    // still fits; 0 when none does. Widths grow with the line, so the search stops at the first misfit and
    // never measures the rest of a long paragraph.
    auto furthest = [&](auto allowed) {
        std::size_t best = 0;
        int width = 0;  // of the pieces from `start` to `best`, their spaces included
        for (std::size_t i = start + 1; i <= n; ++i) {
            if (i < n && !allowed(paragraph, i)) continue;
            const Piece p = piece(best ? best : start, i);
            if (width + p.trimmed > wrapWidth) break;
            width += p.width;
            best = i;
        }
        return best;
    };
    while (true) {
        std::size_t end = furthest(CanBreakBefore);
        // A word wider than the line is cut between characters rather than drawn past the edge.
        if (end == 0) {
            end = furthest(IsClusterStart);
            cutWord = true;
        }
        if (end == 0) {
            end = start + 1;  // not even one character fits: it gets a line of its own
            while (end < n && !IsClusterStart(paragraph, end))
                ++end;
        }
        lines.push_back({start, TrimSpacesEnd(paragraph, start, end)});
        if (end >= n) return lines;
        start = end;
    }
}

TextLayout TextLayouter::LayOut(std::u32string_view text, const TextStyle& style, ScriptHint hint) {
    std::u32string clean = CleanControls(text);
    TextLayout layout;
    layout.face = {std::clamp(style.pixelSize, kMinPixelSize, kMaxPixelSize), style.bold,
                   ResolveHint(hint, clean)};
    float spacing = std::max(0.0f, style.lineSpacing);
    int top = 0;
    for (std::u32string_view paragraph : Paragraphs(clean)) {
        Direction direction = ParagraphDirection(paragraph);
        for (const Segment& s : Wrap(paragraph, direction, layout.face, style.wrapWidth, layout.cutWord)) {
            TextLine line = ShapeLine(paragraph.substr(s.begin, s.end - s.begin), direction, layout.face);
            line.top = top;
            int height = line.ascent + line.descent;
            layout.height = std::max(layout.height, top + height);
            layout.width = std::max(layout.width, line.width);
            top += static_cast<int>(std::lround(height * spacing));
            layout.lines.push_back(std::move(line));
        }
    }
    return layout;
}

}  // namespace qv::sdl
