#include "platform/sprite.h"

#include <fstream>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "support/headless_game.h"

namespace qv {
namespace {

// Points the asset folder at a temporary one holding images/dot.png (3 x 2) for the test's length.
class SpriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_.path() / "images");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
        ASSERT_EQ(IMG_SavePNG(s, (dir_.path() / "images/dot.png").c_str()), 0);
        SDL_FreeSurface(s);
    }
    test::TempDir dir_;
    test::AssetDirAt assets_{dir_.path()};
};

TEST_F(SpriteTest, LoadsAPictureOnceAsArgbWithItsSize) {
    auto sprite = Sprite::Load("dot");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name(), "dot");
    EXPECT_EQ(sprite->width(), 3);
    EXPECT_EQ(sprite->height(), 2);
    EXPECT_FALSE(sprite->holdsPixels());  // read when first drawn
    EXPECT_EQ(sprite->surface()->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(static_cast<const Uint32*>(sprite->surface()->pixels)[0], 0xFF0A141Eu);
    EXPECT_EQ(Sprite::Load("dot"), sprite);  // shared while in use
}

TEST_F(SpriteTest, ALoadedPictureLetsItsPixelsGoAndReadsThemAgain) {
    auto loaded = Sprite::Load("dot");
    ASSERT_NE(loaded, nullptr);
    loaded->ReleasePixels();
    EXPECT_FALSE(loaded->holdsPixels());
    ASSERT_NE(loaded->surface(), nullptr);
    EXPECT_EQ(static_cast<const Uint32*>(loaded->surface()->pixels)[0], 0xFF0A141Eu);

    // Pixels handed in have no file to come back from: they stay.
    Sprite made("made", SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888));
    made.ReleasePixels();
    EXPECT_TRUE(made.holdsPixels());
}

TEST_F(SpriteTest, APictureWhoseFileIsGoneWhenReadAgainGivesNothingAndSaysSo) {
    auto loaded = Sprite::Load("dot");
    ASSERT_NE(loaded, nullptr);
    loaded->ReleasePixels();
    std::filesystem::remove(dir_.path() / "images/dot.png");
    testing::internal::CaptureStderr();
    EXPECT_EQ(loaded->surface(), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"dot\""), std::string::npos);
    EXPECT_EQ(loaded->width(), 3);  // its size stays what was laid out
}

TEST_F(SpriteTest, ReadingAheadDecodesAPictureNeverReadButNotOneThatLetItsPixelsGo) {
    auto sprite = Sprite::Load("dot");
    ASSERT_NE(sprite, nullptr);
    sprite->ReadAhead();
    EXPECT_TRUE(sprite->holdsPixels());
    sprite->ReleasePixels();
    sprite->ReadAhead();  // uploaded already: reading the file again would only hold the pixels twice
    EXPECT_FALSE(sprite->holdsPixels());
}

// Loading reads only a file's header; a file that is no PNG is refused there, one damaged past its header
// when it is first drawn, said once.
TEST_F(SpriteTest, AFileThatIsNoPictureIsNamedWhenLoadedOrWhenFirstRead) {
    const std::filesystem::path images = dir_.path() / "images";
    std::ofstream(images / "text.png") << "not a picture at all, but long enough";
    std::string head(24, '\0');
    std::ifstream(images / "dot.png", std::ios::binary).read(head.data(), 24);
    std::ofstream(images / "cut.png", std::ios::binary) << head;  // the header, no pixels

    testing::internal::CaptureStderr();
    EXPECT_EQ(Sprite::Load("text"), nullptr);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"text\" missing"), std::string::npos) << log;
    EXPECT_NE(log.find("not a PNG picture"), std::string::npos) << log;

    auto cut = Sprite::Load("cut");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->width(), 3);
    testing::internal::CaptureStderr();
    EXPECT_EQ(cut->surface(), nullptr);
    EXPECT_EQ(cut->surface(), nullptr);
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("picture \"cut\" not read"), std::string::npos) << log;
    EXPECT_EQ(log.find("\"cut\"", log.find("\"cut\"") + 1), std::string::npos) << "said twice: " << log;
}

TEST_F(SpriteTest, MissingOrOutsideNamesGiveNothing) {
    std::filesystem::create_directories(dir_.path() / "secret");
    std::filesystem::copy_file(dir_.path() / "images/dot.png", dir_.path() / "secret/dot.png");
    for (const char* name : {"nothing_here", "", "../secret/dot", "/images/dot", "sub/../../secret/dot"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Sprite::Load(name), nullptr) << name;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find('"' + std::string(name) + '"'), std::string::npos) << log;
    }
}

TEST(SheetGridTest, FindsTheGridASheetHoldsAndRejectsOtherSizes) {
    constexpr int pad = SheetGrid::kPadding;
    struct Case {
        const char* name;
        int sheetW, sheetH, count, columns;
        int w, h;  // 0: no grid
    } const cases[] = {
        {"six by six, the last row short", 6 * (72 + 2 * pad), 6 * (78 + 2 * pad), 34, 6, 72, 78},
        {"one row", 3 * (8 + 2 * pad), 5 + 2 * pad, 3, 3, 8, 5},
        {"a pixel too wide", 3 * (8 + 2 * pad) + 1, 5 + 2 * pad, 3, 3, 0, 0},
        {"too few rows", 3 * (8 + 2 * pad), 5 + 2 * pad, 4, 3, 0, 0},
        {"cells all padding", 3 * 2 * pad, 2 * pad, 3, 3, 0, 0},
    };
    for (const Case& c : cases) {
        const SheetGrid grid = SheetGrid::Fitting(c.sheetW, c.sheetH, c.count, c.columns);
        EXPECT_EQ(grid.w, c.w) << c.name;
        EXPECT_EQ(grid.h, c.h) << c.name;
    }
    // Cells go along a row, then down, each inside its own padding.
    constexpr SheetGrid grid{34, 6, 72, 78};
    const SheetGrid::Cell last = grid.cell(33);
    EXPECT_EQ(last.x, 3 * (72 + 2 * pad) + pad);
    EXPECT_EQ(last.y, 5 * (78 + 2 * pad) + pad);
    EXPECT_EQ(last.w, 72);
    EXPECT_EQ(last.h, 78);
}

TEST(SkinSheetTest, FindsTheFacesCoverAndShadowASkinsSheetHolds) {
    constexpr int pad = SheetGrid::kPadding, margin = SkinSheet::kShadowMargin;
    // 34 faces and the cover fill six rows of six but one cell; the shadow's row is under them.
    constexpr SkinSheet skin = SkinSheet::Of(34, 72, 78);
    static_assert(skin.width() == 6 * (72 + 2 * pad));
    static_assert(skin.height() == 6 * (78 + 2 * pad) + 78 + 2 * margin + 2 * pad);
    struct Case {
        const char* name;
        int sheetW, sheetH;
        int w, h;  // 0: not a skin's sheet
    } const cases[] = {
        {"the skin's own", skin.width(), skin.height(), 72, 78},
        {"the faces alone", 6 * (72 + 2 * pad), 6 * (78 + 2 * pad), 0, 0},
        {"a pixel taller", skin.width(), skin.height() + 1, 0, 0},
        {"a pixel narrower", skin.width() - 1, skin.height(), 0, 0},
        {"too small for any face", 6 * 2 * pad, 7 * 2 * pad + 2 * margin, 0, 0},
    };
    for (const Case& c : cases) {
        const SkinSheet found = SkinSheet::Fitting(c.sheetW, c.sheetH, 34);
        EXPECT_EQ(found.grid.w, c.w) << c.name;
        EXPECT_EQ(found.grid.h, c.h) << c.name;
    }
    const SheetGrid::Cell cover = skin.cover(), shadow = skin.shadow();
    EXPECT_EQ(cover.x, 4 * (72 + 2 * pad) + pad);  // the cell after the last face
    EXPECT_EQ(cover.y, 5 * (78 + 2 * pad) + pad);
    EXPECT_EQ(shadow.x, pad);
    EXPECT_EQ(shadow.y, 6 * (78 + 2 * pad) + pad);
    EXPECT_EQ(shadow.w, 72 + 2 * margin);
    EXPECT_EQ(shadow.h, 78 + 2 * margin);
}

TEST_F(SpriteTest, ARegionHasItsCellsSizeAndNoPixelsOfItsOwn) {
    auto sheet = Sprite::Load("dot");
    ASSERT_NE(sheet, nullptr);
    Sprite region("dot_right", sheet, {1, 0, 2, 2});
    EXPECT_EQ(region.sheet(), sheet);
    EXPECT_EQ(region.width(), 2);
    EXPECT_EQ(region.height(), 2);
    EXPECT_EQ(region.cell().x, 1);
    EXPECT_EQ(region.surface(), nullptr);  // it is drawn from the sheet's
    // A whole picture is its own single cell.
    EXPECT_EQ(sheet->sheet(), nullptr);
    EXPECT_EQ(sheet->cell().w, 3);
    EXPECT_EQ(sheet->cell().h, 2);
}

}  // namespace
}  // namespace qv
