// The art generator runs as part of the build; these checks catch a picture that went missing,
// changed size (scene layouts and nine-slice borders depend on it) or came out blank.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
    {"tile_0_00", 72, 78, false},
    {"tile_2_17", 72, 78, false},
    {"tile_4_33", 72, 78, false},
    {"tile_cover", 72, 78, false},
    {"tile_shadow", 80, 86, false},
    {"queue_bar", 640, 120, false},
    {"queue_warn", 660, 140, false},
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

// The cover is tinted and faded over a tile at run time, so it must darken the tile's pixels and
// nothing around them, in every skin.
TEST(ArtgenPictures, TileCoverIsTheWhiteSilhouetteOfEveryTileFace) {
    const SurfacePtr cover = loadRgba(picturePath("tile_cover"));
    ASSERT_NE(cover, nullptr) << IMG_GetError();
    for (int y = 0; y < cover->h; ++y) {
        for (int x = 0; x < cover->w; ++x) {
            const Uint8* p = pixel(cover.get(), x, y);
            if (p[3] > 0) {
                ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255)
                    << "the cover is not white at " << x << "," << y;
            }
        }
    }
    for (int skin = 0; skin < kSkins; ++skin) {
        for (int type = 0; type < kTileTypes; ++type) {
            const std::string name =
                "tile_" + std::to_string(skin) + "_" + (type < 10 ? "0" : "") + std::to_string(type);
            SCOPED_TRACE(name);
            const SurfacePtr tile = loadRgba(picturePath(name));
            ASSERT_NE(tile, nullptr) << IMG_GetError();
            ASSERT_EQ(tile->w, cover->w);
            ASSERT_EQ(tile->h, cover->h);
            int differing = 0;
            for (int y = 0; y < tile->h; ++y) {
                for (int x = 0; x < tile->w; ++x)
                    differing += pixel(tile.get(), x, y)[3] != pixel(cover.get(), x, y)[3];
            }
            EXPECT_EQ(differing, 0) << "pixels whose coverage differs from the cover's";
        }
    }
}

}  // namespace
