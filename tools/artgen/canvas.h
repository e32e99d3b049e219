// Pixel buffers the art generator paints into: a coverage mask and a premultiplied RGBA canvas.
// Everything is float so layers compose without banding; conversion to 8 bits happens once, on save.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

// Straight (not premultiplied) colour, components 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with an alpha.
Color rgb(std::uint32_t hex, float alpha = 1.0f);
Color mix(Color a, Color b, float t);
// Moves the colour towards black (amount < 0) or white (amount > 0).
Color shade(Color c, float amount);

// Per-pixel coverage 0..1.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;

    Mask() = default;
    Mask(int width, int height) : w(width), h(height), a(static_cast<size_t>(width) * height, 0.0f) {}
    float& at(int x, int y) { return a[static_cast<size_t>(y) * w + x]; }
    float at(int x, int y) const { return a[static_cast<size_t>(y) * w + x]; }
};

// Premultiplied RGBA pixels.
struct Canvas {
    struct Px {
        float r = 0, g = 0, b = 0, a = 0;
    };
    int w = 0, h = 0;
    std::vector<Px> px;

    Canvas() = default;
    Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height) {}
    Px& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    const Px& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// A colour for each pixel centre (x + 0.5, y + 0.5) of the target.
using Paint = std::function<Color(float x, float y)>;

// Paints `paint` through `mask`, whose top-left lands at (dx, dy) on the canvas ("over" compositing).
void fill(Canvas& dst, const Mask& mask, const Paint& paint, int dx = 0, int dy = 0);
void fill(Canvas& dst, const Mask& mask, Color color, int dx = 0, int dy = 0);
// Covers the whole canvas, as the first layer of an opaque picture.
void fillAll(Canvas& dst, const Paint& paint);
// Composites `src` over `dst` with its top-left at (dx, dy), scaled by `opacity`.
void over(Canvas& dst, const Canvas& src, int dx, int dy, float opacity = 1.0f);
// Composites `src` rotated by `degrees` and scaled by `scale` about its centre, which lands at
// (cx, cy); bilinear sampling, so keep `scale` near 1 (use `resized` for large reductions).
void overTransformed(Canvas& dst, const Canvas& src, float cx, float cy, float degrees, float scale = 1.0f);

// Area-averaged resample: good for shrinking emoji bitmaps.
Canvas resized(const Canvas& src, int w, int h);
// Crops to the smallest rectangle holding every non-transparent pixel.
Canvas trimmed(const Canvas& src);
// Multiplies the colour (not the alpha) by `factor`: layers lower in a stack read darker.
void darken(Canvas& c, float factor);
Mask alphaOf(const Canvas& c);

// Mask algebra, all masks of one size.
Mask intersect(const Mask& a, const Mask& b);
Mask subtract(const Mask& a, const Mask& b);
// Gaussian-like blur by three box passes; `radius` in pixels.
Mask blurred(const Mask& m, int radius);
// Moves the mask's content by (dx, dy) within the same size, for shadows and bevels.
Mask shifted(const Mask& m, int dx, int dy);
// Copies `m` into an empty `w` x `h` mask with its top-left at (dx, dy).
Mask placed(const Mask& m, int w, int h, int dx, int dy);
// The union of two masks of one size.
Mask unite(const Mask& a, const Mask& b);

// Writes the canvas as a PNG; throws std::runtime_error naming the file on failure.
void savePng(const Canvas& c, const std::string& path);

}  // namespace artgen
