// The art generator runs as part of the build; these checks catch a picture that went missing,
// changed size (scene layouts and nine-slice borders depend on it) or came out blank.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/sheet_grid.h"

namespace {

struct PictureCase {
    const char* name;
    int w, h;
    bool opaque;  // backgrounds and the plain white must cover every pixel
};

const PictureCase kPictures[] = {
    {"splash_logo", 640, 360, false},
    {"splash_background", 720, 1280, true},
    {"title_background", 720, 1280, true},
    {"panel", 96, 96, false},
    {"button", 96, 96, false},
    {"bar_frame", 64, 32, false},
    {"bar_fill", 64, 24, false},
    {"tick_box", 64, 64, false},
    {"tick_mark", 64, 64, false},
    {"white", 8, 8, true},
    {"tile_sheet_0", 456, 582, false},
    {"tile_sheet_4", 456, 582, false},
    {"queue_bar", 96, 120, false},
    {"queue_warn", 140, 140, false},
    {"board_background", 720, 1280, true},
    {"item_1", 128, 128, false},
    {"item_4", 128, 128, false},
    {"item_button", 140, 140, false},
    {"count_badge", 56, 56, false},
    {"star", 128, 128, false},
    {"gauge_frame", 400, 40, false},
    {"gauge_fill", 400, 32, false},
    {"icon_option", 96, 96, false},
    {"icon_close", 64, 64, false},
    {"icon_leaderboard", 96, 96, false},
    {"icon_achievement", 96, 96, false},
    {"icon_gift", 128, 128, false},
    {"popup_ribbon", 480, 110, false},
    {"chapter_card", 500, 190, false},
    {"chapter_cover", 500, 190, false},
    {"dim", 8, 8, true},
    {"daily_card", 128, 128, false},
    {"daily_card_prize", 128, 128, false},
    {"daily_cover", 128, 128, false},
    {"daily_claimed", 128, 128, false},
    {"daily_highlight", 112, 112, false},
    {"icon_daily", 96, 96, false},
    {"wall_0", 450, 600, true},
    {"wall_24", 450, 600, true},
    {"wall_thumb_24", 150, 200, true},
    {"skin_preview_0", 370, 460, false},
    {"skin_preview_4", 370, 460, false},
    {"pattern_0", 160, 160, false},
    {"pattern_9", 160, 160, false},
    {"icon_theme", 96, 96, false},
};

constexpr int kSkins = 5, kTileTypes = 34;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

std::string picturePath(const std::string& name) {
    return std::string(QUORVEL_ASSET_DIR) + "/images/" + name + ".png";
}

SurfacePtr loadRgba(const std::string& path) {
    SurfacePtr raw(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!raw) return SurfacePtr(nullptr, SDL_FreeSurface);
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

TEST(ArtgenPictures, ExistWithTheirSizeAndVisiblePixels) {
    for (const PictureCase& pic : kPictures) {
        SCOPED_TRACE(pic.name);
        const std::string path = picturePath(pic.name);
        const SurfacePtr s = loadRgba(path);
        ASSERT_NE(s, nullptr) << path << ": " << IMG_GetError();
        EXPECT_EQ(s->w, pic.w);
        EXPECT_EQ(s->h, pic.h);

        int visible = 0, transparent = 0;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                const Uint8 alpha = row[x * 4 + 3];
                visible += alpha > 0;
                transparent += alpha < 255;
            }
        }
        EXPECT_GT(visible, s->w * s->h / 20) << "hardly anything drawn";
        if (pic.opaque) {
            EXPECT_EQ(transparent, 0);
        }
    }
}

const Uint8* pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
}

// Alike as far as they show: the colour of a wholly transparent pixel is only the edge bled into it.
bool SameSeen(const Uint8* a, const Uint8* b) {
    return a[3] == b[3] && (a[3] == 0 || std::memcmp(a, b, 3) == 0);
}

// Whether the picture at `c` in `sheet` is ringed by copies of its own edge pixels, so it filters at its edge
// as a picture of its own would.
bool RingedByItsEdge(const SDL_Surface* sheet, const qv::SheetGrid::Cell& c) {
    constexpr int pad = qv::SheetGrid::kPadding;
    for (int y = -pad; y < c.h + pad; ++y)
        for (int x = -pad; x < c.w + pad; ++x) {
            const int ex = std::clamp(x, 0, c.w - 1), ey = std::clamp(y, 0, c.h - 1);
            if (!SameSeen(pixel(sheet, c.x + x, c.y + y), pixel(sheet, c.x + ex, c.y + ey))) return false;
        }
    return true;
}

// Each skin's sheet holds its faces, the cover and the shadow. The cover is tinted and faded over a tile at
// run time, so it must be white and darken the tile's pixels and nothing around them: every face has its
// silhouette. The shadow shows, faintly.
TEST(ArtgenPictures, EverySkinSheetHoldsFacesWithTheCoversSilhouetteAndAShadow) {
    constexpr qv::SkinSheet layout = qv::SkinSheet::Of(kTileTypes, 72, 78);
    for (int skin = 0; skin < kSkins; ++skin) {
        const std::string name = "tile_sheet_" + std::to_string(skin);
        SCOPED_TRACE(name);
        const SurfacePtr sheet = loadRgba(picturePath(name));
        ASSERT_NE(sheet, nullptr) << IMG_GetError();
        ASSERT_EQ(sheet->w, layout.width());
        ASSERT_EQ(sheet->h, layout.height());

        const qv::SheetGrid::Cell cover = layout.cover();
        int covered = 0;
        for (int y = 0; y < cover.h; ++y)
            for (int x = 0; x < cover.w; ++x) {
                const Uint8* p = pixel(sheet.get(), cover.x + x, cover.y + y);
                covered += p[3] > 0;
                if (p[3] > 0) {
                    ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255)
                        << "the cover is not white at " << x << "," << y;
                }
            }
        EXPECT_GT(covered, cover.w * cover.h / 2);
        EXPECT_TRUE(RingedByItsEdge(sheet.get(), cover)) << "the cover";

        for (int type = 0; type < kTileTypes; ++type) {
            SCOPED_TRACE("face " + std::to_string(type));
            const qv::SheetGrid::Cell c = layout.face(type);
            int differing = 0;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    differing += pixel(sheet.get(), c.x + x, c.y + y)[3] !=
                                 pixel(sheet.get(), cover.x + x, cover.y + y)[3];
            EXPECT_EQ(differing, 0) << "pixels whose coverage differs from the cover's";
            EXPECT_TRUE(RingedByItsEdge(sheet.get(), c));
        }

        const qv::SheetGrid::Cell shadow = layout.shadow();
        int shaded = 0, solid = 0;
        for (int y = 0; y < shadow.h; ++y)
            for (int x = 0; x < shadow.w; ++x) {
                const Uint8 alpha = pixel(sheet.get(), shadow.x + x, shadow.y + y)[3];
                shaded += alpha > 0;
                solid += alpha == 255;
            }
        EXPECT_GT(shaded, shadow.w * shadow.h / 2);
        EXPECT_EQ(solid, 0) << "a shadow is see-through";
        EXPECT_TRUE(RingedByItsEdge(sheet.get(), shadow)) << "the shadow";
    }
}

// The chapters' pictures: one for each chapter, all of one size and covering every pixel, since the
// chapter pages and the clear popup lay them out by that size.
constexpr int kChapters = 76, kChapterW = 720, kChapterH = 360;

std::string ChapterPicture(int index) {
    return picturePath((index < 10 ? "chapter_0" : "chapter_") + std::to_string(index));
}

TEST(ArtgenChapters, EveryChapterHasAnOpaquePictureOfOneSize) {
    for (int i = 0; i < kChapters; ++i) {
        SCOPED_TRACE(i);
        const SurfacePtr s = loadRgba(ChapterPicture(i));
        ASSERT_NE(s, nullptr) << IMG_GetError();
        EXPECT_EQ(s->w, kChapterW);
        EXPECT_EQ(s->h, kChapterH);
        int transparent = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                transparent += pixel(s.get(), x, y)[3] < 255;
        EXPECT_EQ(transparent, 0);
    }
    EXPECT_EQ(loadRgba(ChapterPicture(kChapters)), nullptr) << "a picture for a chapter that does not exist";
}

// A picture shrunk by averaging to a few cells: what is left is where its light, dark and colours lie.
constexpr int kThumbW = 24, kThumbH = 12;
using Thumb = std::vector<float>;  // red, green, blue per cell, 0..255

Thumb Thumbnail(const SDL_Surface* s) {
    Thumb t(kThumbW * kThumbH * 3, 0.0f);
    const int cw = s->w / kThumbW, ch = s->h / kThumbH;
    for (int y = 0; y < kThumbH * ch; ++y)
        for (int x = 0; x < kThumbW * cw; ++x)
            for (int k = 0; k < 3; ++k)
                t[((y / ch) * kThumbW + x / cw) * 3 + k] += pixel(s, x, y)[k];
    for (float& v : t)
        v /= static_cast<float>(cw * ch);
    return t;
}

// How far apart two pictures look: the mean difference of their cells' colours.
float Difference(const Thumb& a, const Thumb& b) {
    float sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::fabs(a[i] - b[i]);
    return sum / a.size();
}

// How alike two layouts are whatever their colours: the correlation of the cells' brightness, 1 for the same
// picture painted in other colours.
float LayoutLikeness(const Thumb& a, const Thumb& b) {
    const auto brightness = [](const Thumb& t) {
        std::vector<float> v;
        for (size_t i = 0; i < t.size(); i += 3)
            v.push_back(0.3f * t[i] + 0.59f * t[i + 1] + 0.11f * t[i + 2]);
        float mean = 0;
        for (float x : v)
            mean += x;
        mean /= v.size();
        float norm = 0;
        for (float& x : v) {
            x -= mean;
            norm += x * x;
        }
        for (float& x : v)
            x /= std::sqrt(norm);
        return v;
    };
    const std::vector<float> va = brightness(a), vb = brightness(b);
    float dot = 0;
    for (size_t i = 0; i < va.size(); ++i)
        dot += va[i] * vb[i];
    return dot;
}

TEST(ArtgenChapters, NoTwoChapterPicturesLookAlike) {
    std::vector<Thumb> thumbs;
    for (int i = 0; i < kChapters; ++i) {
        const SurfacePtr s = loadRgba(ChapterPicture(i));
        ASSERT_NE(s, nullptr) << IMG_GetError();
        thumbs.push_back(Thumbnail(s.get()));
    }
    // Different places differ by at least 20 in their cells' colours, and sky above ground makes their
    // layouts alike by up to 0.92; a copy of one with two emoji swapped measures 1.5 and 0.97.
    constexpr float kLeastDifference = 10, kMostLikeness = 0.95f;
    for (int i = 0; i < kChapters; ++i)
        for (int j = i + 1; j < kChapters; ++j) {
            SCOPED_TRACE("chapters " + std::to_string(i + 1) + " and " + std::to_string(j + 1));
            EXPECT_GT(Difference(thumbs[i], thumbs[j]), kLeastDifference);
            EXPECT_LT(LayoutLikeness(thumbs[i], thumbs[j]), kMostLikeness);
        }
}

}  // namespace
