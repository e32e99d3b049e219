/*
 * Draws rectangles, lines and text on one in-memory SDL surface and writes it out as a PNG. The
 * constructor makes the surface and opens the font, stopping at the first failure and leaving its
 * message in the error text, so drawing may start only when that text is empty. Lines are built
 * from small filled rectangles. Text is rendered to a temporary surface, turned when it has to be
 * upright, blended onto the picture and freed.
 */
#include "tools/stagereport/chart_canvas.h"

#include <SDL_image.h>

#include <cmath>

namespace qv::stagereport {

ChartCanvas::ChartCanvas(int width, int height, const char* fontPath, int fontSize) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface_) {
        error_ = std::string("cannot make a ") + std::to_string(width) + "x" + std::to_string(height) +
                 " picture: " + SDL_GetError();
        return;
    }
    // A new SDL surface starts zeroed, which is black in this format, so the white ground has to
    // be painted.
    Fill(0, 0, width, height, {255, 255, 255});
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) {
        error_ = std::string("cannot start the font renderer: ") + TTF_GetError();
        return;
    }
    font_ = TTF_OpenFont(fontPath, fontSize);
    if (!font_) error_ = std::string("cannot open font ") + fontPath + ": " + TTF_GetError();
}

ChartCanvas::~ChartCanvas() {
    // The font has to be closed while SDL_ttf is still running. Each test covers a constructor
    // that stopped early, and TTF_Quit is paired only with a TTF_Init that succeeded.
    if (font_) TTF_CloseFont(font_);
    if (ttfStarted_) TTF_Quit();
    if (surface_) SDL_FreeSurface(surface_);
}

void ChartCanvas::Fill(int x, int y, int w, int h, Rgb colour) {
    SDL_Rect rect{x, y, w, h};
    SDL_FillRect(surface_, &rect, SDL_MapRGB(surface_->format, colour.r, colour.g, colour.b));
}

void ChartCanvas::Line(double x0, double y0, double x1, double y1, int thickness, Rgb colour) {
    // Square dabs along the line, one per pixel of its longer extent.
    const int steps =
        std::max(1, static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)))));
    // Both ends get a dab, and the minimum of one step keeps the division valid for a line of no
    // length. From (0,0) to (10,4) there are 11 dabs; at thickness 3 the middle one is centred on
    // (5,2) and covers x 4 to 6, y 1 to 3.
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t)) - thickness / 2;
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t)) - thickness / 2;
        Fill(x, y, thickness, thickness, colour);
    }
}

int ChartCanvas::TextHeight() const {
    return TTF_FontHeight(font_);
}

int ChartCanvas::TextWidth(const std::string& utf8) const {
    int w = 0, h = 0;
    return TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) == 0 ? w : 0;
}

namespace {

// A quarter turn to the left, so the first letter ends up at the bottom.
SDL_Surface* TurnedLeft(SDL_Surface* source) {
    SDL_Surface* turned =
        SDL_CreateRGBSurfaceWithFormat(0, source->h, source->w, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!turned) return nullptr;
    SDL_LockSurface(source);
    for (int y = 0; y < source->h; ++y)
        for (int x = 0; x < source->w; ++x) {
            const auto* from = static_cast<const Uint8*>(source->pixels) + y * source->pitch + x * 4;
            // Source column x becomes row w - 1 - x and source row y becomes column y. In a text
            // 30 wide, the top left pixel (0,0) lands in row 29, the bottom. Rows are stepped by
            // pitch, in bytes, because a row may be padded.
            auto* to = static_cast<Uint8*>(turned->pixels) + (source->w - 1 - x) * turned->pitch + y * 4;
            std::copy(from, from + 4, to);
        }
    SDL_UnlockSurface(source);
    SDL_SetSurfaceBlendMode(turned, SDL_BLENDMODE_BLEND);
    return turned;
}

}  // namespace

void ChartCanvas::Text(const std::string& utf8, int x, int y, Align align, Rgb colour, bool upright) {
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
    if (!rendered) return;  // a label that cannot be drawn leaves its place empty; the chart still reads
    SDL_Surface* text = rendered;
    if (upright) {
        // TurnedLeft copies four bytes per pixel, so its source must be in a 32-bit format first.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        text = argb ? TurnedLeft(argb) : nullptr;
        if (argb) SDL_FreeSurface(argb);
        SDL_FreeSurface(rendered);
        if (!text) return;
    }
    const int shift = upright                   ? 0
                      : align == Align::kCentre ? text->w / 2
                      : align == Align::kRight  ? text->w
                                                : 0;
    // Upright text keeps x as its left edge, and only kCentre moves it: a label 60 high at y 200
    // starts at 170, so its middle falls on y.
    const int lift = upright ? (align == Align::kCentre ? text->h / 2 : 0) : 0;
    SDL_Rect at{x - shift, y - lift, text->w, text->h};
    SDL_BlitSurface(text, nullptr, surface_, &at);
    SDL_FreeSurface(text);
}

std::string ChartCanvas::SavePng(const std::string& path) const {
    if (IMG_SavePNG(surface_, path.c_str()) != 0) return "cannot write " + path + ": " + IMG_GetError();
    return {};
}

}  // namespace qv::stagereport
