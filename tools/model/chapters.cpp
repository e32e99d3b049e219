/*
 * Converts between stage indexes and chapters by arithmetic: index 39 gives 39 / 20 + 2 = 3, and
 * chapter 3 starts at 60 - 40 = 20.
 */
#include "tools/model/chapters.h"

namespace qv::model {

int ChapterOf(int stageIndex) {
    if (stageIndex < 8) return 1;
    if (stageIndex < 20) return 2;
    return stageIndex / 20 + 2;
}

int ChapterStart(int chapter) {
    if (chapter <= 1) return 0;
    if (chapter == 2) return 8;
    return 20 * chapter - 40;
}

int ChapterLength(int chapter) {
    if (chapter <= 1) return 8;
    if (chapter == 2) return 12;
    return 20;
}

}  // namespace qv::model
