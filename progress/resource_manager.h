#pragma once
// Every picture table the game draws from: the five tile sets (one picture per tile type in each skin)
// and the item icons.

#include <memory>
#include <vector>

#include "core/rules/board_rules.h"
#include "platform/scene.h"
#include "platform/sprite.h"

namespace qv {

class ResourceManager : public Behaviour, public SingleInstance<ResourceManager> {
  public:
    static constexpr int kSkinCount = 5;
    static constexpr int kTileTypes = rules::kTypeCount;
    static constexpr int kItemCount = 4;

    std::string_view TypeName() const override { return "ResourceManager"; }
    bool IsManager() const override { return true; }
    // The pictures are loaded when the scene is built, so a missing one stops the start-up.
    void Awake() override;
    void ListFields(Fields& f) override;

    // The picture of a tile type in the skin in use: spriteTiles1..4 for skins 1..4, spriteTiles otherwise.
    std::shared_ptr<Sprite> GetSpriteTiles(int indexTemp) const;

    int SelectedSkinNum = 0;
    std::vector<std::shared_ptr<Sprite>> spriteTiles, spriteTiles1, spriteTiles2, spriteTiles3, spriteTiles4;
    std::vector<std::shared_ptr<Sprite>> spriteItems;  // spriteItem1..4, the items' reward icons
};

}  // namespace qv
