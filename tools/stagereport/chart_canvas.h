#pragma once
// A white picture to draw a chart on: filled rectangles, thick lines and text, saved as a PNG.

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace qv::stagereport {

struct Rgb {
    Uint8 r, g, b;
};

enum class Align { kLeft, kCentre, kRight };

class ChartCanvas {
  public:
    // Check Ok() before drawing; Error() says what failed (the font, the surface).
    ChartCanvas(int width, int height, const char* fontPath, int fontSize);
    ~ChartCanvas();
    ChartCanvas(const ChartCanvas&) = delete;
    ChartCanvas& operator=(const ChartCanvas&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    void Fill(int x, int y, int w, int h, Rgb colour);
    void Line(double x0, double y0, double x1, double y1, int thickness, Rgb colour);
    // Text whose top edge is at y; `upright` turns it to read from bottom to top.
    void Text(const std::string& utf8, int x, int y, Align align, Rgb colour, bool upright = false);
    int TextHeight() const;
    int TextWidth(const std::string& utf8) const;
    // Empty on success, else why the file could not be written.
    std::string SavePng(const std::string& path) const;

  private:
    SDL_Surface* surface_ = nullptr;
    TTF_Font* font_ = nullptr;
    bool ttfStarted_ = false;
    std::string error_;
};

}  // namespace qv::stagereport
