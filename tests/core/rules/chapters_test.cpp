// The chapters' bounds: every stage index in exactly one chapter, the chapters one after another.
#include <gtest/gtest.h>

#include <utility>

#include "core/rules/chapters.h"

namespace qv::rules {
namespace {

// Looks up the chapter of stage indices picked mostly at chapter edges, then checks that the
// chapter's start and length agree with the lookup on both sides of the boundary.
TEST(Chapters, StagesFallIntoTheirChapters) {
    const std::pair<int, int> cases[] = {{-1, 1}, {0, 1},  {7, 1},  {8, 2},     {19, 2},   {20, 3},
                                         {39, 3}, {40, 4}, {59, 4}, {1480, 76}, {1499, 76}};
    for (const auto& [stage, chapter] : cases) {
        EXPECT_EQ(ChapterOf(stage), chapter) << "stage index " << stage;
        // Index -1 counts as chapter 1 but is no stage of it, so the range checks below would not
        // hold.
        if (stage < 0) continue;
        EXPECT_LE(ChapterStart(chapter), stage);
        EXPECT_LT(stage, ChapterStart(chapter) + ChapterLength(chapter));
        EXPECT_EQ(ChapterOf(ChapterStart(chapter)), chapter);
        if (chapter > 1) {
            EXPECT_EQ(ChapterOf(ChapterStart(chapter) - 1), chapter - 1);
        }
    }
    EXPECT_EQ(ChapterStart(kChapterCount) + ChapterLength(kChapterCount), kStageCount);
}

}  // namespace
}  // namespace qv::rules
