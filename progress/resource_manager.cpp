#include "progress/resource_manager.h"

#include <cstdio>
#include <string>

#include "platform/fields.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(ResourceManager);

namespace {

std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The faces of `skin`, cut from the sheet tile_sheet_<skin> drawn at build time and named
// tile_<skin>_<type>; empty with the reason in `error` when the sheet is missing or not a sheet of faces.
std::vector<std::shared_ptr<Sprite>> CutTileSheet(int skin, std::string& error) {
    const std::string name = "tile_sheet_" + std::to_string(skin);
    const std::shared_ptr<Sprite> sheet = Sprite::Load(name);
    if (!sheet) {
        error = "the picture \"" + name + "\" is missing";
        return {};
    }
    const SheetGrid grid =
        SheetGrid::Fitting(sheet->width(), sheet->height(), ResourceManager::kTileTypes, kTileSheetColumns);
    if (grid.w == 0) {
        error = "the picture \"" + name + "\" is " + std::to_string(sheet->width()) + " x " +
                std::to_string(sheet->height()) + ", not a sheet of " +
                std::to_string(ResourceManager::kTileTypes) + " faces, " + std::to_string(kTileSheetColumns) +
                " to a row";
        return {};
    }
    std::vector<std::shared_ptr<Sprite>> set;
    for (int type = 0; type < ResourceManager::kTileTypes; ++type)
        set.push_back(std::make_shared<Sprite>("tile_" + std::to_string(skin) + "_" + TwoDigits(type), sheet,
                                               grid.cell(type)));
    return set;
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
    spriteTiles = CutTileSheet(0, error);
    if (spriteTiles.empty()) throw SceneError("ResourceManager: " + error);
    spriteItems.clear();
    for (int item = 1; item <= kItemCount; ++item)
        spriteItems.push_back(LoadPicture("item_" + std::to_string(item)));
    spriteMusicOff = LoadPicture("icon_music_off");
    spriteMusicOn = LoadPicture("icon_music_on");
    spriteSoundOff = LoadPicture("icon_sound_off");
    spriteSoundOn = LoadPicture("icon_sound_on");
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

void ResourceManager::LoadSkin(int skin) {
    std::string error;
    std::vector<std::shared_ptr<Sprite>> set = CutTileSheet(skin, error);
    if (set.empty()) {
        std::fprintf(stderr, "tile skin %d not shown: %s\n", skin, error.c_str());
        failedSkin_ = skin;
        if (skin == 0 || !spriteTiles.empty()) return;
        skin = 0;  // the base set, read at start, stands in
        set = CutTileSheet(0, error);
    }
    for (int other = 0; other < kSkinCount; ++other)
        TileSet(other).clear();
    TileSet(skin) = std::move(set);
}

std::shared_ptr<Sprite> ResourceManager::GetSpriteTiles(int indexTemp) {
    int skin = SelectedSkinNum >= 1 && SelectedSkinNum < kSkinCount ? SelectedSkinNum : 0;
    if (TileSet(skin).empty() && skin != failedSkin_) LoadSkin(skin);
    if (skin == failedSkin_) skin = 0;
    const std::vector<std::shared_ptr<Sprite>>& set = TileSet(skin);
    if (indexTemp < 0 || indexTemp >= static_cast<int>(set.size())) return nullptr;
    return set[indexTemp];
}

void ResourceManager::ListFields(Fields& f) {
    f.Value(QV_FIELD(SelectedSkinNum));
}

}  // namespace qv
