#pragma once
// The chapter gallery's choices that need no screen: which chapter it opens on, and what an unlock gift is
// (its kind, the picture table it shows from and its size), with the stages whose first clear gives one.

namespace qv::rules {

// The chapter for a number given by a button: within 1..76.
int GalleryChapterOfNumber(int stageTemp);
// The chapter of the progress, `lastStage` the last cleared stage index (-1 for none): the next stage's
// chapter, or with `isClearCall` the chapter of the stage just cleared (the clear is recorded before).
int GalleryChapterOfProgress(int lastStage, bool isClearCall);

enum class GiftKind { Skin, Color, Pattern, ProfileImage };
// Where a gift's picture comes from; None keeps the picture shown before.
enum class GiftPictures { None, TileMain, BGSkin, Profiles };

struct GalleryGift {
    GiftKind kind;
    GiftPictures pictures;
    int entry;      // in `pictures`
    bool isSquare;  // a profile image's 152 x 152, else a skin's 185 x 230
};
// The gift of an unlock index other than -1 (which is no gift at all).
GalleryGift GalleryGiftOf(int unlockIndex);

// The unlock index of the profile image that the first clear of this stage gives, or -1.
int ProfileGiftOfStage(int stageIndex);

}  // namespace qv::rules
