#include "platform/sdl/text_render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/sdl/text_layout.h"

namespace qv::sdl {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr SDL_Color kWhite = {255, 255, 255, 255};

SurfacePtr NewCanvas(int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    if (s) SDL_FillRect(s.get(), nullptr, 0);
    return s;
}

std::uint32_t* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
}

struct Pixel {
    std::uint32_t a, r, g, b;
};

Pixel Unpack(std::uint32_t p) {
    return {p >> 24, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
}

std::uint32_t Pack(const Pixel& p) {
    return (p.a << 24) | (p.r << 16) | (p.g << 8) | p.b;
}

std::uint32_t Div255(std::uint32_t v) {
    return (v + 127) / 255;
}

// Area average of a premultiplied surface: the colour emoji strike is drawn at 109 px and shrunk to the
// caption's size; averaging premultiplied values keeps edges from going dark.
SurfacePtr ScalePremultiplied(SDL_Surface* src, int w, int h) {
    SurfacePtr dst = NewCanvas(w, h);
    if (!dst) return dst;
    for (int dy = 0; dy < h; ++dy) {
        int y0 = dy * src->h / h, y1 = std::max(y0 + 1, (dy + 1) * src->h / h);
        std::uint32_t* out = Row(dst.get(), dy);
        for (int dx = 0; dx < w; ++dx) {
            int x0 = dx * src->w / w, x1 = std::max(x0 + 1, (dx + 1) * src->w / w);
            Pixel sum{0, 0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    Pixel p = Unpack(Row(src, y)[x]);
                    sum = {sum.a + p.a, sum.r + p.r, sum.g + p.g, sum.b + p.b};
                }
            }
            auto n = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0));
            out[dx] = Pack({sum.a / n, sum.r / n, sum.g / n, sum.b / n});
        }
    }
    return dst;
}

// Porter-Duff "over" into a straight-alpha canvas. SDL's own blend would darken white glyphs drawn onto
// transparent pixels, and neighbouring runs may overlap by a pixel of overhang.
void CompositeOver(SDL_Surface* dst, SDL_Surface* src, int left, int top, bool premultiplied) {
    int x0 = std::max(0, -left), x1 = std::min(src->w, dst->w - left);
    int y0 = std::max(0, -top), y1 = std::min(src->h, dst->h - top);
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* in = Row(src, y);
        std::uint32_t* out = Row(dst, y + top) + left;
        for (int x = x0; x < x1; ++x) {
            Pixel s = Unpack(in[x]);
            if (s.a == 0) continue;
            if (!premultiplied) s = {s.a, Div255(s.r * s.a), Div255(s.g * s.a), Div255(s.b * s.a)};
            Pixel d = Unpack(out[x]);
            std::uint32_t keep = 255 - s.a;  // how much of the canvas shows through
            std::uint32_t a = s.a + Div255(d.a * keep);
            auto channel = [&](std::uint32_t sc, std::uint32_t dc) {
                std::uint32_t premul = sc + Div255(Div255(dc * d.a) * keep);
                return std::min<std::uint32_t>(255, (premul * 255 + a / 2) / a);
            };
            out[x] = Pack({a, channel(s.r, d.r), channel(s.g, d.g), channel(s.b, d.b)});
        }
    }
}

// A caption that shrinks to fit gives up at this share of its size: smaller, it would not be read.
constexpr double kSmallestFitShare = 0.5;

// A single line is as tall as its fonts make it, and scripts with tall marks (Arabic, Thai) have taller
// lines than the Latin ones a rect is drawn for: only lines stacked must fit the rect's height.
bool LayoutFits(const TextLayout& layout, int boxWidth, int boxHeight) {
    const bool heightFits = layout.lines.size() <= 1 || layout.height <= boxHeight;
    return layout.width <= boxWidth && heightFits && !layout.cutWord;
}

int AlignedLeft(TextAlign align, int canvasWidth, int lineWidth) {
    switch (align) {
        case TextAlign::UpperLeft:
        case TextAlign::MiddleLeft:
        case TextAlign::LowerLeft:
            return 0;
        case TextAlign::UpperRight:
        case TextAlign::MiddleRight:
        case TextAlign::LowerRight:
            return canvasWidth - lineWidth;
        case TextAlign::UpperCenter:
        case TextAlign::MiddleCenter:
        case TextAlign::LowerCenter:
            break;
    }
    return (canvasWidth - lineWidth) / 2;
}

}  // namespace

TextStyle StyleFor(const Text& text, Vec2 scale, Vec2 localSize) {
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale.y)));
    const float wrapLocal = text.wrap ? localSize.x : 0;
    const int wrapWidth = wrapLocal > 0 ? std::max(1, static_cast<int>(std::lround(wrapLocal * scale.x))) : 0;
    TextStyle style{pixelSize, text.bold, wrapWidth, text.align, text.lineSpacing};
    if (text.shrinkToFit) {
        style.fitWidth = std::max(1, static_cast<int>(std::lround(localSize.x * scale.x)));
        style.fitHeight = std::max(1, static_cast<int>(std::lround(localSize.y * scale.y)));
    }
    return style;
}

TextRenderer& TextRenderer::Get() {
    static TextRenderer renderer(NotoFontChain());
    return renderer;
}

TextRenderer::TextRenderer(std::vector<FontLink> chain)
    : chain_(std::move(chain)), layouter_(std::make_unique<TextLayouter>(chain_)) {}

TextRenderer::~TextRenderer() = default;

bool TextRenderer::ok() const {
    return chain_.ok();
}

const std::string& TextRenderer::error() const {
    return chain_.error();
}

TextLayout TextRenderer::LayOutFitted(std::u32string_view text, const TextStyle& style, ScriptHint hint) {
    TextLayout layout = layouter_->LayOut(text, style, hint);
    if (style.fitWidth <= 0 || style.fitHeight <= 0 || LayoutFits(layout, style.fitWidth, style.fitHeight))
        return layout;
    // The largest size that fits, by halving the range: sizes that fit form one run up from the smallest.
    TextStyle trial = style;
    int low = std::max(1, static_cast<int>(std::lround(style.pixelSize * kSmallestFitShare)));
    int high = style.pixelSize - 1;
    std::optional<TextLayout> best;
    while (low <= high) {
        trial.pixelSize = (low + high) / 2;
        TextLayout candidate = layouter_->LayOut(text, trial, hint);
        if (LayoutFits(candidate, style.fitWidth, style.fitHeight)) {
            best = std::move(candidate);
            low = trial.pixelSize + 1;
        } else {
            high = trial.pixelSize - 1;
        }
    }
    if (best) return std::move(*best);
    // Not even the smallest size fits: it is drawn at that size, overflowing as little as it can.
    trial.pixelSize = std::max(1, static_cast<int>(std::lround(style.pixelSize * kSmallestFitShare)));
    return layouter_->LayOut(text, trial, hint);
}

bool TextRenderer::Fits(std::string_view utf8, const TextStyle& style, ScriptHint hint, int boxWidth,
                        int boxHeight) {
    if (utf8.empty() || !ok()) return true;
    return LayoutFits(LayOutFitted(DecodeUtf8(utf8), style, hint), boxWidth, boxHeight);
}

int TextRenderer::FittedPixelSize(std::string_view utf8, const TextStyle& style, ScriptHint hint) {
    if (utf8.empty() || !ok()) return style.pixelSize;
    return LayOutFitted(DecodeUtf8(utf8), style, hint).face.pixelSize;
}

std::pair<int, int> TextRenderer::Measure(std::string_view utf8, const TextStyle& style, ScriptHint hint) {
    if (utf8.empty() || !ok()) return {0, 0};
    TextLayout layout = LayOutFitted(DecodeUtf8(utf8), style, hint);
    return {std::max(1, layout.width), std::max(1, layout.height)};
}

SDL_Surface* TextRenderer::Render(std::string_view utf8, const TextStyle& style, ScriptHint hint) {
    if (utf8.empty() || !ok()) return nullptr;
    TextLayout layout = LayOutFitted(DecodeUtf8(utf8), style, hint);
    SurfacePtr canvas = NewCanvas(std::max(1, layout.width), std::max(1, layout.height));
    if (!canvas) return nullptr;
    for (const TextLine& line : layout.lines) {
        int left = AlignedLeft(style.align, canvas->w, line.width);
        for (const TextRun& run : line.runs)
            DrawRun(canvas.get(), run, left + run.x, line.top + line.ascent - run.ascent, layout.face);
    }
    return canvas.release();
}

void TextRenderer::DrawRun(SDL_Surface* canvas, const TextRun& run, int left, int top, const FontSpec& face) {
    if (run.width <= 0 || run.height <= 0) return;
    TTF_Font* font = layouter_->Prepare(run, face);
    if (!font) return;
    SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, run.utf8.c_str(), kWhite), SDL_FreeSurface);
    if (glyphs && glyphs->format->format != SDL_PIXELFORMAT_ARGB8888)
        glyphs.reset(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!glyphs) return;
    // Colour bitmap glyphs come from FreeType premultiplied; outline glyphs are white with straight alpha.
    bool bitmap = run.span.link >= 0 && chain_.IsBitmap(run.span.link);
    if (bitmap && (glyphs->w != run.width || glyphs->h != run.height))
        glyphs = ScalePremultiplied(glyphs.get(), run.width, run.height);
    if (glyphs) CompositeOver(canvas, glyphs.get(), left, top, bitmap);
}

std::vector<std::string> TextRenderer::FontsUsed(std::string_view utf8, ScriptHint hint) {
    std::u32string text = CleanControls(DecodeUtf8(utf8));
    hint = ResolveHint(hint, text);
    std::vector<std::string> names;
    std::u32string_view rest = text;
    while (!rest.empty()) {
        std::u32string_view line = rest.substr(0, rest.find(U'\n'));
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        for (const RunSpan& run : Itemize(line, ParagraphDirection(line), chain_))
            names.push_back(run.link >= 0 ? chain_.Name(run.link, hint) : std::string());
    }
    return names;
}

}  // namespace qv::sdl
