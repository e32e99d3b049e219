#pragma once
// "CHAPTER 3" and "CHAPTER 3-12": a chapter, and the place of a stage in it, in the UI language. The menu's
// next-stage line and the round's stage label read the same; the clear popup names the chapter alone.

#include <string>

#include "progress/data_master.h"

namespace qv {

std::string ChapterLabel(DataMaster::LanguageType language, int chapter);
std::string ChapterStageLabel(DataMaster::LanguageType language, int chapter, int stageInChapter);

}  // namespace qv
