/*
 * Draws in floating point on canvases whose pixels hold colour already multiplied by alpha, while
 * Color values are straight. The fill functions multiply as they paint, and the compositing
 * functions pass finished pixels on to the same blend step. Masks hold coverage alone and are
 * combined, blurred or moved before a fill uses them. savePng comes last: it divides the alpha out
 * again, rounds to bytes and writes the file.
 */
#include "canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace artgen {

Color rgb(std::uint32_t hex, float alpha) {
    return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha};
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Negative amounts go towards black, positive ones towards white, and alpha stays: -0.25 takes a
// channel of 0.8 to 0.6. The amount should stay within -1 to 1, since mix does not clamp.
Color shade(Color c, float amount) {
    const Color target = amount < 0 ? Color{0, 0, 0, c.a} : Color{1, 1, 1, c.a};
    return mix(c, target, std::fabs(amount));
}

namespace {

// Source-over for a premultiplied source. Half-covering white (0.5 in all four) over opaque black
// gives 0.5 grey with alpha 0.5 + 1 * 0.5 = 1.
void blend(Canvas::Px& d, float r, float g, float b, float a) {
    const float keep = 1.0f - a;
    d.r = r + d.r * keep;
    d.g = g + d.g * keep;
    d.b = b + d.b * keep;
    d.a = a + d.a * keep;
}

// One separable box pass of half-width `k`; samples outside the mask count as empty.
void boxPass(std::vector<float>& v, int w, int h, int k, bool horizontal) {
    const int lines = horizontal ? h : w;
    const int len = horizontal ? w : h;
    const size_t stride = horizontal ? 1 : static_cast<size_t>(w);
    // Each line is copied out first, because the results overwrite `v` while the running sum still
    // needs the old values.
    std::vector<float> line(len);
    // The divisor is the full window even at the borders, so coverage fades there as if empty
    // space lay beyond.
    const float norm = 1.0f / (2 * k + 1);
    for (int l = 0; l < lines; ++l) {
        const size_t base = horizontal ? static_cast<size_t>(l) * w : static_cast<size_t>(l);
        for (int i = 0; i < len; ++i)
            line[i] = v[base + i * stride];
        // The window for position 0 reaches from 0 to k, cut short when the line is shorter.
        float sum = 0;
        for (int i = 0; i <= std::min(k, len - 1); ++i)
            sum += line[i];
        for (int i = 0; i < len; ++i) {
            v[base + i * stride] = sum * norm;
            // Slides the window to i + 1: it gains i + k + 1 and loses i - k. The cost per pixel
            // is therefore the same for any k.
            if (i + k + 1 < len) sum += line[i + k + 1];
            if (i - k >= 0) sum -= line[i - k];
        }
    }
}

Canvas::Px sample(const Canvas& c, float x, float y) {
    // Bilinear on pixel centres; outside the canvas is transparent.
    const float fx = x - 0.5f, fy = y - 0.5f;
    // Rounds down, not towards zero, so a place just outside the left edge belongs to column -1.
    // At x = 0.25, column -1 is skipped and column 0 weighs 0.75, which softens the picture's
    // edge.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    Canvas::Px out;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const int sx = x0 + i, sy = y0 + j;
            if (sx < 0 || sy < 0 || sx >= c.w || sy >= c.h) continue;
            const float wgt = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
            const Canvas::Px& p = c.at(sx, sy);
            out.r += p.r * wgt;
            out.g += p.g * wgt;
            out.b += p.b * wgt;
            out.a += p.a * wgt;
        }
    }
    return out;
}

// Clamping comes first, as a value outside 0 to 1 would wrap in a byte. 0.5 becomes 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Gives fully transparent pixels the colour of their visible neighbours, so a renderer that filters
// straight-alpha pixels does not pull dark fringes into the edges of a scaled picture.
void bleedEdges(std::vector<std::uint8_t>& rgba, int w, int h) {
    // Each pass carries colour one pixel further out, so two passes give a rim two pixels wide.
    for (int pass = 0; pass < 2; ++pass) {
        // Reads from `rgba` and writes to `next`, so a pixel filled in this pass does not feed its
        // neighbours until the next one.
        std::vector<std::uint8_t> next = rgba;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const size_t i = (static_cast<size_t>(y) * w + x) * 4;
                // Only pixels that are both transparent and black are filled. savePng leaves
                // transparent pixels at zero, and those filled in the first pass have a colour by
                // the second, so they serve as sources then.
                if (rgba[i + 3] != 0 || (rgba[i] | rgba[i + 1] | rgba[i + 2]) != 0) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const size_t j = (static_cast<size_t>(ny) * w + nx) * 4;
                        if (rgba[j + 3] == 0 && (rgba[j] | rgba[j + 1] | rgba[j + 2]) == 0) continue;
                        for (int k = 0; k < 3; ++k)
                            sum[k] += rgba[j + k];
                        ++n;
                    }
                }
                // No coloured neighbour: the pixel stays black, and the division below is never by
                // zero.
                if (n == 0) continue;
                for (int k = 0; k < 3; ++k)
                    next[i + k] = static_cast<std::uint8_t>((sum[k] + n / 2) / n);
            }
        }
        rgba.swap(next);
    }
}

}  // namespace

// (dx, dy) is where the mask's corner lands on `dst`, and parts outside are clipped. The paint is
// asked at pixel centres in the coordinates of `dst`, so a gradient does not move with the mask.
void fill(Canvas& dst, const Mask& mask, const Paint& paint, int dx, int dy) {
    const int x0 = std::max(0, dx), y0 = std::max(0, dy);
    const int x1 = std::min(dst.w, dx + mask.w), y1 = std::min(dst.h, dy + mask.h);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float cover = mask.at(x - dx, y - dy);
            if (cover <= 0) continue;
            const Color c = paint(x + 0.5f, y + 0.5f);
            const float a = c.a * std::min(cover, 1.0f);
            blend(dst.at(x, y), c.r * a, c.g * a, c.b * a, a);
        }
    }
}

void fill(Canvas& dst, const Mask& mask, Color color, int dx, int dy) {
    fill(
        dst, mask, [color](float, float) { return color; }, dx, dy);
}

void fillAll(Canvas& dst, const Paint& paint) {
    for (int y = 0; y < dst.h; ++y) {
        for (int x = 0; x < dst.w; ++x) {
            const Color c = paint(x + 0.5f, y + 0.5f);
            blend(dst.at(x, y), c.r * c.a, c.g * c.a, c.b * c.a, c.a);
        }
    }
}

// Opacity scales all four channels because they are premultiplied. With dx = -10, a source 40 wide
// fills columns 0 to 29 from its columns 10 to 39.
void over(Canvas& dst, const Canvas& src, int dx, int dy, float opacity) {
    const int x0 = std::max(0, dx), y0 = std::max(0, dy);
    const int x1 = std::min(dst.w, dx + src.w), y1 = std::min(dst.h, dy + src.h);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Canvas::Px& s = src.at(x - dx, y - dy);
            blend(dst.at(x, y), s.r * opacity, s.g * opacity, s.b * opacity, s.a * opacity);
        }
    }
}

// Turns `src` about its centre, which lands on (cx, cy). It walks the target pixels and looks each
// one up in the source, so no holes appear. The scale must be above zero, as it divides.
void overTransformed(Canvas& dst, const Canvas& src, float cx, float cy, float degrees, float scale) {
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // Half the diagonal covers the picture at any angle, and the 2 extra pixels leave room for the
    // soft edge and for truncation.
    const float reach = 0.5f * std::hypot(static_cast<float>(src.w), static_cast<float>(src.h)) * scale + 2;
    const int x0 = std::max(0, static_cast<int>(cx - reach)),
              x1 = std::min(dst.w, static_cast<int>(cx + reach));
    const int y0 = std::max(0, static_cast<int>(cy - reach)),
              y1 = std::min(dst.h, static_cast<int>(cy + reach));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Undo the rotation and scale to find where this pixel comes from in `src`.
            const float px = (x + 0.5f - cx) / scale, py = (y + 0.5f - cy) / scale;
            // At 90 degrees a pixel 10 to the right of the centre reads the source 10 above its
            // middle, so positive angles turn clockwise on screen.
            const float sx = cs * px + sn * py + src.w * 0.5f;
            const float sy = -sn * px + cs * py + src.h * 0.5f;
            const Canvas::Px s = sample(src, sx, sy);
            if (s.a > 0) blend(dst.at(x, y), s.r, s.g, s.b, s.a);
        }
    }
}

// Averages the source area under each target pixel. Going from 4 columns to 3, target column 1
// spans 1.33 to 2.67 and takes 0.67 each of columns 1 and 2. Enlarging by a whole factor just
// repeats pixels. Both target sizes must be above zero.
Canvas resized(const Canvas& src, int w, int h) {
    Canvas out(w, h);
    const float sx = static_cast<float>(src.w) / w, sy = static_cast<float>(src.h) / h;
    for (int y = 0; y < h; ++y) {
        const float top = y * sy, bottom = (y + 1) * sy;
        for (int x = 0; x < w; ++x) {
            const float left = x * sx, right = (x + 1) * sx;
            Canvas::Px acc;
            float total = 0;
            for (int j = static_cast<int>(top); j < std::min(src.h, static_cast<int>(std::ceil(bottom)));
                 ++j) {
                const float wy = std::min(bottom, j + 1.0f) - std::max(top, static_cast<float>(j));
                for (int i = static_cast<int>(left); i < std::min(src.w, static_cast<int>(std::ceil(right)));
                     ++i) {
                    const float wgt =
                        wy * (std::min(right, i + 1.0f) - std::max(left, static_cast<float>(i)));
                    const Canvas::Px& p = src.at(i, j);
                    acc.r += p.r * wgt;
                    acc.g += p.g * wgt;
                    acc.b += p.b * wgt;
                    acc.a += p.a * wgt;
                    total += wgt;
                }
            }
            // Dividing by the weight actually gathered keeps the brightness right where the span
            // is cut at the source's edge.
            if (total > 0) out.at(x, y) = {acc.r / total, acc.g / total, acc.b / total, acc.a / total};
        }
    }
    return out;
}

// Cuts the canvas down to the box around its visible pixels; alpha up to 0.01 counts as empty, so
// faint traces do not widen the box.
Canvas trimmed(const Canvas& src) {
    int x0 = src.w, y0 = src.h, x1 = -1, y1 = -1;
    for (int y = 0; y < src.h; ++y) {
        for (int x = 0; x < src.w; ++x) {
            if (src.at(x, y).a <= 0.01f) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    // Nothing visible: x1 never moved from -1, and the picture comes back at its full size.
    if (x1 < 0) return src;
    Canvas out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = 0; y < out.h; ++y) {
        for (int x = 0; x < out.w; ++x)
            out.at(x, y) = src.at(x + x0, y + y0);
    }
    return out;
}

// Alpha stays as it is, so the shape remains as solid as before. A factor above 1 could push
// colour past alpha.
void darken(Canvas& c, float factor) {
    for (Canvas::Px& p : c.px) {
        p.r *= factor;
        p.g *= factor;
        p.b *= factor;
    }
}

Mask alphaOf(const Canvas& c) {
    Mask m(c.w, c.h);
    for (size_t i = 0; i < c.px.size(); ++i)
        m.a[i] = c.px[i].a;
    return m;
}

// Multiplies coverage, so two half-covered edges give 0.25. Both masks must have the same size,
// because `b` is read with the indexes of `a`; the same holds for subtract and unite.
Mask intersect(const Mask& a, const Mask& b) {
    Mask m(a.w, a.h);
    for (size_t i = 0; i < m.a.size(); ++i)
        m.a[i] = a.a[i] * b.a[i];
    return m;
}

// Coverage above 1 is capped, or the result would turn negative.
Mask subtract(const Mask& a, const Mask& b) {
    Mask m(a.w, a.h);
    for (size_t i = 0; i < m.a.size(); ++i)
        m.a[i] = a.a[i] * (1.0f - std::min(b.a[i], 1.0f));
    return m;
}

// Three box passes in each direction come close to a Gaussian blur. The half-width is a third of
// the radius rounded up: 7 gives 3, for a reach of 9. Radius 0 still blurs by one pixel per pass.
Mask blurred(const Mask& m, int radius) {
    Mask out = m;
    const int k = std::max(1, (radius + 2) / 3);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(out.a, out.w, out.h, k, true);
        boxPass(out.a, out.w, out.h, k, false);
    }
    return out;
}

// The size stays the same, so whatever moves past the border is lost.
Mask shifted(const Mask& m, int dx, int dy) {
    return placed(m, m.w, m.h, dx, dy);
}

// Copies the mask into an empty one of another size; a negative offset cuts off its left or top
// part.
Mask placed(const Mask& m, int w, int h, int dx, int dy) {
    Mask out(w, h);
    for (int y = std::max(0, dy); y < std::min(h, dy + m.h); ++y) {
        for (int x = std::max(0, dx); x < std::min(w, dx + m.w); ++x)
            out.at(x, y) = m.at(x - dx, y - dy);
    }
    return out;
}

// Takes the larger coverage rather than the sum, so overlapping shapes never exceed full coverage.
Mask unite(const Mask& a, const Mask& b) {
    Mask m(a.w, a.h);
    for (size_t i = 0; i < m.a.size(); ++i)
        m.a[i] = std::max(a.a[i], b.a[i]);
    return m;
}

void savePng(const Canvas& c, const std::string& path) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(c.w) * c.h * 4);
    for (size_t i = 0; i < c.px.size(); ++i) {
        const Canvas::Px& p = c.px[i];
        const std::uint8_t a = toByte(p.a);
        // Skipped pixels stay zero, which bleedEdges looks for, and the division below never meets
        // an alpha of zero.
        if (a == 0) continue;
        const float inv = 1.0f / p.a;
        rgba[i * 4 + 0] = toByte(p.r * inv);
        rgba[i * 4 + 1] = toByte(p.g * inv);
        rgba[i * 4 + 2] = toByte(p.b * inv);
        rgba[i * 4 + 3] = a;
    }
    // Must run while the buffer still has four bytes per pixel.
    bleedEdges(rgba, c.w, c.h);
    // An opaque picture is stored without its alpha, which makes the file a sixth smaller.
    bool opaque = true;
    for (size_t i = 3; i < rgba.size() && opaque; i += 4)
        opaque = rgba[i] == 255;
    // Packs the pixels to three bytes in place. Going forwards is what keeps this correct, since
    // the target never passes the source: pixel 1 moves from bytes 4-6 to 3-5. Those ranges
    // overlap, hence memmove.
    if (opaque) {
        for (size_t i = 0, o = 0; i < rgba.size(); i += 4, o += 3)
            std::memmove(&rgba[o], &rgba[i], 3);
    }
    // The surface borrows the pixels of `rgba` without copying, so the vector must outlive it. The
    // row length follows the packing, three or four bytes per pixel without padding.
    SDL_Surface* surface =
        opaque ? SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), c.w, c.h, 24, c.w * 3, SDL_PIXELFORMAT_RGB24)
               : SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), c.w, c.h, 32, c.w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error("cannot make a surface for " + path + ": " + SDL_GetError());
    const int status = IMG_SavePNG(surface, path.c_str());
    // Freed before the status is checked, so a failed write does not leak the surface when it
    // throws.
    SDL_FreeSurface(surface);
    if (status != 0) throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
}

}  // namespace artgen
