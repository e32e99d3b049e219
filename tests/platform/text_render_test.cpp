#include "platform/sdl/text_render.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qv::sdl {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface Draw(TextRenderer& r, std::string_view text, const TextStyle& style = {},
             ScriptHint hint = ScriptHint::Default) {
    return Surface(r.Render(text, style, hint), SDL_FreeSurface);
}

Surface Draw(std::string_view text, const TextStyle& style = {}, ScriptHint hint = ScriptHint::Default) {
    return Draw(TextRenderer::Get(), text, style, hint);
}

SDL_Color At(const SDL_Surface* s, int x, int y) {
    auto row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)};
}

bool Inked(const SDL_Surface* s, int x, int y) {
    return At(s, x, y).a >= 128;
}

int InkCount(const SDL_Surface* s) {
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            n += Inked(s, x, y);
    return n;
}

long AlphaSum(const SDL_Surface* s) {
    long sum = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            sum += At(s, x, y).a;
    return sum;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive; right < 0 when empty
};

// The inked pixels within columns [x0, x1) and rows [y0, y1).
Box InkBox(const SDL_Surface* s, int x0, int x1, int y0 = 0, int y1 = -1) {
    Box b;
    for (int y = y0; y < (y1 < 0 ? s->h : y1); ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!Inked(s, x, y)) continue;
            b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
        }
    }
    return b;
}

std::vector<long> ColumnAlpha(const SDL_Surface* s, int columns) {
    std::vector<long> out(columns, 0);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < columns; ++x)
            out[x] += At(s, x, y).a;
    return out;
}

// The Noto chain with one file taken away.
std::vector<FontLink> ChainWithout(const std::string& file) {
    std::vector<FontLink> chain = NotoFontChain();
    for (FontLink& link : chain)
        if (link.regular.ends_with("/" + file)) link.regular = "/nonexistent/" + file;
    return chain;
}

struct Caption {
    const char* text;
    ScriptHint hint;
    std::set<std::string> fonts;
};

TEST(TextRender, EveryLanguageDrawsWithAFontThatHasItsCharacters) {
    ASSERT_TRUE(TextRenderer::Get().ok()) << TextRenderer::Get().error();
    const Caption captions[] = {
        {"로딩 중", ScriptHint::Korean, {"NotoSansCJK-Regular.ttc#1"}},
        {"ロード中", ScriptHint::Japanese, {"NotoSansCJK-Regular.ttc#0"}},
        {"载入中", ScriptHint::ChineseSimplified, {"NotoSansCJK-Regular.ttc#2"}},
        {"載入中", ScriptHint::ChineseTraditional, {"NotoSansCJK-Regular.ttc#3"}},
        {"ロード中", ScriptHint::Default, {"NotoSansCJK-Regular.ttc#0"}},  // kana make it Japanese
        {"يتم التحميل الآن", ScriptHint::Default, {"NotoSansArabic-Regular.ttf"}},
        {"กำลังโหลด", ScriptHint::Default, {"NotoSansThai-Regular.ttf"}},
        {"अभी लोड हो रहा है", ScriptHint::Default, {"NotoSansDevanagari-Regular.ttf"}},
        {"Сейчас загружается", ScriptHint::Default, {"NotoSans-Regular.ttf"}},
        {"Đang tải", ScriptHint::Default, {"NotoSans-Regular.ttf"}},
        {"🧩🍎🐱", ScriptHint::Default, {"NotoColorEmoji.ttf"}},
        {"Stage 12 ⭐", ScriptHint::Default, {"NotoSans-Regular.ttf", "NotoColorEmoji.ttf"}},
        {"1️⃣2️⃣",
         ScriptHint::Default,
         {"NotoColorEmoji.ttf"}},  // digits asking to be shown as emoji
    };
    TextStyle style;  // 32 px
    for (const Caption& c : captions) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> used = TextRenderer::Get().FontsUsed(c.text, c.hint);
        EXPECT_EQ(std::set<std::string>(used.begin(), used.end()), c.fonts);

        Surface s = Draw(c.text, style, c.hint);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_GE(s->w, 2 * style.pixelSize);
        EXPECT_LE(s->w, 12 * style.pixelSize);
        EXPECT_GE(s->h, style.pixelSize);
        EXPECT_LE(s->h, 3 * style.pixelSize);
        EXPECT_GT(InkCount(s.get()), s->w * s->h / 20);
        EXPECT_EQ(TextRenderer::Get().Measure(c.text, style, c.hint), std::make_pair(s->w, s->h));
    }
}

TEST(TextRender, CharactersThatNoFontHasAreReported) {
    // U+0378 is unassigned: it draws as the primary font's box and shows up as a run without a font.
    EXPECT_EQ(TextRenderer::Get().FontsUsed("\u0378"), std::vector<std::string>{""});
    EXPECT_EQ(TextRenderer::Get().FontsUsed("ab\u0378"),
              (std::vector<std::string>{"NotoSans-Regular.ttf", ""}));
    EXPECT_TRUE(Draw("\xff\xfe not UTF-8"));  // malformed bytes draw as replacement characters
}

TEST(TextRender, GlyphsAreWhiteAndEmojiKeepTheirColours) {
    auto colours = [](const SDL_Surface* s) {
        int coloured = 0, nonWhite = 0;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                SDL_Color c = At(s, x, y);
                if (c.a == 0) continue;
                coloured += c.r != c.g || c.g != c.b;
                nonWhite += c.r != 255 || c.g != 255 || c.b != 255;
            }
        }
        return std::make_pair(coloured, nonWhite);
    };
    Surface text = Draw("Quorvel Đang tải");
    Surface emoji = Draw("🧩🍎🐱");
    ASSERT_TRUE(text && emoji);
    EXPECT_EQ(colours(text.get()).second, 0);  // the caller tints; edges must not darken
    EXPECT_GT(colours(emoji.get()).first, emoji->w * emoji->h / 10);
}

TEST(TextRender, WrappedLinesStayInsideTheWidth) {
    struct Case {
        const char* text;
        int wrapWidth;
        int minLines, maxLines;
    };
    const Case cases[] = {
        {"Match three tiles of the same kind to clear them from the board before the queue fills up", 200, 4,
         8},
        {"タイルを三つそろえるとボードから消えます", 200, 3, 5},  // no spaces: breaks between characters
        {"Unbreakablewordthatiswiderthantheline", 120, 4, 8},     // cut rather than overflow
    };
    int lineHeight = TextRenderer::Get().Measure("Ag", {}).second;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Surface s = Draw(c.text, {.wrapWidth = c.wrapWidth});
        ASSERT_TRUE(s);
        EXPECT_LE(s->w, c.wrapWidth);
        EXPECT_GE(s->h, c.minLines * lineHeight);
        EXPECT_LE(s->h, c.maxLines * lineHeight);
        EXPECT_GT(TextRenderer::Get().Measure(c.text, {}).first, c.wrapWidth);  // it did need wrapping
    }
}

// A caption that shrinks to fit is drawn at its own size when it fits, else at the largest size that does
// (down to half); a single line may be taller than its box, lines stacked may not, and no word is cut.
TEST(TextRender, ShrinkToFitTakesTheLargestSizeThatFitsTheBox) {
    struct Case {
        const char* text;
        int wrapWidth, boxWidth, boxHeight;
        bool shrinks, fits;
    };
    const Case cases[] = {
        {"Play", 0, 200, 40, false, true},
        {"Weiterspielen", 0, 120, 40, true, true},
        {"Weiterspielen", 120, 120, 40, true, true},  // wrapped, it would be cut mid-word
        {"Level\nCompleted", 0, 300, 60, true, true},
        {"Level\nCompleted", 0, 300, 30, true, false},  // not even at half its size
        {"Unbreakablewordthatiswiderthantheline", 120, 120, 200, true, false},
        {"اكتمل المستوى", 0, 400, 30, false, true},  // one line, taller than the box by its script's marks
    };
    TextRenderer& fonts = TextRenderer::Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextStyle style{
            .pixelSize = 32, .wrapWidth = c.wrapWidth, .fitWidth = c.boxWidth, .fitHeight = c.boxHeight};
        const int size = fonts.FittedPixelSize(c.text, style);
        EXPECT_EQ(size < style.pixelSize, c.shrinks) << size;
        EXPECT_GE(size, style.pixelSize / 2);
        EXPECT_EQ(fonts.Fits(c.text, style, ScriptHint::Default, c.boxWidth, c.boxHeight), c.fits);
        Surface s = Draw(c.text, style);
        ASSERT_TRUE(s);
        if (c.fits) {
            EXPECT_LE(s->w, c.boxWidth);
        }
        // The largest: at one pixel more, drawn as it is, it would not fit.
        if (c.shrinks && c.fits) {
            TextStyle larger = style;
            larger.pixelSize = size + 1;
            larger.fitWidth = larger.fitHeight = 0;
            EXPECT_FALSE(fonts.Fits(c.text, larger, ScriptHint::Default, c.boxWidth, c.boxHeight));
        }
    }
}

// Each line takes as many words as fit when the whole line is measured, the next word starting the next.
TEST(TextRender, WrappedLinesTakeEveryWordThatFits) {
    const std::string text = "The queue is full. Continue and three tiles stay, four go back to the board.";
    std::vector<std::string> words;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t space = std::min(text.find(' ', at), text.size());
        words.push_back(text.substr(at, space - at));
        at = space + 1;
    }
    const int lineHeight = TextRenderer::Get().Measure("Ag", {}).second;
    for (int wrapWidth : {160, 230, 300, 420}) {
        SCOPED_TRACE("wrapped at " + std::to_string(wrapWidth));
        int lines = 1;
        std::string line;
        for (const std::string& word : words) {
            const std::string longer = line.empty() ? word : line + " " + word;
            if (line.empty() || TextRenderer::Get().Measure(longer, {}).first <= wrapWidth) {
                line = longer;
            } else {
                ++lines;
                line = word;
            }
        }
        ASSERT_GT(lines, 1);
        EXPECT_EQ(TextRenderer::Get().Measure(text, {.wrapWidth = wrapWidth}).second, lines * lineHeight);
    }
}

TEST(TextRender, NewlinesAndLineSpacingStackLines) {
    int one = TextRenderer::Get().Measure("A", {}).second;
    EXPECT_EQ(TextRenderer::Get().Measure("A\nB", {}).second, 2 * one);
    EXPECT_EQ(TextRenderer::Get().Measure("A\nB", {.lineSpacing = 2.0f}).second, 3 * one);
    EXPECT_EQ(TextRenderer::Get().Measure("A\n\nB", {}).second, 3 * one);  // an empty line keeps its height
}

TEST(TextRender, EachLineIsAlignedInsideTheSurface) {
    struct Case {
        TextAlign align;
        double from, to;  // where the short line's middle must fall, as fractions of the width
    };
    const Case cases[] = {{TextAlign::UpperLeft, 0.0, 0.2},
                          {TextAlign::MiddleCenter, 0.4, 0.6},
                          {TextAlign::LowerRight, 0.8, 1.0}};
    int lineHeight = TextRenderer::Get().Measure("A", {}).second;
    for (const Case& c : cases) {
        Surface s = Draw("WWWWWWWW\nI", {.align = c.align});
        ASSERT_TRUE(s);
        Box shortLine = InkBox(s.get(), 0, s->w, lineHeight, s->h);
        double middle = (shortLine.left + shortLine.right) / 2.0 / s->w;
        EXPECT_GE(middle, c.from) << static_cast<int>(c.align);
        EXPECT_LE(middle, c.to) << static_cast<int>(c.align);
    }
}

TEST(TextRender, ArabicReadsRightToLeftWithNumbersLeftToRight) {
    // Alef does not join the letter after it and is the only tall letter here: the first letter read,
    // so it must stand at the right end.
    Surface word = Draw("ابببب");
    ASSERT_TRUE(word);
    Box all = InkBox(word.get(), 0, word->w);
    Box tallPart = InkBox(word.get(), 0, word->w, all.top, all.top + (all.bottom - all.top) / 4);
    EXPECT_GT(tallPart.left, word->w * 3 / 4);

    // The number comes after the word in reading order, so it is drawn to the word's left, unreversed.
    Surface line = Draw("ببب 123");
    Surface number = Draw("123");
    ASSERT_TRUE(line && number);
    EXPECT_EQ(ColumnAlpha(line.get(), number->w), ColumnAlpha(number.get(), number->w));
}

TEST(TextRender, RunsFromDifferentFontsShareTheBaseline) {
    // Alef sits on the baseline like the Latin letters do, and the Arabic font's ascent is much larger
    // than Noto Sans'. Stacked tildes make SDL_ttf grow the Latin run's surface upwards.
    for (const char* latin : {"H", "A\u0303\u0303\u0303"}) {
        SCOPED_TRACE(latin);
        TextStyle style{.pixelSize = 64};
        int latinWidth = TextRenderer::Get().Measure(latin, style).first;
        Surface s = Draw(std::string(latin) + "ا", style);
        ASSERT_TRUE(s);
        EXPECT_NEAR(InkBox(s.get(), 0, latinWidth).bottom, InkBox(s.get(), latinWidth, s->w).bottom, 2);
    }
}

TEST(TextRender, BoldIsHeavier) {
    TextRenderer syntheticBold([] {  // Noto Sans without its bold file: SDL_ttf emboldens it
        std::vector<FontLink> chain = NotoFontChain();
        chain.front().bold.clear();
        return chain;
    }());
    for (TextRenderer* r : {&TextRenderer::Get(), &syntheticBold}) {
        Surface regular = Draw(*r, "Stage Clear");
        Surface bold = Draw(*r, "Stage Clear", {.bold = true});
        ASSERT_TRUE(regular && bold);
        EXPECT_GT(AlphaSum(bold.get()), AlphaSum(regular.get()) * 11 / 10);
    }
}

TEST(TextRender, MissingFontsAreSkippedAndNamed) {
    TextRenderer noThai(ChainWithout("NotoSansThai-Regular.ttf"));
    EXPECT_TRUE(noThai.ok());
    EXPECT_NE(noThai.error().find("NotoSansThai-Regular.ttf"), std::string::npos);
    EXPECT_EQ(noThai.FontsUsed("กำลังโหลด"), std::vector<std::string>{""});
    EXPECT_EQ(noThai.FontsUsed("ok"), std::vector<std::string>{"NotoSans-Regular.ttf"});

    TextRenderer noPrimary(ChainWithout("NotoSans-Regular.ttf"));
    EXPECT_FALSE(noPrimary.ok());
    EXPECT_NE(noPrimary.error().find("NotoSans-Regular.ttf"), std::string::npos);
    EXPECT_EQ(noPrimary.Render("Loading", {}), nullptr);
    EXPECT_EQ(noPrimary.Measure("Loading", {}), std::make_pair(0, 0));
}

TEST(TextRender, EmptyTextDrawsNothing) {
    EXPECT_EQ(TextRenderer::Get().Render("", {}), nullptr);
    EXPECT_EQ(TextRenderer::Get().Measure("", {}), std::make_pair(0, 0));
}

}  // namespace
}  // namespace qv::sdl
