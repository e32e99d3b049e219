#pragma once
// Captions for both backends: UTF-8 text in any of the game's languages becomes one SDL_Surface of white
// glyphs with alpha, which the drawing code tints and turns into a texture.

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdl/font_chain.h"
#include "platform/ui.h"

namespace qv::sdl {

// The caption's alignment is the Text component's own.
using TextAlign = Text::Align;

struct TextStyle {
    int pixelSize = 32;
    bool bold = false;
    int wrapWidth = 0;  // 0 = no wrap
    // Only the horizontal part applies inside the surface; placing the surface in its rect is the caller's.
    TextAlign align = TextAlign::MiddleCenter;
    float lineSpacing = 1.0f;
    // With both > 0, the pixel size shrinks (to half at most) until the block fits this box (a single line
    // its width) and no word is cut across lines.
    int fitWidth = 0;
    int fitHeight = 0;
};

// How a text is drawn at `scale` screen pixels per local unit in a rect of `localSize` local units: wrapped
// at its width when the text wraps, fitted to it when it shrinks to fit.
TextStyle StyleFor(const Text& text, Vec2 scale, Vec2 localSize);

class TextLayouter;
struct TextRun;
struct FontSpec;
struct TextLayout;

// Not thread-safe: fonts are shared and stateful, so text is laid out and drawn on the drawing thread.
class TextRenderer {
  public:
    static TextRenderer& Get();  // the system's Noto fonts, opened on first use

    // A renderer over another chain of font files (tests use it to take fonts away).
    explicit TextRenderer(std::vector<FontLink> chain);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Renders UTF-8 text as white glyphs with alpha (colour emoji keep their colours) into a new ARGB8888
    // surface that the caller frees with SDL_FreeSurface. Lines break at '\n' and, with wrapWidth > 0, at
    // spaces and between CJK or Thai characters. Each line is aligned inside the surface's width. Returns
    // nullptr for empty text, when the primary font is missing, or when SDL cannot allocate the surface.
    SDL_Surface* Render(std::string_view utf8, const TextStyle& style, ScriptHint hint = ScriptHint::Default);

    // The size Render's surface would have, without drawing anything; {0, 0} when Render returns nullptr.
    std::pair<int, int> Measure(std::string_view utf8, const TextStyle& style,
                                ScriptHint hint = ScriptHint::Default);

    // The font file behind each run of the text, in reading order ("NotoSansThai-Regular.ttf",
    // "NotoSansCJK-Regular.ttc#1"); an empty name marks characters that no font of the chain has.
    std::vector<std::string> FontsUsed(std::string_view utf8, ScriptHint hint = ScriptHint::Default);

    // Whether the text as Render draws it (shrunk when its style says so) fits a box of this many pixels: a
    // single line its width, lines stacked its height too, with no word cut across lines.
    bool Fits(std::string_view utf8, const TextStyle& style, ScriptHint hint, int boxWidth, int boxHeight);
    // The pixel size Render draws the text at: the style's own, or smaller when it shrinks to fit.
    int FittedPixelSize(std::string_view utf8, const TextStyle& style, ScriptHint hint = ScriptHint::Default);

    // Fonts opened at a caption's size so far: each costs about half a millisecond.
    long fontsOpened() const { return chain_.opened(); }

    bool ok() const;                   // whether the primary font opened
    const std::string& error() const;  // names every font file that did not open; empty when all did

  private:
    TextLayout LayOutFitted(std::u32string_view text, const TextStyle& style, ScriptHint hint);
    void DrawRun(SDL_Surface* canvas, const TextRun& run, int left, int top, const FontSpec& face);

    FontChain chain_;
    std::unique_ptr<TextLayouter> layouter_;
};

}  // namespace qv::sdl
