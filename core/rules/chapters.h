#pragma once
// How the 1,500 stages group into 76 chapters: chapter 1 holds stage indexes 0..7, chapter 2 holds 8..19,
// every later chapter c the twenty from 20 * c - 40.

namespace qv::rules {

constexpr int kStageCount = 1500;
constexpr int kChapterCount = 76;

// The chapter (1-based) of a stage index; a negative index lies in chapter 1.
int ChapterOf(int stageIndex);
int ChapterStart(int chapter);  // the chapter's first stage index
int ChapterLength(int chapter);
// How many stages of the chapter have an index <= stageIndex, within 0..its length.
int ChapterStagesUpTo(int chapter, int stageIndex);

}  // namespace qv::rules
