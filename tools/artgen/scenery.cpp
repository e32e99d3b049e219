/*
 * Paints the parts of an illustrated scene, from sky and land to buildings, rooms and emoji, onto
 * a canvas. The scene functions only capture their settings and return a layer; the painting
 * happens when compose runs the layers in list order, so later ones cover earlier ones and sizes
 * come from the canvas of that run. Shapes are signed distances, negative inside, which become
 * coverage masks that are filled with a colour or a paint. Layers with a seed build their own Dice
 * on each run, so the picture repeats exactly, and adding, removing or reordering a draw changes
 * everything placed after it.
 */
#include "scenery.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "shapes.h"

namespace artgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The selector asking for the colour form of the character before it; the font has no glyph of its own for
// it.
constexpr char32_t kEmojiStyle = 0xFE0F;

// A small fixed generator (splitmix32), so a seed gives the same layout on every machine.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : state_(seed * 0x9E3779B9u + 0x7F4A7C15u) {}
    float unit() {
        // The state moves on by a fixed odd step and the mixing works on a copy, so each call
        // costs one step whatever is asked of it. The arithmetic relies on unsigned 32-bit
        // wrap-around.
        std::uint32_t z = (state_ += 0x9E3779B9u);
        z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13)) * 0xC2B2AE35u;
        z ^= z >> 16;
        // Only the top 24 bits are kept, as many as a float holds exactly, so the result runs from
        // 0 to just under 1 and does not round up to 1.
        return (z >> 8) / static_cast<float>(1u << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    // Gives 0 to n - 1 for n of at least 1. An n of 0 gives -1, so a caller that indexes a list
    // with the result must have something in it.
    int below(int n) { return std::min(n - 1, static_cast<int>(unit() * n)); }

  private:
    std::uint32_t state_;
};

// Replaces the alpha rather than scaling it. Callers that want to keep a colour's own transparency
// pass color.a times their factor.
Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// The coverage of a shape inside `box` only, for small shapes on a large picture: fill it at the box's
// corner. The distance is measured in picture coordinates.
template <typename Sdf>
Mask boxMask(Rect box, Sdf sdf) {
    // At least one pixel each way, so a tiny box still gives a valid mask.
    const int w = std::max(1, static_cast<int>(std::ceil(box.w))),
              h = std::max(1, static_cast<int>(std::ceil(box.h)));
    // The corner is rounded down but the size is not widened to match: a box at 10.7 with width 10
    // covers 10 to 20, not 20.7. Callers therefore pad their boxes by a pixel or more around the
    // shape, or the soft edge would be cut.
    const float x0 = std::floor(box.x), y0 = std::floor(box.y);
    return shapeMask(w, h, [&](Vec p) { return sdf(Vec{p.x + x0, p.y + y0}); });
}

template <typename Sdf>
void fillShape(Canvas& c, Rect box, Sdf sdf, const Paint& paint) {
    // The offset must be the same rounded-down corner that boxMask uses, or the shape would shift
    // against its own coordinates. Paints are written in picture coordinates too, not relative to
    // the box.
    fill(c, boxMask(box, sdf), paint, static_cast<int>(std::floor(box.x)),
         static_cast<int>(std::floor(box.y)));
}

template <typename Sdf>
void fillShape(Canvas& c, Rect box, Sdf sdf, Color color) {
    fillShape(c, box, sdf, [color](float, float) { return color; });
}

Rect around(Vec centre, float reach) {
    return {centre.x - reach, centre.y - reach, 2 * reach, 2 * reach};
}

void drawGlowAt(Canvas& c, Vec centre, float radius, Color color) {
    // A falling curve rather than a straight ramp, so the light has no visible rim.
    fillShape(
        c, around(centre, radius), [&](Vec p) { return sdCircle(p, centre, radius); },
        [=](float x, float y) {
            // 1 at the centre and 0 at the radius. Squared below, it leaves a quarter of the alpha
            // halfway out.
            const float t = std::clamp(1 - std::hypot(x - centre.x, y - centre.y) / radius, 0.0f, 1.0f);
            return withAlpha(color, color.a * t * t);
        });
}

// A line across the picture that rises and falls: round hills with `jagged` off, peaks with it on. Two
// octaves of random heights, eased between (hills) or joined straight (peaks).
class Profile {
  public:
    // The draws are made in a fixed order, coarse heights, fine heights, then offset, so a seed
    // always gives the same line. The offset slides the line sideways by up to one wavelength, so
    // the left edge does not always start on a height point.
    Profile(float wavelength, bool jagged, std::uint32_t seed) : wavelength_(wavelength), jagged_(jagged) {
        Dice dice(seed);
        for (float& v : coarse_)
            v = dice.range(-1, 1);
        for (float& v : fine_)
            v = dice.range(-1, 1);
        offset_ = dice.range(0, wavelength);
    }
    // -1.35..1.35 at x.
    float at(float x) const {
        return octave(coarse_, (x + offset_) / wavelength_) +
               0.35f * octave(fine_, (x + offset_) / (wavelength_ * 0.37f));
    }
    // The change in height over one pixel, centred on x. Here a positive value means the profile
    // rises to the right; Horizon flips the sign.
    float slope(float x) const { return (at(x + 0.5f) - at(x - 0.5f)); }

  private:
    // The heights are used in a circle, so the coarse line repeats after 64 wavelengths and the
    // fine one after 64 of its shorter ones.
    static constexpr int kPoints = 64;
    float octave(const float (&v)[kPoints], float u) const {
        const int i = static_cast<int>(std::floor(u));
        float t = u - i;
        // Easing flattens the line at each height point, which rounds the tops and hollows.
        // Without it the straight joins leave corners, which is what makes peaks.
        if (!jagged_) t = 0.5f - 0.5f * std::cos(t * kPi);
        // The double remainder keeps the index in range left of zero as well, where % gives a
        // negative result: for i = -1, a is point 63 and b is point 0.
        const float a = v[((i % kPoints) + kPoints) % kPoints],
                    b = v[(((i + 1) % kPoints) + kPoints) % kPoints];
        return a + (b - a) * t;
    }
    float wavelength_;
    bool jagged_;
    float coarse_[kPoints], fine_[kPoints];
    float offset_;
};

// A profile laid across a picture of width `w`: the height and slope of its line at every column's centre,
// worked out once, since every pixel of the land below asks for them.
class Horizon {
  public:
    // The profile is read only while the columns are filled, so callers can pass a temporary. The
    // width must be at least 1, because column() clamps to the last entry.
    Horizon(int w, float baseY, float amplitude, const Profile& line) : top_(w), slope_(w), norm_(w) {
        for (int x = 0; x < w; ++x) {
            // Picture y grows downwards, so a positive profile value raises the land: with baseY
            // 300 and amplitude 40, a value of 1 puts the line at 260.
            top_[x] = baseY - amplitude * line.at(x + 0.5f);
            // In picture terms, so positive means the line drops towards the right, a slope that
            // faces right. The shading in ridge and dune depends on this sign.
            slope_[x] = -amplitude * line.slope(x + 0.5f);
            // Turns a vertical gap into roughly the distance square to the line. On a slope of 1,
            // a pixel 10 below the line is about 7.1 away; without this, steep edges would be
            // sharper than flat ones.
            norm_[x] = 1 / std::sqrt(1 + slope_[x] * slope_[x]);
        }
    }
    float top(float x) const { return top_[column(x)]; }
    float slope(float x) const { return slope_[column(x)]; }
    // The signed distance to the land under the line, negative inside.
    float below(Vec p) const {
        const size_t i = column(p.x);
        return (top_[i] - p.y) * norm_[i];
    }

  private:
    // Truncates to the column holding x, so a pixel centre such as 12.5 finds entry 12, and clamps
    // so that positions beyond either side use the edge column.
    size_t column(float x) const {
        return static_cast<size_t>(std::clamp(static_cast<int>(x), 0, static_cast<int>(top_.size()) - 1));
    }
    std::vector<float> top_, slope_, norm_;
};

// The code points of a UTF-8 text (our own emoji names, so well formed).
std::u32string codePoints(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone tells how many bytes follow: 0xF0 and up means three, 0xE0 two, 0xC0
        // one, and anything lower stands by itself.
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // Strips the length marker from the lead byte, keeping 5, 4 or 3 bits for one, two or
        // three extra bytes. The bytes EF B8 8F keep 0xF, then become 0x3F8 and finally 0xFE0F,
        // which is kEmojiStyle.
        char32_t cp = lead & (0x7F >> (extra ? extra + 1 : 0));
        // The second test stops at the end of the text, so a sequence cut short does not read past
        // it.
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Every code point of an emoji must be in the font: one that is not would be drawn as an empty box.
void requireGlyphs(const Fonts& fonts, const std::string& utf8) {
    // An emoji may be several code points joined together, so each is looked up by itself. The
    // first one missing throws, which ends the whole compose run rather than leaving a gap in the
    // picture.
    for (const char32_t cp : codePoints(utf8)) {
        if (cp != kEmojiStyle && !TTF_GlyphIsProvided32(fonts.emoji(), cp))
            throw std::runtime_error("the emoji font has no \"" + utf8 + "\"");
    }
}

void drawEmoji(Canvas& c, const Fonts& fonts, const EmojiSpot& spot, float shadeBy) {
    requireGlyphs(fonts, spot.utf8);
    Canvas image = emojiImage(fonts, spot.utf8, static_cast<int>(std::lround(spot.size)));
    if (spot.degrees != 0) {
        // The diagonal is the longest extent the image can have at any angle, and 2 pixels are
        // added for soft edges. An image of 30 by 40 gets a square of 52.
        const int side = static_cast<int>(std::ceil(std::hypot(image.w, image.h))) + 2;
        Canvas turned(side, side);
        overTransformed(turned, image, side * 0.5f, side * 0.5f, spot.degrees);
        image = trimmed(turned);
    }
    if (shadeBy > 0) darken(image, 1 - shadeBy);
    // Worked out after turning and trimming, since both change the image's size. Whole pixels keep
    // the emoji from being resampled a second time.
    const int x = static_cast<int>(std::lround(spot.centre.x - image.w * 0.5f));
    const int y = static_cast<int>(std::lround(spot.centre.y - image.h * 0.5f));
    // Checked before anything is painted. It covers the emoji only; its shadow may run over the
    // edge.
    if (x < 0 || y < 0 || x + image.w > c.w || y + image.h > c.h)
        throw std::runtime_error(
            "\"" + spot.utf8 + "\" at " + std::to_string(static_cast<int>(spot.centre.x)) + "," +
            std::to_string(static_cast<int>(spot.centre.y)) + " would be cut off at the picture's edge");
    // The blur grows with the emoji, with a floor of 2 for small ones. A 64 pixel high image gets
    // a blur of 4 and a pad of 8, so its shadow mask is 16 larger each way and leaves the blur
    // room to spread.
    const int blur = std::max(2, image.h / 16);
    const int pad = blur * 2;
    const Mask shadow = blurred(placed(alphaOf(image), image.w + 2 * pad, image.h + 2 * pad, pad, pad), blur);
    // Taking off the pad brings the shadow back under the emoji, and the rest moves it right by
    // half the blur and down by the whole of it. It has to be filled before the emoji goes over
    // it.
    fill(c, shadow, rgb(0x10121C, 0.3f), x - pad + blur / 2, y - pad + blur);
    over(c, image, x, y);
}

}  // namespace

// Every run starts from a black canvas of the given size, so pixels that no layer covers stay
// black. An exception from a layer passes through and no picture is returned.
Canvas compose(const Fonts& fonts, int w, int h, const std::vector<Layer>& layers) {
    Canvas c(w, h);
    fillAll(c, [](float, float) { return rgb(0x000000); });
    for (const Layer& layer : layers)
        layer(c, fonts);
    return c;
}

// --- Light and sky ----------------------------------------------------------------------------------

Layer sky(std::vector<Stop> stops) {
    // The stops are moved into the layer, which may run long after this function has returned. The
    // gradient spans whatever height the canvas has.
    return [stops = std::move(stops)](Canvas& c, const Fonts&) {
        fillAll(c, verticalGradient(0, static_cast<float>(c.h), stops));
    };
}

Layer glow(Vec centre, float radius, Color color) {
    return [=](Canvas& c, const Fonts&) { drawGlowAt(c, centre, radius, color); };
}

Layer orb(Vec centre, float radius, Color core, Color rim) {
    return [=](Canvas& c, const Fonts&) {
        // The bright point sits up and to the left of the centre. At radius 100 it is 35 off both
        // ways, so the farthest edge is about 149 away from it; a gradient of 160 gets close to
        // the rim colour there without reaching it early.
        const Vec light{centre.x - radius * 0.35f, centre.y - radius * 0.35f};
        fillShape(
            c, around(centre, radius + 2), [&](Vec p) { return sdCircle(p, centre, radius); },
            radialGradient(light, radius * 1.6f, {{0, core}, {1, rim}}));
    };
}

Layer crescent(Vec centre, float radius, Color color) {
    return [=](Canvas& c, const Fonts&) {
        // The bite reaches past the disc on the upper left, which opens the crescent on that side.
        // At radius 100 it ends about 36 beyond the centre towards the lower right, leaving a
        // sickle about 64 thick at its widest.
        const Vec bite{centre.x - radius * 0.45f, centre.y - radius * 0.2f};
        fillShape(
            c, around(centre, radius + 2),
            [&](Vec p) { return cutOut(sdCircle(p, centre, radius), sdCircle(p, bite, radius * 0.85f)); },
            color);
    };
}

Layer planetRing(Vec centre, float planetRadius, float ringRadius, float tilt, Color color) {
    return [=](Canvas& c, const Fonts&) {
        // The ring's height as a share of its width. The tilt must be above 0, because the
        // distance below is divided by this.
        const float ry = ringRadius * tilt;
        fillShape(
            c, around(centre, ringRadius * 1.1f + 2),
            [&](Vec p) {
                // Measured on the unsquashed circle, so the band is wide at the sides and thin at the front.
                const float q = std::hypot((p.x - centre.x) / ringRadius, (p.y - centre.y) / ry);
                // The band takes 9% on each side of the ring line. With ringRadius 100 and tilt
                // 0.3 it spans 91 to 109 at the sides but only 27.3 to 32.7 at the front.
                // Multiplying by ry brings the value back to about pixels where the band is
                // thinnest.
                const float ring = (std::fabs(q - 1) - 0.09f) * ry;
                // The far half of the ring (above the middle) goes behind the planet.
                return p.y < centre.y ? cutOut(ring, sdCircle(p, centre, planetRadius)) : ring;
            },
            color);
    };
}

Layer rainbow(Vec centre, float radius, float band, float opacity) {
    return [=](Canvas& c, const Fonts&) {
        const std::vector<Color> colors = {rgb(0xFF5A5A), rgb(0xFF9F40), rgb(0xFFE14D),
                                           rgb(0x6CD66C), rgb(0x4DA6FF), rgb(0x9B6CFF)};
        for (size_t i = 0; i < colors.size(); ++i) {
            // The middle line of each band, from the outside in. With radius 200 and band 10 the
            // lines are at 195, 185 and so on to 145, so the six bands fill 200 down to 140 and
            // the radius must be larger than six bands.
            const float r = radius - band * (i + 0.5f);
            fillShape(
                c, {centre.x - radius - 2, centre.y - radius - 2, 2 * radius + 4, radius + 2},
                [&](Vec p) {
                    // The larger of the two distances keeps only what lies in both, here the band
                    // and the half above the centre, so the arch ends in a flat foot.
                    return std::max(std::fabs(sdCircle(p, centre, r)) - band * 0.5f, p.y - centre.y);
                },
                withAlpha(colors[i], opacity));
        }
    };
}

Layer stars(int count, float maxY, Color color, std::uint32_t seed) {
    return [=](Canvas& c, const Fonts&) {
        Dice dice(seed);
        for (int i = 0; i < count; ++i) {
            // Braces evaluate their values from left to right, so x is always drawn before y. As
            // arguments of an ordinary function call the order would be up to the compiler, and so
            // would the layout.
            const Vec at{dice.range(4, c.w - 4.0f), dice.range(4, maxY)};
            const Color shine = withAlpha(color, color.a * dice.range(0.45f, 1));
            // About one star in seven is a sparkle, the rest are dots. Both branches take one more
            // draw, so each star uses five, and raising the count adds stars without moving the
            // earlier ones.
            if (dice.unit() < 0.14f) {
                const float r = dice.range(4, 8);
                fillShape(
                    c, around(at, r + 2), [&](Vec p) { return sdSparkle(p, at, r); }, shine);
            } else {
                const float r = dice.range(0.7f, 1.8f);
                fillShape(
                    c, around(at, r + 2), [&](Vec p) { return sdCircle(p, at, r); }, shine);
            }
        }
    };
}

Layer clouds(int count, float y, float spread, Color color, std::uint32_t seed) {
    return [=](Canvas& c, const Fonts&) {
        Dice dice(seed);
        for (int i = 0; i < count; ++i) {
            const float width = dice.range(90, 150);
            // Whole clouds only: one would look sliced if its top left the picture.
            const float foot = std::max(y + dice.range(-spread, spread), width * 0.5f + 6);
            // One cloud to each equal slice of the width, placed in the slice's middle 60%. This
            // spreads them out without testing for overlaps.
            const float x = (i + dice.range(0.2f, 0.8f)) * c.w / count;
            // Puffs along the cloud, tallest in the middle.
            std::vector<std::pair<Vec, float>> puffs;
            const int n = 4 + dice.below(2);
            for (int k = 0; k < n; ++k) {
                const float u = (k + 0.5f) / n - 0.5f;
                // The puff's place u runs from -0.5 to 0.5 and the radius is largest at 0. For a
                // cloud 100 wide with five puffs, the middle one has radius 34 and the end ones
                // 22.8, before the random factor.
                const float r = width * (0.2f + 0.14f * (1 - std::fabs(u) * 2)) * dice.range(0.85f, 1.1f);
                puffs.push_back({{x + u * width * 0.85f, foot - r * 0.55f}, r});
            }
            const Rect box{x - width, foot - width, width * 2, width + 2};
            const auto sdf = [&](Vec p) {
                float d = 1e9f;
                for (const auto& [centre, r] : puffs)
                    d = unionOf(d, sdCircle(p, centre, r));
                // Cuts the puffs off at the foot, since their centres lie only about half a radius
                // above it. This gives the cloud its flat underside.
                return std::max(d, p.y - foot);
            };
            fillShape(c, box, sdf, verticalGradient(foot - width * 0.5f, foot, color, shade(color, -0.12f)));
        }
    };
}

Layer rays(int count, Color color, std::uint32_t seed) {
    return [=](Canvas& c, const Fonts&) {
        Dice dice(seed);
        for (int i = 0; i < count; ++i) {
            // Where the shaft's middle line meets the top edge. Lean is how far it moves sideways
            // for each pixel down.
            const float top = (i + dice.range(0.2f, 0.8f)) * c.w / count;
            const float lean = dice.range(-0.35f, 0.35f), spread = dice.range(0.06f, 0.14f);
            const float strength = dice.range(0.5f, 1);
            // Soft on both sides: coverage falls off over a fifth of the shaft's width.
            Mask m(c.w, c.h);
            for (int y = 0; y < c.h; ++y) {
                const float centre = top + lean * y, half = 8 + spread * y;
                for (int x = 0; x < c.w; ++x) {
                    // 0 on the middle line and 1 at the shaft's edge. The factor 2.5 below gives
                    // full coverage up to 0.6: with a spread of 0.1 the shaft is 18 wide each side
                    // at y 100, solid to 10.8, and it also fades evenly towards the bottom of the
                    // picture.
                    const float d = std::fabs(x + 0.5f - centre) / half;
                    m.at(x, y) =
                        std::clamp((1 - d) * 2.5f, 0.0f, 1.0f) * strength * (1 - static_cast<float>(y) / c.h);
                }
            }
            fill(c, m, color);
        }
    };
}

Layer mist(float y, float height, Color color) {
    return [=](Canvas& c, const Fonts&) {
        fillAll(c, [=](float, float py) {
            // The mist is full at y and gone half its height away in both directions. The curve
            // below is level at both ends, so neither the middle nor the edge shows a line; a
            // quarter of the height away gives half the alpha.
            const float t = std::clamp(1 - std::fabs(py - y) / (height * 0.5f), 0.0f, 1.0f);
            return withAlpha(color, color.a * t * t * (3 - 2 * t));
        });
    };
}

Layer aurora(float y, Color color, std::uint32_t seed) {
    return [=](Canvas& c, const Fonts&) {
        Dice dice(seed);
        const float phase = dice.range(0, 6), phase2 = dice.range(0, 6);
        fillAll(c, [=](float x, float py) {
            const float foot = y + 28 * std::sin(x * 0.011f + phase) + 12 * std::sin(x * 0.029f + phase2);
            const float above = foot - py;
            // Bright at the foot and fading slowly upwards; folds of the curtain flicker along it.
            const float body = above < 0 ? std::exp(-above * above / 60) : std::exp(-above / 70);
            const float folds = 0.65f + 0.35f * std::sin(x * 0.09f + 2 * std::sin(x * 0.013f + phase));
            return withAlpha(color, color.a * body * folds);
        });
    };
}

Layer firework(Vec centre, float radius, Color color) {
    return [=](Canvas& c, const Fonts&) {
        constexpr int kSparks = 18;
        fillShape(
            c, around(centre, radius + 4),
            [&](Vec p) {
                float d = 1e9f;
                for (int i = 0; i < kSparks; ++i) {
                    const float degrees = 360.0f * i / kSparks;
                    const Vec from = onCircle(centre, radius * 0.35f, degrees),
                              to = onCircle(centre, radius * 0.85f, degrees);
                    // The sparks stand 20 degrees apart. Taking 1.6 off the distance to a bare
                    // line gives it that much thickness on each side, with round ends.
                    d = unionOf(d, sdSegment(p, from, to) - 1.6f);
                    d = unionOf(d, sdCircle(p, onCircle(centre, radius, degrees), 2.6f));
                }
                return d;
            },
            [=](float x, float y) {
                const float t = std::hypot(x - centre.x, y - centre.y) / radius;
                return mix(shade(color, 0.6f), color, std::clamp(t, 0.0f, 1.0f));
            });
        // Drawn last, so it also tints the sparks. The alpha is set to 0.25 whatever the colour's
        // own alpha is.
        drawGlowAt(c, centre, radius * 1.3f, withAlpha(color, 0.25f));
    };
}

Layer rain(int count, Color color, std::uint32_t seed) {
    return [=](Canvas& c, const Fonts&) {
        Dice dice(seed);
        for (int i = 0; i < count; ++i) {
            // Drops may start up to 10 above the picture, so that some are already falling in at
            // the top edge.
            const Vec a{dice.range(0, static_cast<float>(c.w)), dice.range(-10, static_cast<float>(c.h))};
            const float length = dice.range(10, 22);
            // Every drop leans to the left by the same share of its length, so the rain falls in
            // one direction: a drop 20 long moves 6 across. That is why the box below starts at
            // b.x.
            const Vec b{a.x - length * 0.3f, a.y + length};
            fillShape(
                c, {b.x - 3, a.y - 3, a.x - b.x + 6, length + 6},
                [&](Vec p) { return sdSegment(p, a, b) - 0.7f; },
                withAlpha(color, color.a * dice.range(0.5f, 1)));
        }
    };
}

Layer vignette(float strength) {
    return [=](Canvas& c, const Fonts&) {
        const Vec centre{c.w * 0.5f, c.h * 0.5f};
        // Measured to the corners, so the strength is reached exactly there. The inner 55% of that
        // distance stays clear.
        fillAll(c, radialGradient(centre, std::hypot(centre.x, centre.y),
                                  {{0.55f, rgb(0x000000, 0)}, {1, rgb(0x000000, strength)}}));
    };
}

// --- Ground and water -------------------------------------------------------------------------------

Layer ridge(Ridge r) {
    return [=](Canvas& c, const Fonts&) {
        const Horizon line(c.w, r.baseY, r.amplitude, Profile(r.wavelength, r.jagged, r.seed));
        const Mask land = shapeMask(c.w, c.h, [&](Vec p) { return line.below(p); });
        // The highest the line can reach, since a profile stays within 1.35: baseY 300 and
        // amplitude 40 give 246. Starting the gradient here keeps the top colour for the peaks.
        const float peak = r.baseY - r.amplitude * 1.35f;
        // Slopes facing right lie in shade near the top, as if lit from the upper left.
        fill(c, land, [&](float x, float y) {
            const Color base = mix(r.top, r.bottom, std::clamp((y - peak) / (c.h - peak), 0.0f, 1.0f));
            if (!r.jagged) return base;
            // 1 at the line and 0 at one and a half amplitudes below it, so the light and dark
            // sides merge into plain ground further down.
            const float depth = std::clamp(1 - (y - line.top(x)) / (r.amplitude * 1.5f), 0.0f, 1.0f);
            return line.slope(x) > 0 ? shade(base, -0.22f * depth) : shade(base, 0.06f * depth);
        });
        // A negative snow line means no snow at all.
        if (r.snowLine < 0) return;
        const Mask snow = shapeMask(c.w, c.h, [&](Vec p) {
            // Two waves of different length move the edge by up to 11 pixels, so the snow does not
            // end in a ruled line. Only land that rises above this edge gets any.
            const float edge = r.snowLine + 7 * std::sin(p.x * 0.13f) + 4 * std::sin(p.x * 0.31f + 1);
            return std::max(line.below(p), p.y - edge);
        });
        fill(c, snow, [&](float x, float) { return line.slope(x) > 0 ? rgb(0xD5E2F2) : rgb(0xFAFCFF); });
    };
}

Layer water(float y, Color top, Color bottom, Color wave, std::uint32_t seed) {
    return [=](Canvas& c, const Fonts&) {
        fill(c, shapeMask(c.w, c.h, [&](Vec p) { return y - p.y; }),
             verticalGradient(y, static_cast<float>(c.h), top, bottom));
        fillShape(
            c, {0, y - 2, static_cast<float>(c.w), 5},
            [&](Vec p) { return std::fabs(p.y - y - 0.5f) - 0.8f; }, withAlpha(wave, wave.a * 0.8f));
        Dice dice(seed);
        const float depth = c.h - y;
        for (int row = 0; row < 14; ++row) {
            // Squaring t crowds the rows towards the horizon. With 196 pixels of water the first
            // rows lie 1, 4 and 9 below the surface and the last at the bottom edge; the dashes
            // grow longer, thicker and stronger by the same t, as nearer waves would.
            const float t = (row + 1) / 14.0f;
            const float wy = y + depth * t * t;
            const int dashes = 3 + dice.below(3);
            for (int k = 0; k < dashes; ++k) {
                const float length = (12 + 60 * t) * dice.range(0.6f, 1.3f);
                const float x = dice.range(0, static_cast<float>(c.w));
                const float thick = 0.8f + 1.6f * t;
                const Vec a{x - length * 0.5f, wy}, b{x + length * 0.5f, wy};
                fillShape(
                    c, {a.x - 4, wy - 4, length + 8, 8}, [&](Vec p) { return sdSegment(p, a, b) - thick; },
                    withAlpha(wave, wave.a * (0.5f + 0.5f * t)));
            }
        }
    };
}

Layer dune(float baseY, float amplitude, Color lit, Color shaded, std::uint32_t seed) {
    return [=](Canvas& c, const Fonts&) {
        const Horizon line(c.w, baseY, amplitude, Profile(260, false, seed));
        fill(c, shapeMask(c.w, c.h, [&](Vec p) { return line.below(p); }), [&](float x, float y) {
            // Level sand gets an even mix. A slope that drops to the right moves towards the
            // shaded colour and one that rises towards the lit one: 0.2 gives 0.74. From 120
            // pixels below the crest all of it settles at one mix.
            const float side = std::clamp(0.5f + line.slope(x) * 1.2f, 0.0f, 1.0f);
            const float depth = std::clamp((y - line.top(x)) / 120, 0.0f, 1.0f);
            return mix(mix(lit, shaded, side), mix(lit, shaded, 0.45f), depth);
        });
    };
}

Layer path(Vec vanish, float footWidth, Color near, Color far) {
    return [=](Canvas& c, const Fonts&) {
        // The foot lies 2 below the picture so its edge is out of sight, and it moves away from
        // the vanishing point's side. In a picture 1000 wide with the vanishing point at 400, the
        // foot is centred on 530, which sets the path at a slant.
        const float foot = c.h + 2.0f, footX = c.w * 0.5f + (c.w * 0.5f - vanish.x) * 0.3f;
        const std::vector<Vec> corners = {{vanish.x - 2, vanish.y},
                                          {vanish.x + 2, vanish.y},
                                          {footX + footWidth * 0.5f, foot},
                                          {footX - footWidth * 0.5f, foot}};
        fill(c, shapeMask(c.w, c.h, [&](Vec p) { return sdPolygon(p, corners); }),
             verticalGradient(vanish.y, foot, far, near));
    };
}

// --- Built things -----------------------------------------------------------------------------------

Layer skyline(float baseY, float minH, float maxH, Color body, Color window, float litShare,
              std::uint32_t seed) {
    return [=](Canvas& c, const Fonts&) {
        Dice dice(seed);
        // The first building starts at or left of the edge, so the row does not open with a gap.
        // The loop goes on until a building would start past the right edge.
        for (float x = dice.range(-30, 0); x < c.w;) {
            const float w = dice.range(38, 86), h = dice.range(minH, maxH);
            // One pixel taller than drawn, so the base goes slightly under baseY and no seam shows
            // against the ground there.
            const Rect r{x, baseY - h, w, h + 1};
            const Color tone = shade(body, dice.range(-0.12f, 0.1f));
            const bool spire = dice.unit() < 0.25f;
            fillShape(
                c, {r.x - 3, r.y - 22, r.w + 6, r.h + 25},
                [&](Vec p) {
                    float d = sdRoundRect(p, r, 1);
                    if (spire)
                        d = unionOf(d,
                                    sdSegment(p, {r.x + w * 0.5f, r.y}, {r.x + w * 0.5f, r.y - 18}) - 1.2f);
                    return d;
                },
                tone);
            // Windows in a grid, a share of them lit.
            const float ww = 6, wh = 8, gapX = 13, gapY = 15;
            // As many columns as fit with some wall left over. A building 62 wide gets 4, and the
            // line below centres them with 8.5 on both sides.
            const int cols = static_cast<int>((w - 10) / gapX);
            const float left = x + (w - (cols - 1) * gapX - ww) * 0.5f;
            for (float wy = r.y + 10; wy + wh < baseY - 6; wy += gapY) {
                for (int col = 0; col < cols; ++col) {
                    // One draw for every window, lit or not, so changing litShare leaves the
                    // buildings where they are. Changing the window spacing or building heights
                    // changes the number of draws, and with it all the buildings that follow.
                    const bool lit = dice.unit() < litShare;
                    const Rect pane{left + col * gapX, wy, ww, wh};
                    fillShape(
                        c, pane.inset(-1), [&](Vec p) { return sdRoundRect(p, pane, 1); },
                        lit ? window : shade(tone, -0.18f));
                }
            }
            x += w + dice.range(0, 6);
        }
    };
}

Layer wall(WallPattern pattern, float floorY, Color base, Color accent) {
    return [=](Canvas& c, const Fonts&) {
        const Mask room = shapeMask(c.w, c.h, [&](Vec p) { return p.y - floorY; });
        fill(c, room, verticalGradient(0, floorY, shade(base, 0.08f), shade(base, -0.08f)));
        // Negative where the accent colour goes. Stripes and dots are the motif itself, while for
        // tiles, bricks and planks the accent is the thin joint between them: tile joints are 3
        // wide in every 44 pixels.
        const auto sdf = [&](Vec p) -> float {
            switch (pattern) {
                case WallPattern::Stripes:
                    return std::fabs(std::fmod(p.x, 72.0f) - 36) - 14;
                case WallPattern::Tiles: {
                    const float gx = std::fabs(std::fmod(p.x, 44.0f) - 22),
                                gy = std::fabs(std::fmod(p.y, 44.0f) - 22);
                    return 20.5f - std::max(gx, gy);
                }
                case WallPattern::Dots: {
                    const int row = static_cast<int>(p.y / 40);
                    const float shift = (row & 1) ? 24.0f : 0.0f;
                    // Finds the centre of the 48 wide cell that holds the point. Odd rows shift by
                    // half a cell: in row 1, x = 10 gives centre 0 and x = 30 gives 48, midway
                    // between the dots at 24 and 72 in the even rows.
                    const Vec centre{std::floor((p.x + shift) / 48) * 48 + 24 - shift, row * 40 + 20.0f};
                    return sdCircle(p, centre, 5);
                }
                case WallPattern::Bricks: {
                    const int row = static_cast<int>(p.y / 26);
                    const float shift = (row & 1) ? 30.0f : 0.0f;
                    const float bx = std::fabs(std::fmod(p.x + shift, 60.0f) - 30),
                                by = std::fabs(std::fmod(p.y, 26.0f) - 13);
                    // The smaller value wins, so a point is mortar if it is near either an upright
                    // or a level joint. Shifting odd rows by 30, half a brick, staggers the
                    // upright ones.
                    return std::min(29 - bx, 12 - by);
                }
                case WallPattern::Planks:
                    return 25.5f - std::fabs(std::fmod(p.x, 54.0f) - 27);
            }
            return 1;
        };
        // Limiting the pattern to the room keeps it off the floor, since the patterns themselves
        // run over the whole picture.
        fill(c, intersect(shapeMask(c.w, c.h, sdf), room), accent);
        // The corner's shadow where the wall meets the floor.
        fill(c, room, [=](float, float y) {
            const float t = std::clamp(1 - (floorY - y) / 40, 0.0f, 1.0f);
            return rgb(0x000000, 0.25f * t * t);
        });
    };
}

Layer floorBoards(float y, Color light, Color dark) {
    return [=](Canvas& c, const Fonts&) {
        // Well above the floor's edge, so the division below stays far from zero wherever there is
        // floor.
        const Vec vanish{c.w * 0.5f, y - 420};
        fill(c, shapeMask(c.w, c.h, [&](Vec p) { return y - p.y; }), [=](float x, float py) {
            // Lines of equal u all run to the vanishing point, which makes the boards widen
            // towards the viewer: about 47 pixels at the wall and 93 at 420 below it.
            const float u = (x - vanish.x) / (py - vanish.y) * 9;
            const float board = u - std::floor(u);
            // The lowest bit alternates for negative board numbers too, so the pattern carries on
            // across the middle of the picture.
            const bool odd = static_cast<int>(std::floor(u)) & 1;
            const float seam = std::min(board, 1 - board) < 0.05f ? 0.35f : 0.0f;
            const Color tone = mix(odd ? light : mix(light, dark, 0.3f), dark, seam);
            return shade(tone, -0.25f * std::clamp(1 - (py - y) / 60, 0.0f, 1.0f));
        });
    };
}

Layer floorTiles(float y, Color light, Color dark) {
    return [=](Canvas& c, const Fonts&) {
        const Vec vanish{c.w * 0.5f, y - 420};
        fill(c, shapeMask(c.w, c.h, [&](Vec p) { return y - p.y; }), [=](float x, float py) {
            const float col = std::floor((x - vanish.x) / (py - vanish.y) * 7);
            // Dividing by the distance makes the rows taller towards the viewer. Right at the wall
            // the value is 19, and 420 below it 9; row 18 is about 23 pixels high and row 10 about
            // 73.
            const float row = std::floor(8000 / (py - vanish.y));
            const bool odd = static_cast<int>(col + row) & 1;
            return shade(odd ? dark : light, -0.2f * std::clamp(1 - (py - y) / 60, 0.0f, 1.0f));
        });
    };
}

Layer window(Rect r, std::vector<Stop> view, Color frame) {
    return [=](Canvas& c, const Fonts&) {
        const Mask outer = roundRectMask(c.w, c.h, r, 6);
        dropShadow(c, outer, rgb(0x000000, 0.25f), 6, 3, 5);
        fill(c, outer, frame);
        // The frame shows 10 wide on every side, so the window must be larger than 20 both ways to
        // have any glass.
        const Rect glass = r.inset(10);
        fill(c, roundRectMask(c.w, c.h, glass, 3), verticalGradient(glass.y, glass.y + glass.h, view));
        const Vec mid{glass.x + glass.w * 0.5f, glass.y + glass.h * 0.5f};
        fill(c,
             shapeMask(c.w, c.h,
                       [&](Vec p) {
                           // The smaller of the two joins an upright and a level bar, each 6 wide
                           // and ending at the glass, into the cross between the panes.
                           return std::min(
                               std::max(std::fabs(p.x - mid.x) - 3, std::fabs(p.y - mid.y) - glass.h * 0.5f),
                               std::max(std::fabs(p.y - mid.y) - 3, std::fabs(p.x - mid.x) - glass.w * 0.5f));
                       }),
             frame);
        // A pale streak of reflection across the upper panes.
        fill(c,
             intersect(roundRectMask(c.w, c.h, glass, 3),
                       shapeMask(c.w, c.h,
                                 [&](Vec p) {
                                     // The sum is constant along lines that rise to the right, so
                                     // this gives a slanted band. It is painted after the bars and
                                     // so lies over them as well.
                                     return std::fabs((p.x - glass.x) + (p.y - glass.y) - glass.w * 0.35f) -
                                            7;
                                 })),
             rgb(0xFFFFFF, 0.18f));
    };
}

Layer block(Rect r, Color color, float radius) {
    return [=](Canvas& c, const Fonts&) {
        const Mask shape = roundRectMask(c.w, c.h, r, radius);
        // The shadow has to come before the fill, which covers the part of it under the block. The
        // highlight comes last, on top of the gradient.
        dropShadow(c, shape, rgb(0x000000, 0.28f), 8, 0, 6);
        fill(c, shape, verticalGradient(r.y, r.y + r.h, shade(color, 0.08f), shade(color, -0.1f)));
        innerHighlight(c, shape, withAlpha(shade(color, 0.45f), 0.8f), 4);
    };
}

Layer polygon(std::vector<Vec> corners, Color top, Color bottom) {
    return [corners = std::move(corners), top, bottom](Canvas& c, const Fonts&) {
        // Start the wrong way round so that the first corner sets both. The gradient then runs
        // exactly from the highest corner to the lowest.
        float y0 = 1e9f, y1 = -1e9f;
        for (const Vec& v : corners) {
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
        fill(c, shapeMask(c.w, c.h, [&](Vec p) { return sdPolygon(p, corners); }),
             verticalGradient(y0, y1, top, bottom));
    };
}

Layer bunting(Vec from, Vec to, float sag, const std::vector<Color>& flags) {
    // Capturing a reference parameter by value copies what it refers to, so the layer keeps its
    // own flags and the caller's list may go away. It must hold at least one colour when the
    // string is long enough for a flag.
    return [=](Canvas& c, const Fonts&) {
        const auto along = [&](float t) {
            // The last term is 0 at both ends and exactly the sag in the middle, so the string
            // stays fixed to its two points.
            return Vec{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t + sag * 4 * t * (1 - t)};
        };
        std::vector<Vec> string;
        for (int i = 0; i <= 64; ++i)
            string.push_back(along(i / 64.0f));
        fill(c, polylineMask(c.w, c.h, string, 2), rgb(0x3A2E2A, 0.8f));
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        // One flag for every full 36 pixels of the straight distance, so 400 pixels get 11 and
        // anything shorter than 36 gets only the string. Each flag fills the middle 70% of its
        // share, which leaves gaps.
        const int count = static_cast<int>(length / 36);
        for (int i = 0; i < count; ++i) {
            const Vec a = along((i + 0.15f) / count), b = along((i + 0.85f) / count);
            const Vec tip{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f + 26};
            const std::vector<Vec> flag = {a, b, tip};
            const Color color = flags[i % flags.size()];
            fillShape(
                c, {std::min(a.x, b.x) - 2, std::min(a.y, b.y) - 2, std::fabs(b.x - a.x) + 4, 34},
                [&](Vec p) { return sdPolygon(p, flag); },
                verticalGradient(a.y, tip.y, color, shade(color, -0.18f)));
        }
    };
}

// --- Scattered things -------------------------------------------------------------------------------

Layer bubbles(int count, Rect area, Color color, std::uint32_t seed) {
    return [=](Canvas& c, const Fonts&) {
        Dice dice(seed);
        for (int i = 0; i < count; ++i) {
            const Vec at{dice.range(area.x, area.x + area.w), dice.range(area.y, area.y + area.h)};
            const float r = dice.range(3, 11);
            // The absolute distance turns the disc into an outline 1.8 wide, so the scene behind
            // shows through the bubble.
            fillShape(
                c, around(at, r + 2), [&](Vec p) { return std::fabs(sdCircle(p, at, r)) - 0.9f; }, color);
            const Vec glint{at.x - r * 0.4f, at.y - r * 0.4f};
            fillShape(
                c, around(glint, r * 0.3f + 2), [&](Vec p) { return sdCircle(p, glint, r * 0.22f); }, color);
        }
    };
}

Layer flakes(int count, float minRadius, float maxRadius, Color color, std::uint32_t seed) {
    return [=](Canvas& c, const Fonts&) {
        Dice dice(seed);
        for (int i = 0; i < count; ++i) {
            const Vec at{dice.range(0, static_cast<float>(c.w)), dice.range(0, static_cast<float>(c.h))};
            const float r = dice.range(minRadius, maxRadius);
            const Color dot = withAlpha(color, color.a * dice.range(0.5f, 1));
            // Soft-edged: the rim fades over half the radius.
            fillShape(
                c, around(at, r + 2), [&](Vec p) { return sdCircle(p, at, r * 0.6f) * 2.5f / r; }, dot);
        }
    };
}

// --- Emoji ------------------------------------------------------------------------------------------

Layer emoji(std::vector<EmojiSpot> spots, float shade) {
    // The float parameter hides the shade function used elsewhere here. The spots are drawn in the
    // order given, so a later one covers an earlier one where they touch.
    return [spots = std::move(spots), shade](Canvas& c, const Fonts& fonts) {
        for (const EmojiSpot& spot : spots)
            drawEmoji(c, fonts, spot, shade);
    };
}

Layer scatter(std::vector<std::string> choices, int count, Rect area, float minSize, float maxSize,
              std::uint32_t seed, float shade) {
    return [=](Canvas& c, const Fonts& fonts) {
        Dice dice(seed);
        std::vector<EmojiSpot> spots;
        // The limit on tries ends the search when the area is too full, in which case fewer than
        // count emoji are drawn. A rejected place uses two draws and an accepted one four.
        for (int tries = 0; static_cast<int>(spots.size()) < count && tries < count * 60; ++tries) {
            const float depth = dice.unit();
            // The same draw sets both size and height in the area, so emoji lower down are larger
            // and look nearer.
            const float size = minSize + (maxSize - minSize) * depth;
            // Half the size is kept free at the sides but not above and below, where only the
            // centre stays in the area. The area needs room of its own there, since drawEmoji
            // throws if one crosses the picture's edge.
            const Vec at{dice.range(area.x + size * 0.5f, area.x + area.w - size * 0.5f),
                         area.y + area.h * depth};
            const bool crowded = std::any_of(spots.begin(), spots.end(), [&](const EmojiSpot& s) {
                // Slightly less than the sum of both half sizes, so neighbours may overlap a
                // little: sizes 40 and 60 must be at least 42 apart.
                return std::hypot(s.centre.x - at.x, s.centre.y - at.y) < (s.size + size) * 0.42f;
            });
            if (crowded) continue;
            spots.push_back(
                {choices[dice.below(static_cast<int>(choices.size()))], at, size, dice.range(-8, 8)});
        }
        // From the top down, so that nearer emoji are painted over the ones behind them.
        std::sort(spots.begin(), spots.end(),
                  [](const EmojiSpot& a, const EmojiSpot& b) { return a.centre.y < b.centre.y; });
        for (const EmojiSpot& spot : spots)
            drawEmoji(c, fonts, spot, shade);
    };
}

}  // namespace artgen
