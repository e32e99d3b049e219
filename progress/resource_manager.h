#pragma once
// Every picture table the game draws from: the five tile sets (one picture per tile type in each skin),
// the item icons, the icons of the music and sound switches, the chapters' pictures, the walls and the
// previews of the skins the chapter gifts give. Only the skin in use has its tile set loaded: the faces of
// a skin, with the cover and the shadow its tiles wear, are regions of one sheet, read when the skin is
// first asked for and let go when another one is.

#include <memory>
#include <vector>

#include "core/rules/board_rules.h"
#include "platform/scene.h"
#include "platform/sprite.h"

namespace qv {

class Image;

class ResourceManager : public Behaviour, public SingleInstance<ResourceManager> {
  public:
    static constexpr int kSkinCount = 5;
    static constexpr int kTileTypes = rules::kTypeCount;
    static constexpr int kItemCount = 4;
    static constexpr int kWallCount = 25;
    // The skins the chapter gifts 0, 1 and 2 give, whose previews spriteTileMain holds in that order.
    static constexpr int kGiftSkins[] = {1, 2, 4};
    // Profile images, entry 0 the default one.
    static constexpr int kProfileCount = 20;

    std::string_view TypeName() const override { return "ResourceManager"; }
    bool IsManager() const override { return true; }
    // The pictures are loaded when the scene is built, so a missing one stops the start-up.
    void Awake() override;
    void ListFields(Fields& f) override;

    // The picture of a tile type in the skin in use: spriteTiles1..4 for skins 1..4, spriteTiles otherwise.
    // A skin whose sheet cannot be read says so once and shows the base set.
    std::shared_ptr<Sprite> GetSpriteTiles(int indexTemp);
    // The cover laid over a covered tile and the shadow under every tile, from the same sheet as the faces
    // of the skin in use, so a tile's three pictures draw from one texture.
    std::shared_ptr<Sprite> GetSpriteTileCover();
    std::shared_ptr<Sprite> GetSpriteTileShadow();
    // Puts chapter n's picture on the image; a chapter without a picture leaves the image as it was.
    void ShowChapterPicture(int chapter, Image& picture) const;

    // What a skin's sheet is cut into.
    struct SkinPictures {
        std::vector<std::shared_ptr<Sprite>> faces;
        std::shared_ptr<Sprite> cover, shadow;
    };

    int SelectedSkinNum = 0;
    std::vector<std::shared_ptr<Sprite>> spriteTiles, spriteTiles1, spriteTiles2, spriteTiles3, spriteTiles4;
    std::vector<std::shared_ptr<Sprite>> spriteItems;  // spriteItem1..4, the items' reward icons
    std::shared_ptr<Sprite> spriteMusicOff, spriteMusicOn, spriteSoundOff, spriteSoundOn;
    // One picture per chapter, entry n - 1 for chapter n. Only their sizes are read at start: a picture's
    // pixels are decoded when it is first drawn.
    std::vector<std::shared_ptr<Sprite>> spriteChapters;
    // The walls behind the menu and the round, the previews of the skins a chapter clear gives (those of
    // kGiftSkins), and the profile images (entry 0 the default one). Like the chapters' pictures, the walls
    // and previews are read for their sizes only, until first drawn.
    std::vector<std::shared_ptr<Sprite>> spriteBGSkin, spriteTileMain, spriteProfiles;

  private:
    // The set of skin 1..4, or of the base skin for any other number.
    std::vector<std::shared_ptr<Sprite>>& TileSet(int skin);
    // Makes `skin`'s set the one loaded, letting the others go; a skin whose sheet is bad is noted and the
    // base set kept in its stead.
    void LoadSkin(int skin);
    // Makes `pictures` the loaded ones, as `skin`'s.
    void Keep(int skin, SkinPictures pictures);
    // The skin whose pictures are shown, loading them when they are not yet.
    int SkinInUse();

    int failedSkin_ = -1;                     // the skin whose sheet was found bad, not read again
    std::shared_ptr<Sprite> cover_, shadow_;  // the loaded skin's
};

}  // namespace qv
