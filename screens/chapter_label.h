#pragma once
// "CHAPTER 3-12": the chapter and the place of a stage in it, in the UI language. The menu's next-stage
// line and the round's stage label read the same.

#include <string>

#include "progress/data_master.h"

namespace qv {

std::string ChapterStageLabel(DataMaster::LanguageType language, int chapter, int stageInChapter);

}  // namespace qv
