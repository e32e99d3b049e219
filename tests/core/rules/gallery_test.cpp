// The stages whose first clear gives a profile image, and the gift each gives.

#include "core/rules/gallery.h"

#include "core/rules/chapters.h"

#include <gtest/gtest.h>

namespace qv::rules {
namespace {

TEST(GalleryGiftTest, EighteenStagesGiveTheProfileImagesInOrderAndNoOtherStageDoes) {
    constexpr int kGiftStages[] = {59,  139, 219, 279, 339, 399, 459, 499, 539,
                                   559, 579, 599, 619, 639, 659, 679, 699, 719};
    int gifts = 0;
    for (int stage = -1; stage <= kStageCount; ++stage) {
        const int gift = ProfileGiftOfStage(stage);
        if (gift == -1) continue;
        ASSERT_LT(gifts, 18) << stage;
        EXPECT_EQ(stage, kGiftStages[gifts]);
        EXPECT_EQ(gift, 300 + gifts);
        ++gifts;
    }
    EXPECT_EQ(gifts, 18);
}

}  // namespace
}  // namespace qv::rules
