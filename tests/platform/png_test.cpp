#include "platform/sdl/png.h"

#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include "support/headless_game.h"

namespace qv {
namespace {

constexpr int kW = 3, kH = 2;
// Red, green and blue at full alpha over see-through grey, white, and black at half alpha: every channel
// differs from every other somewhere, so a swapped byte order shows.
constexpr Uint8 kRgba[kW * kH * 4] = {255, 0,   0,   255, 0,   255, 0,   255, 0, 0, 255, 255,
                                      128, 128, 128, 0,   255, 255, 255, 200, 0, 0, 0,   128};

// The picture written by libpng in one of its formats from the RGBA pixels above.
void WriteAs(png_uint_32 format, const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kW;
    image.height = kH;
    image.format = PNG_FORMAT_RGBA;
    // libpng writes a file in the format its pixels come in: they are made RGBA, then read back in `format`.
    std::vector<png_byte> file;
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, kRgba, 0, nullptr));
    file.resize(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, kRgba, 0, nullptr));
    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&read, file.data(), size));
    read.format = format;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(read));
    ASSERT_TRUE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr));
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = kW;
    out.height = kH;
    out.format = format;
    ASSERT_TRUE(png_image_write_to_file(&out, path.c_str(), 0, pixels.data(), 0, nullptr)) << out.message;
}

// What SDL_image reads from the file, as ARGB8888: a reader other than the one under test.
std::vector<Uint32> ReadBySdlImage(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    std::vector<Uint32> pixels;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            pixels.push_back(static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x]);
    SDL_FreeSurface(argb);
    return pixels;
}

TEST(PngTest, ReadsEveryColourTypeAsArgbAsSdlImageDoes) {
    const struct {
        const char* name;
        png_uint_32 format;
    } cases[] = {
        {"rgba", PNG_FORMAT_RGBA},
        {"rgb", PNG_FORMAT_RGB},
        {"grey", PNG_FORMAT_GRAY},
        {"grey and alpha", PNG_FORMAT_GA},
        {"palette with alpha", PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.path() / (std::string(c.name) + ".png")).string();
        if (c.format & PNG_FORMAT_FLAG_COLORMAP) {
            // A palette file: libpng writes one from a colour-map, here one entry a pixel.
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            image.width = kW;
            image.height = kH;
            image.format = c.format;
            image.colormap_entries = kW * kH;
            const png_byte index[kW * kH] = {0, 1, 2, 3, 4, 5};
            ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, index, 0, kRgba)) << image.message;
        } else {
            WriteAs(c.format, path);
        }
        const std::vector<Uint32> expected = ReadBySdlImage(path);
        ASSERT_EQ(expected.size(), size_t{kW * kH});

        std::string error;
        SDL_Surface* read = sdl::ReadArgbPng(path, error);
        ASSERT_NE(read, nullptr) << error;
        EXPECT_EQ(read->format->format, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(read->w, kW);
        ASSERT_EQ(read->h, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                EXPECT_EQ(static_cast<const Uint32*>(read->pixels)[y * read->pitch / 4 + x],
                          expected[y * kW + x])
                    << x << ", " << y;
        SDL_FreeSurface(read);
    }
}

TEST(PngTest, AFileThatIsNoWholePngGivesNothingAndSaysWhy) {
    test::TempDir dir;
    const std::string good = (dir.path() / "good.png").string();
    WriteAs(PNG_FORMAT_RGBA, good);
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const struct {
        const char* name;
        std::string bytes;  // none: no file at all
    } cases[] = {
        {"missing", {}},
        {"empty", std::string()},
        {"text", "not a picture\n"},
        {"cut short", bytes.substr(0, bytes.size() - 30)},
        {"header only", bytes.substr(0, 33)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.path() / (std::string(c.name) + ".png")).string();
        if (std::string(c.name) != "missing") std::ofstream(path, std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_EQ(sdl::ReadArgbPng(path, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace qv
