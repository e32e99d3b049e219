#include "core/rules/gallery.h"

#include <algorithm>

#include "core/rules/chapters.h"
#include "core/rules/profile_unlocks.h"

namespace qv::rules {
namespace {

// The first clear of the stage where profile cover k lifts gives gift 300 + k (cover 18, image 1's, has
// none).
constexpr int kFirstProfileGift = 300;
constexpr int kNoGift = -1;

// Ranges of the unlock index.
constexpr int kSkinEnd = 100, kColorEnd = 200, kPatternEnd = 300;
constexpr int kTileMainCount = 3;
// Colour 100 shows wall 1, colours 101..106 walls 3..8; profile gifts 300..317 show profile images 2..19.
constexpr int kFirstColor = 100, kFirstColorPicture = 1;
constexpr int kColorPictureFrom = 101, kColorPictureTo = 106, kColorPictureFirstEntry = 3;
constexpr int kProfilePictureTo = 317, kProfilePictureFirstEntry = 2;
// The profile image that the first stages give, before any chapter gift.
constexpr int kEarlyProfileGift = 999, kEarlyProfilePicture = 1;

int ClampToStages(int stage) {
    return std::clamp(stage, 1, kStageCount);
}

}  // namespace

int GalleryChapterOfNumber(int stageTemp) {
    return std::min(ClampToStages(stageTemp), kChapterCount);
}

int GalleryChapterOfProgress(int lastStage, bool isClearCall) {
    const int s = ClampToStages(isClearCall ? lastStage - 1 : lastStage);
    // The chapter of stage index s + 1.
    return std::min(ChapterOf(s + 1), kChapterCount);
}

GalleryGift GalleryGiftOf(int unlockIndex) {
    const bool isSquare = unlockIndex >= kPatternEnd;
    if (unlockIndex < 0) return {GiftKind::ProfileImage, GiftPictures::None, 0, isSquare};
    if (unlockIndex < kTileMainCount) return {GiftKind::Skin, GiftPictures::TileMain, unlockIndex, isSquare};
    if (unlockIndex < kSkinEnd) return {GiftKind::Skin, GiftPictures::None, 0, isSquare};
    if (unlockIndex == kFirstColor)
        return {GiftKind::Color, GiftPictures::BGSkin, kFirstColorPicture, isSquare};
    if (unlockIndex >= kColorPictureFrom && unlockIndex <= kColorPictureTo)
        return {GiftKind::Color, GiftPictures::BGSkin,
                kColorPictureFirstEntry + unlockIndex - kColorPictureFrom, isSquare};
    if (unlockIndex < kColorEnd) return {GiftKind::Color, GiftPictures::None, 0, isSquare};
    if (unlockIndex < kPatternEnd) return {GiftKind::Pattern, GiftPictures::None, 0, isSquare};
    if (unlockIndex <= kProfilePictureTo)
        return {GiftKind::ProfileImage, GiftPictures::Profiles,
                kProfilePictureFirstEntry + unlockIndex - kPatternEnd, isSquare};
    if (unlockIndex == kEarlyProfileGift)
        return {GiftKind::ProfileImage, GiftPictures::Profiles, kEarlyProfilePicture, isSquare};
    return {GiftKind::ProfileImage, GiftPictures::None, 0, isSquare};
}

int ProfileGiftOfStage(int stageIndex) {
    for (int cover = 0; cover < kProfileCoverCount; ++cover)
        if (cover != kFirstProfileCover && kProfileCovers[cover].shownBelow == stageIndex)
            return kFirstProfileGift + cover;
    return kNoGift;
}

}  // namespace qv::rules
