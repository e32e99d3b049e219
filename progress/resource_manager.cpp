/*
 * Loads the game's pictures at start and swaps tile skins on demand. Awake cuts the base skin's
 * sheet and fills the other tables, throwing SceneError on a missing picture. The three tile
 * getters go through SkinInUse, which reads SelectedSkinNum and lets LoadSkin cut a sheet not yet
 * loaded; Keep then files its faces, cover and shadow together. A new value in SelectedSkinNum
 * thus takes effect at the next getter call, which may read a file.
 */
#include "progress/resource_manager.h"

#include <cstdio>
#include <string>

#include "platform/fields.h"
#include "platform/ui.h"
#include "progress/data_master.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(ResourceManager);

namespace {

// 7 gives "07" and 12 stays "12", so type 7 of skin 2 is named tile_2_07.
std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The pictures of `skin`, cut from the sheet tile_sheet_<skin> drawn at build time: its faces, named
// tile_<skin>_<type>, its cover and its shadow; no faces, with the reason in `error`, when the sheet is
// missing or not a skin's sheet.
ResourceManager::SkinPictures CutTileSheet(int skin, std::string& error) {
    const std::string name = "tile_sheet_" + std::to_string(skin);
    const std::shared_ptr<Sprite> sheet = Sprite::Load(name);
    if (!sheet) {
        error = "the picture \"" + name + "\" is missing";
        return {};
    }
    const SkinSheet layout = SkinSheet::Fitting(sheet->width(), sheet->height(), ResourceManager::kTileTypes);
    if (layout.grid.w == 0) {
        error = "the picture \"" + name + "\" is " + std::to_string(sheet->width()) + " x " +
                std::to_string(sheet->height()) + ", not a sheet of " +
                std::to_string(ResourceManager::kTileTypes) + " faces and a cover, " +
                std::to_string(kTileSheetColumns) + " to a row, over a shadow";
        return {};
    }
    const std::string prefix = "tile_" + std::to_string(skin) + "_";
    ResourceManager::SkinPictures pictures;
    for (int type = 0; type < ResourceManager::kTileTypes; ++type)
        pictures.faces.push_back(
            std::make_shared<Sprite>(prefix + TwoDigits(type), sheet, layout.face(type)));
    pictures.cover = std::make_shared<Sprite>(prefix + "cover", sheet, layout.cover());
    pictures.shadow = std::make_shared<Sprite>(prefix + "shadow", sheet, layout.shadow());
    return pictures;
}

std::shared_ptr<Sprite> LoadPicture(const std::string& name) {
    std::shared_ptr<Sprite> sprite = Sprite::Load(name);
    if (!sprite) throw SceneError("ResourceManager: the picture \"" + name + "\" is missing");
    return sprite;
}

}  // namespace

void ResourceManager::Awake() {
    // The base set is the one every skin falls back on: without it the game cannot start.
    std::string error;
    SkinPictures base = CutTileSheet(0, error);
    if (base.faces.empty()) throw SceneError("ResourceManager: " + error);
    Keep(0, std::move(base));
    // Each list is emptied before it is filled, so running Awake again replaces the entries
    // instead of doubling them.
    spriteItems.clear();
    for (int item = 1; item <= kItemCount; ++item)
        spriteItems.push_back(LoadPicture("item_" + std::to_string(item)));
    spriteMusicOff = LoadPicture("icon_music_off");
    spriteMusicOn = LoadPicture("icon_music_on");
    spriteSoundOff = LoadPicture("icon_sound_off");
    spriteSoundOn = LoadPicture("icon_sound_on");
    spriteChapters.clear();
    // File names count chapters from 0: chapter 1 loads chapter_00 into entry 0.
    for (int chapter = 1; chapter <= DataMaster::chapterMax; ++chapter)
        spriteChapters.push_back(LoadPicture("chapter_" + TwoDigits(chapter - 1)));
    spriteBGSkin.clear();
    for (int wall = 0; wall < kWallCount; ++wall)
        spriteBGSkin.push_back(LoadPicture("wall_" + std::to_string(wall)));
    spriteTileMain.clear();
    // Entries follow kGiftSkins, not the skin number: entry 2 is skin_preview_4.
    for (int skin : kGiftSkins)
        spriteTileMain.push_back(LoadPicture("skin_preview_" + std::to_string(skin)));
    spriteProfiles.clear();
    for (int profile = 0; profile < kProfileCount; ++profile)
        spriteProfiles.push_back(LoadPicture("profile_" + TwoDigits(profile)));
}

std::vector<std::shared_ptr<Sprite>>& ResourceManager::TileSet(int skin) {
    switch (skin) {
        case 1:
            return spriteTiles1;
        case 2:
            return spriteTiles2;
        case 3:
            return spriteTiles3;
        case 4:
            return spriteTiles4;
        default:
            return spriteTiles;
    }
}

void ResourceManager::Keep(int skin, SkinPictures pictures) {
    TileSet(skin) = std::move(pictures.faces);
    cover_ = std::move(pictures.cover);
    shadow_ = std::move(pictures.shadow);
}

void ResourceManager::LoadSkin(int skin) {
    std::string error;
    SkinPictures pictures = CutTileSheet(skin, error);
    if (pictures.faces.empty()) {
        std::fprintf(stderr, "tile skin %d not shown: %s\n", skin, error.c_str());
        failedSkin_ = skin;
        // With the base faces still loaded nothing is replaced, and SkinInUse answers 0 for the
        // failed skin. If skin 2 was loaded when skin 3 failed, spriteTiles is empty, so the base
        // sheet is cut again and takes skin 2's place.
        if (skin == 0 || !spriteTiles.empty()) return;
        skin = 0;  // the base set, read at start, stands in
        pictures = CutTileSheet(0, error);
    }
    // The new pictures are already held in `pictures`, so every set, the target's included, can be
    // emptied here; doing this after Keep would wipe the faces just stored.
    for (int other = 0; other < kSkinCount; ++other)
        TileSet(other).clear();
    Keep(skin, std::move(pictures));
}

int ResourceManager::SkinInUse() {
    // A number outside 1..4, such as -1 or 9, is treated as 0, the base skin.
    const int skin = SelectedSkinNum >= 1 && SelectedSkinNum < kSkinCount ? SelectedSkinNum : 0;
    if (TileSet(skin).empty() && skin != failedSkin_) LoadSkin(skin);
    return skin == failedSkin_ ? 0 : skin;
}

std::shared_ptr<Sprite> ResourceManager::GetSpriteTiles(int indexTemp) {
    const std::vector<std::shared_ptr<Sprite>>& set = TileSet(SkinInUse());
    if (indexTemp < 0 || indexTemp >= static_cast<int>(set.size())) return nullptr;
    return set[indexTemp];
}

std::shared_ptr<Sprite> ResourceManager::GetSpriteTileCover() {
    // Called for its side effect: it may load the selected skin's sheet, which sets cover_; the
    // returned number is not needed.
    SkinInUse();
    return cover_;
}

std::shared_ptr<Sprite> ResourceManager::GetSpriteTileShadow() {
    SkinInUse();
    return shadow_;
}

void ResourceManager::ShowChapterPicture(int chapter, Image& picture) const {
    if (chapter >= 1 && chapter <= static_cast<int>(spriteChapters.size()))
        picture.SetSprite(spriteChapters[static_cast<size_t>(chapter - 1)]);
}

void ResourceManager::ListFields(Fields& f) {
    f.Value(QV_FIELD(SelectedSkinNum));
}

}  // namespace qv
