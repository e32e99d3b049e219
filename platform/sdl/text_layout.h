#pragma once
// Places a caption: paragraphs at '\n', wrapped lines, runs of one font each, all on shared baselines.
// Measuring and drawing both start from this layout, so the surface is exactly the measured size.

#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/font_chain.h"
#include "platform/sdl/text_itemize.h"
#include "platform/sdl/text_render.h"

namespace qv::sdl {

struct FontSpec {
    int pixelSize;
    bool bold;
    ScriptHint hint;
};

struct TextRun {
    RunSpan span;
    std::u32string text;
    std::string utf8;
    int x = 0;      // left edge within the line
    int width = 0;  // of the run's surface, after any scaling
    int height = 0;
    int ascent = 0;  // the baseline's distance from the top of the run's surface
};

struct TextLine {
    std::vector<TextRun> runs;  // display order, left to right
    int width = 0;
    int ascent = 0;
    int descent = 0;
    int top = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    FontSpec face;
    int width = 0;
    int height = 0;
    bool cutWord = false;  // a word wider than the wrap width was cut between its characters
};

class TextLayouter {
  public:
    explicit TextLayouter(FontChain& fonts) : fonts_(fonts) {}

    TextLayout LayOut(std::u32string_view text, const TextStyle& style, ScriptHint hint);
    // The font a run is drawn with, set up for the run's script and direction; null if no font opens.
    TTF_Font* Prepare(const TextRun& run, const FontSpec& face);

  private:
    struct Segment {
        std::size_t begin, end;
    };

    TextLine ShapeLine(std::u32string_view line, Direction paragraph, const FontSpec& face);
    void MeasureRun(TextRun& run, const FontSpec& face);
    int Width(std::u32string_view line, Direction paragraph, const FontSpec& face);
    std::vector<Segment> Wrap(std::u32string_view paragraph, Direction direction, const FontSpec& face,
                              int wrapWidth, bool& cutWord);

    FontChain& fonts_;
};

// Default becomes Japanese for text with kana and Korean for text with Hangul, so their Han characters
// take the matching regional forms; any other hint is kept.
ScriptHint ResolveHint(ScriptHint hint, std::u32string_view text);

// Turns the ASCII controls other than '\n' into what a caption means by them: tabs into spaces, the rest
// (carriage returns included) into nothing.
std::u32string CleanControls(std::u32string_view text);

}  // namespace qv::sdl
