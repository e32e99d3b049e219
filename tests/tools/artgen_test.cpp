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
};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr loadRgba(const std::string& path) {
    SurfacePtr raw(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!raw) return SurfacePtr(nullptr, SDL_FreeSurface);
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

TEST(ArtgenPictures, ExistWithTheirSizeAndVisiblePixels) {
    for (const PictureCase& pic : kPictures) {
        SCOPED_TRACE(pic.name);
        const std::string path = std::string(QUORVEL_ASSET_DIR) + "/images/" + pic.name + ".png";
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

}  // namespace
