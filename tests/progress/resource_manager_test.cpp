// The tile sets: only the skin in use is loaded, its faces, cover and shadow cut from one sheet; a bad sheet
// is named and the base set shows instead.
#include "progress/resource_manager.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "progress/data_master.h"
#include "support/headless_game.h"

namespace qv {
namespace {

constexpr int kLastType = ResourceManager::kTileTypes - 1;

// The name of chapter n's picture: chapter_00 for the first.
std::string ChapterPicture(int chapter) {
    char name[32];
    std::snprintf(name, sizeof name, "chapter_%02d", chapter - 1);
    return name;
}

// How many of the five sets hold pictures.
int LoadedSets(const ResourceManager& r) {
    int n = 0;
    for (const auto* set :
         {&r.spriteTiles, &r.spriteTiles1, &r.spriteTiles2, &r.spriteTiles3, &r.spriteTiles4})
        n += !set->empty();
    return n;
}

TEST(ResourceManagerTest, OnlyTheSkinInUseIsLoadedAndItsFacesShareOneSheet) {
    ResourceManager resources;
    resources.Awake();
    EXPECT_EQ(resources.spriteTiles.size(), static_cast<size_t>(ResourceManager::kTileTypes));
    EXPECT_EQ(LoadedSets(resources), 1);

    struct Case {
        int skin;
        const std::vector<std::shared_ptr<Sprite>>* set;
        const char* lastName;
    } const cases[] = {
        {3, &resources.spriteTiles3, "tile_3_33"},
        {7, &resources.spriteTiles, "tile_0_33"},  // no such skin: the base set
        {1, &resources.spriteTiles1, "tile_1_33"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        resources.SelectedSkinNum = c.skin;
        const std::shared_ptr<Sprite> first = resources.GetSpriteTiles(0);
        const std::shared_ptr<Sprite> last = resources.GetSpriteTiles(kLastType);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(LoadedSets(resources), 1);
        EXPECT_EQ(c.set->size(), static_cast<size_t>(ResourceManager::kTileTypes));
        EXPECT_EQ(last->name(), c.lastName);
        EXPECT_NE(first->sheet(), nullptr);
        EXPECT_EQ(first->sheet(), last->sheet());
        EXPECT_EQ(last->width(), 72);
        EXPECT_EQ(last->height(), 78);
        EXPECT_EQ(resources.GetSpriteTiles(kLastType), last);  // loaded once
        // A tile's cover and shadow come from its face's sheet, so the three draw from one texture.
        const std::shared_ptr<Sprite> cover = resources.GetSpriteTileCover();
        const std::shared_ptr<Sprite> shadow = resources.GetSpriteTileShadow();
        ASSERT_NE(cover, nullptr);
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(cover->sheet(), last->sheet());
        EXPECT_EQ(shadow->sheet(), last->sheet());
        EXPECT_EQ(cover->width(), 72);
        EXPECT_EQ(cover->height(), 78);
        EXPECT_EQ(shadow->width(), 80);
        EXPECT_EQ(shadow->height(), 86);
    }
    EXPECT_EQ(resources.GetSpriteTiles(-1), nullptr);
    EXPECT_EQ(resources.GetSpriteTiles(ResourceManager::kTileTypes), nullptr);
}

// Every chapter has its picture, of the size artgen draws them at, and loading them decodes none: they wait
// for the first time they are drawn.
TEST(ResourceManagerTest, HoldsOnePictureForEveryChapterNotYetDecoded) {
    ResourceManager resources;
    resources.Awake();
    ASSERT_EQ(resources.spriteChapters.size(), static_cast<size_t>(DataMaster::chapterMax));
    for (int chapter = 1; chapter <= DataMaster::chapterMax; ++chapter) {
        const std::shared_ptr<Sprite>& picture = resources.spriteChapters[chapter - 1];
        SCOPED_TRACE(chapter);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->name(), ChapterPicture(chapter));
        EXPECT_EQ(picture->width(), 720);
        EXPECT_EQ(picture->height(), 360);
        EXPECT_FALSE(picture->holdsPixels());
    }
}

// The walls and the gift skins' previews are read the same way: their sizes only.
TEST(ResourceManagerTest, HoldsEveryWallAndTheGiftSkinsPreviewsNotYetDecoded) {
    ResourceManager resources;
    resources.Awake();
    struct Table {
        const std::vector<std::shared_ptr<Sprite>>& pictures;
        std::vector<std::string> names;
        int w, h;
    };
    std::vector<std::string> walls;
    for (int wall = 0; wall < ResourceManager::kWallCount; ++wall)
        walls.push_back("wall_" + std::to_string(wall));
    for (const Table& table :
         {Table{resources.spriteBGSkin, walls, 450, 600},
          Table{
              resources.spriteTileMain, {"skin_preview_1", "skin_preview_2", "skin_preview_4"}, 370, 460}}) {
        ASSERT_EQ(table.pictures.size(), table.names.size());
        for (size_t k = 0; k < table.names.size(); ++k) {
            SCOPED_TRACE(table.names[k]);
            EXPECT_EQ(table.pictures[k]->name(), table.names[k]);
            EXPECT_EQ(table.pictures[k]->width(), table.w);
            EXPECT_EQ(table.pictures[k]->height(), table.h);
            EXPECT_FALSE(table.pictures[k]->holdsPixels());
        }
    }
}

// An asset folder holding the base skin's sheet, the item icons and the other pictures read at start, and a
// skin 2 sheet of this size (none when w is 0).
class BadSheetTest : public ::testing::Test {
  protected:
    void MakeAssets(int w, int h) {
        const std::filesystem::path images = dir_.path() / "images";
        std::filesystem::create_directories(images);
        std::vector<std::string> names = {"tile_sheet_0",  "item_1",         "item_2",
                                          "item_3",        "item_4",         "icon_music_off",
                                          "icon_music_on", "icon_sound_off", "icon_sound_on"};
        for (int chapter = 1; chapter <= DataMaster::chapterMax; ++chapter)
            names.push_back(ChapterPicture(chapter));
        for (int wall = 0; wall < ResourceManager::kWallCount; ++wall)
            names.push_back("wall_" + std::to_string(wall));
        for (int skin : ResourceManager::kGiftSkins)
            names.push_back("skin_preview_" + std::to_string(skin));
        for (int profile = 0; profile < ResourceManager::kProfileCount; ++profile)
            names.push_back((profile < 10 ? "profile_0" : "profile_") + std::to_string(profile));
        for (const std::string& name : names)
            std::filesystem::copy_file(real_ / (name + ".png"), images / (name + ".png"));
        if (w > 0) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            ASSERT_EQ(IMG_SavePNG(s, (images / "tile_sheet_2.png").c_str()), 0);
            SDL_FreeSurface(s);
        }
    }
    const std::filesystem::path real_ = Files::AssetDir() / "images";
    test::TempDir dir_;
    test::AssetDirAt assets_{dir_.path()};
};

TEST_F(BadSheetTest, ASkinWhoseSheetIsBadIsNamedOnceAndTheBaseSetShows) {
    struct Case {
        const char* name;
        int w, h;
        const char* says;
    } const cases[] = {
        {"missing", 0, 0, "\"tile_sheet_2\" is missing"},
        {"not a grid of faces", 100, 100, "is 100 x 100, not a sheet of 34 faces"},
        {"faces without a cover and a shadow", 6 * 76, 6 * 82, "is 456 x 492, not a sheet of 34 faces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeAssets(c.w, c.h);
        ResourceManager resources;
        resources.Awake();
        const std::shared_ptr<Sprite> base = resources.GetSpriteTiles(5);
        resources.SelectedSkinNum = 2;
        testing::internal::CaptureStderr();
        EXPECT_EQ(resources.GetSpriteTiles(5), base);
        EXPECT_EQ(resources.GetSpriteTiles(6), resources.spriteTiles[6]);
        EXPECT_EQ(resources.GetSpriteTileShadow()->sheet(), base->sheet());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(std::string("tile skin 2 not shown: ") + "the picture "), std::string::npos)
            << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << log;
        EXPECT_EQ(log.find("tile skin 2", log.find("tile skin 2") + 1), std::string::npos) << "said twice";
        std::filesystem::remove_all(dir_.path() / "images");
    }
}

TEST_F(BadSheetTest, WithoutTheBaseSheetTheSceneDoesNotStart) {
    MakeAssets(0, 0);
    std::filesystem::remove(dir_.path() / "images/tile_sheet_0.png");
    ResourceManager resources;
    testing::internal::CaptureStderr();
    try {
        resources.Awake();
        ADD_FAILURE() << "no error";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("\"tile_sheet_0\" is missing"), std::string::npos) << e.what();
    }
    testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace qv
