#include "progress/resource_manager.h"

#include <string>

#include "platform/fields.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(ResourceManager);

namespace {
// Tile faces are drawn at build time as tile_<skin>_<type>, two digits for the type.
std::shared_ptr<Sprite> LoadPicture(const std::string& name) {
    std::shared_ptr<Sprite> sprite = Sprite::Load(name);
    if (!sprite) throw SceneError("ResourceManager: the picture \"" + name + "\" is missing");
    return sprite;
}

std::vector<std::shared_ptr<Sprite>> LoadTileSet(int skin) {
    std::vector<std::shared_ptr<Sprite>> set;
    for (int type = 0; type < ResourceManager::kTileTypes; ++type) {
        const std::string name =
            "tile_" + std::to_string(skin) + "_" + (type < 10 ? "0" : "") + std::to_string(type);
        set.push_back(LoadPicture(name));
    }
    return set;
}
}  // namespace

void ResourceManager::Awake() {
    spriteTiles = LoadTileSet(0);
    spriteTiles1 = LoadTileSet(1);
    spriteTiles2 = LoadTileSet(2);
    spriteTiles3 = LoadTileSet(3);
    spriteTiles4 = LoadTileSet(4);
    spriteItems.clear();
    for (int item = 1; item <= kItemCount; ++item)
        spriteItems.push_back(LoadPicture("item_" + std::to_string(item)));
}

std::shared_ptr<Sprite> ResourceManager::GetSpriteTiles(int indexTemp) const {
    const std::vector<std::shared_ptr<Sprite>>* set = &spriteTiles;
    switch (SelectedSkinNum) {
        case 1:
            set = &spriteTiles1;
            break;
        case 2:
            set = &spriteTiles2;
            break;
        case 3:
            set = &spriteTiles3;
            break;
        case 4:
            set = &spriteTiles4;
            break;
        default:
            break;
    }
    if (indexTemp < 0 || indexTemp >= static_cast<int>(set->size())) return nullptr;
    return (*set)[indexTemp];
}

void ResourceManager::ListFields(Fields& f) {
    f.Value(QV_FIELD(SelectedSkinNum));
}

}  // namespace qv
