// The walls behind the menu, the round and the stage map: 25 calm backgrounds, each a soft vertical
// gradient with a glow, one faint repeating motif and a vignette. Tiles are cream with a dark lip, so every
// wall stays in the middle to dark range and its motif stays faint: the board must read on all of them.
// Each wall has a small copy for the theme popup's list, so the list never loads the full pictures.
#include <stdexcept>
#include <string>
#include <vector>

#include "draw.h"
#include "motif.h"
#include "picture.h"

namespace artgen {

namespace {

struct Wall {
    const char* mood;  // what the wall looks like, for whoever edits the list
    Color top, middle, bottom;
    Motif motif;
    float pitch;  // the motif's repeat in pixels
};

Color hex(std::uint32_t c) {
    return rgb(c);
}

// Wall 0 is the first a player sees; the list then walks round the colour wheel so neighbours differ.
const std::vector<Wall>& walls() {
    static const std::vector<Wall> list = {
        {"deep sea blue", hex(0x2C6A99), hex(0x3A86B3), hex(0x234F7E), Motif::Dots, 40},
        {"teal lagoon", hex(0x1F7A7A), hex(0x2D9A8F), hex(0x175C63), Motif::Waves, 56},
        {"evening violet", hex(0x4A3C8C), hex(0x6651A8), hex(0x33296B), Motif::Diamonds, 64},
        {"forest green", hex(0x2F6B45), hex(0x3F8A57), hex(0x224F33), Motif::Stripes, 36},
        {"terracotta", hex(0x9A4E3A), hex(0xB8664A), hex(0x73382A), Motif::Checks, 80},
        {"plum", hex(0x6B2F5E), hex(0x8A4279), hex(0x4E2145), Motif::Rings, 120},
        {"slate", hex(0x3E4A5C), hex(0x56657A), hex(0x2C3543), Motif::Grid, 48},
        {"night sky", hex(0x141C45), hex(0x23306B), hex(0x0E1433), Motif::Sparkles, 90},
        {"mossy olive", hex(0x5A6B2A), hex(0x74883A), hex(0x434F1F), Motif::Zigzag, 50},
        {"ocean bubbles", hex(0x1A5C8C), hex(0x2779AD), hex(0x134466), Motif::Bubbles, 110},
        {"rose dusk", hex(0x8C3A55), hex(0xA85470), hex(0x69283F), Motif::Dots, 48},
        {"cocoa", hex(0x5C3F2E), hex(0x77553F), hex(0x432C20), Motif::Stripes, 44},
        {"indigo", hex(0x2E3A8C), hex(0x4150AD), hex(0x202A69), Motif::Checks, 64},
        {"jade", hex(0x1E6B5A), hex(0x2B8A73), hex(0x154F42), Motif::Diamonds, 52},
        {"amber", hex(0x8C5A1E), hex(0xA8732E), hex(0x694214), Motif::Waves, 64},
        {"lavender", hex(0x5E4F8C), hex(0x7866A8), hex(0x44386B), Motif::Bubbles, 90},
        {"pine", hex(0x24523E), hex(0x336E54), hex(0x19392B), Motif::Grid, 60},
        {"cherry", hex(0x8C2A35), hex(0xA83E4A), hex(0x691C25), Motif::Sparkles, 100},
        {"steel blue", hex(0x35557A), hex(0x476F99), hex(0x263E5A), Motif::Zigzag, 40},
        {"aubergine", hex(0x4A2347), hex(0x633260), hex(0x341732), Motif::Dots, 32},
        {"sea glass", hex(0x2F7A6E), hex(0x40998A), hex(0x225A51), Motif::Rings, 150},
        {"rust", hex(0x8A4421), hex(0xA65A30), hex(0x663016), Motif::Grid, 40},
        {"midnight teal", hex(0x123F4A), hex(0x1D5866), hex(0x0C2C34), Motif::Stripes, 52},
        {"heather", hex(0x6B4A6E), hex(0x86608A), hex(0x4F3652), Motif::Checks, 50},
        {"storm grey", hex(0x3A3F4A), hex(0x505766), hex(0x292D35), Motif::Waves, 48},
    };
    return list;
}

Canvas drawWall(const Wall& wall) {
    Canvas c(kWallDesignWidth, kWallDesignHeight);
    const float w = kWallDesignWidth, h = kWallDesignHeight;
    fillAll(c, verticalGradient(0, h, {{0, wall.top}, {0.5f, wall.middle}, {1, wall.bottom}}));
    const Vec centre{w * 0.5f, h * 0.42f};
    fillAll(c, radialGradient(centre, h * 0.5f, {{0, rgb(0xFFFFFF, 0.12f)}, {1, rgb(0xFFFFFF, 0)}}));
    // Checks are a whole area each, the other motifs thin lines: the area gets a fainter tone.
    const float strength = wall.motif == Motif::Checks ? 0.035f : 0.07f;
    fill(c,
         shapeMask(kWallDesignWidth, kWallDesignHeight,
                   [&](Vec p) { return motifDistance(wall.motif, wall.pitch, p, centre); }),
         rgb(0xFFFFFF, strength));
    fillAll(c, radialGradient(centre, h * 0.7f, {{0.45f, rgb(0x0A0F24, 0)}, {1, rgb(0x0A0F24, 0.3f)}}));
    return c;
}

}  // namespace

Family wallArt() {
    if (walls().size() != kWallCount)
        throw std::runtime_error("the wall list must hold " + std::to_string(kWallCount));
    Family family;
    for (size_t i = 0; i < walls().size(); ++i) {
        const std::string n = std::to_string(i);
        family.push_back({"wall_" + n, [i](const Fonts&) {
                              return resized(drawWall(walls()[i]), kWallWidth, kWallHeight);
                          }});
        family.push_back({"wall_thumb_" + n, [i](const Fonts&) {
                              return resized(drawWall(walls()[i]), kWallThumbWidth, kWallThumbHeight);
                          }});
    }
    return family;
}

}  // namespace artgen
