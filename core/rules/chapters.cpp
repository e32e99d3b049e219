/*
 * Converts between stage indexes and 1-based chapters by plain arithmetic, treating the two
 * shorter opening chapters as special cases.
 */
#include "core/rules/chapters.h"

#include <algorithm>

namespace qv::rules {
namespace {

constexpr int kFirstChapterLength = 8;
constexpr int kSecondChapterLength = 12;
constexpr int kChapterLength = 20;
constexpr int kThirdChapterStart = kFirstChapterLength + kSecondChapterLength;

}  // namespace

int ChapterOf(int stageIndex) {
    if (stageIndex < kFirstChapterLength) return 1;
    if (stageIndex < kThirdChapterStart) return 2;
    // Index 45 gives 3 + 25 / 20 = 4, with the division rounding down.
    return 3 + (stageIndex - kThirdChapterStart) / kChapterLength;
}

int ChapterStart(int chapter) {
    if (chapter <= 1) return 0;
    if (chapter == 2) return kFirstChapterLength;
    return kThirdChapterStart + kChapterLength * (chapter - 3);
}

int ChapterLength(int chapter) {
    if (chapter <= 1) return kFirstChapterLength;
    if (chapter == 2) return kSecondChapterLength;
    return kChapterLength;
}

int ChapterStagesUpTo(int chapter, int stageIndex) {
    // The + 1 counts stageIndex itself: index 25 in chapter 3 gives 6, while a chapter not yet
    // reached clamps to 0.
    return std::clamp(stageIndex - ChapterStart(chapter) + 1, 0, ChapterLength(chapter));
}

}  // namespace qv::rules
