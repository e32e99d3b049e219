#pragma once
// The texts with numbers, and the few words other managers choose, in each UI language: read from
// assets/text/formats.tsv, beside the captions. "{0}" and "{1}" stand for the numbers.

#include <string>

#include "core/rules/gallery.h"
#include "progress/data_master.h"

namespace qv {

// "CHAPTER 3": the clear popup's chapter card.
std::string ChapterLabel(DataMaster::LanguageType language, int chapter);
// "CHAPTER 3-12": the menu's next-stage line and the round's stage label.
std::string ChapterStageLabel(DataMaster::LanguageType language, int chapter, int stageInChapter);
// The player's name until one is given: "Player".
std::string DefaultUserId(DataMaster::LanguageType language);
// The reward result's claim button: "Claim".
std::string RewardClaimCaption(DataMaster::LanguageType language);
// "Unlocks at Chapter 5": the notice on a theme or profile slot that is not yet open.
std::string UnlockAtChapterCaption(DataMaster::LanguageType language, int chapter);

// "NEW SKIN": the kind of the gallery's unlock gift.
std::string GalleryGiftCaption(DataMaster::LanguageType language, rules::GiftKind kind);

// Reads the table now, so a broken file is reported as the game starts; throws LanguageTableError.
void LoadFormats();

}  // namespace qv
