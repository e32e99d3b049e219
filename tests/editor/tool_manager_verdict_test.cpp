// The verdict beside the count follows the grid as it is edited, worked out while the editor runs on.

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/ui.h"
#include "support/editor_scene.h"

namespace qv::test {
namespace {

class ToolVerdictTest : public EditorSceneTest {
  protected:
    std::string Verdict() { return tool().textVerdict->text(); }
    // Until the words are a verdict's; the judging runs on its own thread, so the frames wait for it.
    std::string SettledVerdict() {
        EXPECT_TRUE(headless::RunUntil([&] { return Verdict() != kJudgingText; }, 600));
        return Verdict();
    }
};

TEST_F(ToolVerdictTest, TheWordsFollowTheGridAndTheTypeField) {
    Open(std::string(1260, '0') + "C," + std::string(1260, '0') + "C");
    tool().OnClickedStageUpButton();
    EXPECT_EQ(SettledVerdict(), "The grid is empty");
    for (int cell : {0, 1, 2, 3})
        TapCell(1, cell);
    EXPECT_EQ(SettledVerdict(), "Not a multiple of three: 4 tiles");

    // Six tiles side by side, of two types: every deal is won.
    for (int cell : {4, 5})
        TapCell(1, cell);
    TypeInto(tool().inputTileType, "2");
    tool().OnEndEditTileType();
    EXPECT_EQ(SettledVerdict(), "Solver wins 12 of 12 deals \u00b7 bot wins 12 of 12");

    // The first stage deals its own 24 tiles, so six cannot be dealt in threes there.
    tool().OnClickedStageDownButton();
    for (int cell : {0, 1, 2, 3, 4, 5})
        TapCell(1, cell);
    EXPECT_EQ(SettledVerdict(), "These types cannot be dealt in threes: stage 0 needs 24 tiles or more");
}

}  // namespace
}  // namespace qv::test
