// Smoke test of the web build's libraries, built with em++ against the prefix and run under node: one line
// of text shaped by SDL_ttf with HarfBuzz, drawn through SDL's renderer, written as PNG to the in-memory
// file system and read back, and a round trip through an in-memory SQLite database. Node has no canvas, so
// SDL's video runs on its dummy driver here; the emscripten backend is linked all the same.
#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& what) {
    std::fprintf(stderr, "check: %s\n", what.c_str());
    return 1;
}

// Whether any pixel has one of the mask's bits set.
bool HasBits(const SDL_Surface* surface, Uint32 mask) {
    const auto* pixels = static_cast<const Uint8*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(pixels + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & mask) != 0) return true;
        }
    }
    return false;
}

bool WritePng(const char* path, SDL_Surface* rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgba->w);
    image.height = static_cast<png_uint_32>(rgba->h);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path, 0, rgba->pixels, rgba->pitch, nullptr) != 0;
}

// Whether the file holds exactly the surface's pixels.
bool PngMatches(const char* path, const SDL_Surface* rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return false;
    if (static_cast<int>(image.width) != rgba->w || static_cast<int>(image.height) != rgba->h) return false;
    const size_t row = PNG_IMAGE_ROW_STRIDE(image);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* expected = static_cast<const png_byte*>(rgba->pixels) + y * rgba->pitch;
        if (!std::equal(expected, expected + row, pixels.data() + y * row)) return false;
    }
    return true;
}

std::string SqliteRoundTrip() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) return "sqlite3_open failed";
    std::string value;
    const char* sql =
        "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT);"
        "INSERT INTO kv VALUES('LastStageNum', '7');";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'LastStageNum'", -1, &select, nullptr);
        if (select != nullptr && sqlite3_step(select) == SQLITE_ROW) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return value == "7" ? "" : "sqlite read back '" + value + "', not '7'";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Fail("usage: check FONT-FILE");
    if (sqlite3_threadsafe() != 0) return Fail("sqlite3 was built with threads");
    if (const std::string sqlite = SqliteRoundTrip(); !sqlite.empty()) return Fail(sqlite);

    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail(std::string("SDL_Init: ") + SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("check", 0, 0, 320, 80, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer == nullptr) return Fail(std::string("SDL window: ") + SDL_GetError());

    if (TTF_Init() != 0) return Fail(std::string("TTF_Init: ") + TTF_GetError());
    TTF_Font* font = TTF_OpenFont(argv[1], 32);
    if (font == nullptr) return Fail(std::string("TTF_OpenFont: ") + TTF_GetError());
    // Without HarfBuzz SDL_ttf refuses a script and direction.
    if (TTF_SetFontScriptName(font, "Latn") != 0 || TTF_SetFontDirection(font, TTF_DIRECTION_LTR) != 0) {
        return Fail("SDL_ttf was built without HarfBuzz");
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Quorvel", SDL_Color{255, 255, 255, 255});
    if (text == nullptr || !HasBits(text, text->format->Amask)) return Fail("the text has no pixels");

    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 320, 80, 32, SDL_PIXELFORMAT_ABGR8888);
    if (SDL_RenderReadPixels(renderer, nullptr, frame->format->format, frame->pixels, frame->pitch) != 0) {
        return Fail(std::string("SDL_RenderReadPixels: ") + SDL_GetError());
    }
    SDL_RenderPresent(renderer);
    // The frame was cleared to black: only the text lights it.
    const Uint32 colour = frame->format->Rmask | frame->format->Gmask | frame->format->Bmask;
    if (!HasBits(frame, colour)) return Fail("the renderer drew nothing");

    if (!WritePng("/frame.png", frame)) return Fail("libpng could not write /frame.png");
    if (!PngMatches("/frame.png", frame)) return Fail("/frame.png does not read back as written");

    SDL_FreeSurface(frame);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::printf("check: SDL2 (dummy video), SDL_ttf with HarfBuzz, libpng on MEMFS and SQLite work\n");
    return 0;
}
