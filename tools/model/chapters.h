#pragma once
// How the game groups its 1,500 stages into 76 chapters: chapter 1 holds stage indexes 0..7, chapter 2
// holds 8..19, every later chapter twenty stages.

namespace qv::model {

constexpr int kStageCount = 1500;

int ChapterOf(int stageIndex);  // 1-based
int ChapterStart(int chapter);  // the chapter's first stage index
int ChapterLength(int chapter);

}  // namespace qv::model
