/*
 * Checks that a font opened while a SharedShaping scope for its file is alive uses shared layout
 * tables and still draws exactly as a font with its own. Each sample is opened twice, once outside
 * a scope and once inside, and the two are compared by measured size and then pixel by pixel. The
 * counter fontsSharing shows whether sharing took place at all, since equal pictures alone would
 * not prove it. SDL_ttf has to be started before any font is opened, and fonts closed before it
 * quits.
 */
#include "platform/sdl/shared_shaping.h"

#include <SDL_ttf.h>

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace qv::sdl {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

struct Sample {
    const char* file;
    // Index of the face within the file; it matters for a .ttc collection, which holds several.
    long face;
    const char* script;
    bool rtl;
    const char* text;
};

// Returns null if the file cannot be opened, and otherwise a font the caller must close. Both
// fonts of a pair come through here, so script and direction are the same for both.
TTF_Font* Open(const Sample& s, int size) {
    TTF_Font* font = TTF_OpenFontIndex(s.file, size, s.face);
    if (font) {
        TTF_SetFontScriptName(font, s.script);
        TTF_SetFontDirection(font, s.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    }
    return font;
}

// Compares row by row because the pitch may include padding whose bytes mean nothing. The 4 is the
// bytes per pixel of the 32-bit surfaces that blended rendering gives.
bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                        static_cast<const char*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

// Kerning, joining, reordered vowels and stacked marks all come from the layout tables, so each sample
// draws differently if the shared tables are not the ones the font's own face would read.
TEST(SharedShaping, FontsOpenedInTheScopeShapeAsWithTheirOwnTables) {
    ASSERT_EQ(TTF_Init(), 0);
    const Sample samples[] = {
        {"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", 0, "Latn", false, "AVATAR Wavy To, fi ffl"},
        {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf", 0, "Arab", true, "مرحبا بالعالم"},
        {"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf", 0, "Deva", false, "क्षत्रिय हिन्दी"},
        {"/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf", 0, "Thai", false, "กำลังโหลด น้ำ"},
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 1, "Hang", false, "로딩 중 한국어"},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.file);
        TTF_Font* own = Open(s, 31);
        ASSERT_NE(own, nullptr);
        // Read after the font with its own tables is open, so that the difference below counts the
        // second font alone.
        const long before = SharedShaping::fontsSharing();
        TTF_Font* shared = nullptr;
        {
            // The scope ends before the font is measured or drawn, so the shared tables have to
            // outlast it.
            const SharedShaping scope(s.file);
            shared = Open(s, 31);
        }
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(SharedShaping::fontsSharing(), before + 1);

        int ownW = 0, ownH = 0, sharedW = 0, sharedH = 0;
        ASSERT_EQ(TTF_SizeUTF8(own, s.text, &ownW, &ownH), 0);
        ASSERT_EQ(TTF_SizeUTF8(shared, s.text, &sharedW, &sharedH), 0);
        EXPECT_EQ(sharedW, ownW);
        EXPECT_EQ(sharedH, ownH);
        const SDL_Color white{255, 255, 255, 255};
        Surface ownPixels(TTF_RenderUTF8_Blended(own, s.text, white), SDL_FreeSurface);
        Surface sharedPixels(TTF_RenderUTF8_Blended(shared, s.text, white), SDL_FreeSurface);
        ASSERT_TRUE(ownPixels && sharedPixels);
        EXPECT_TRUE(SamePixels(ownPixels.get(), sharedPixels.get()));
        TTF_CloseFont(own);
        TTF_CloseFont(shared);
    }
    TTF_Quit();
}

// A scope naming another file than the one opened leaves the font its own tables.
TEST(SharedShaping, AFontOfAnotherFileKeepsItsOwnTables) {
    ASSERT_EQ(TTF_Init(), 0);
    const long before = SharedShaping::fontsSharing();
    TTF_Font* font = nullptr;
    {
        const SharedShaping scope("/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf");
        font = TTF_OpenFont("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 20);
    }
    ASSERT_NE(font, nullptr);
    // The scope names the Thai file but another was opened, so the count must not move, and the
    // font must still be able to measure text.
    EXPECT_EQ(SharedShaping::fontsSharing(), before);
    int w = 0, h = 0;
    EXPECT_EQ(TTF_SizeUTF8(font, "Play", &w, &h), 0);
    EXPECT_GT(w, 0);
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
}  // namespace qv::sdl
