// The stored player state: first-run defaults, the last cleared stage, stored values out of range, the
// chapter arithmetic and the item stock.

#include "progress/player_info_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <utility>

#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "progress/stored_keys.h"
#include "support/headless_game.h"
#include "support/stored.h"

namespace qv {
namespace {

class PlayerInfoTest : public ::testing::Test {
  protected:
    // Starts the main scene over what the store holds now, as a launch of the app does.
    PlayerInfoManager& StartApp() {
        System::SetLanguageOverride("en");
        SceneManager::Get().LoadScene("MainScene");
        game.Frames(1);
        return Instance<PlayerInfoManager>();
    }
    test::HeadlessGame game;
};

TEST_F(PlayerInfoTest, AFreshInstallGetsFiveOfEachItemAndStartsAtTheFirstStage) {
    PlayerInfoManager& player = StartApp();
    EXPECT_EQ(player.GetLastStage(), -1);
    EXPECT_FALSE(player.IsClearMax);
    EXPECT_EQ(player.currentStageNum, 0);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(player.ItemCount(n), 5);
        EXPECT_EQ(test::Stored(keys::ItemCount, n), 5);
    }
    EXPECT_EQ(test::Stored(keys::FirstLogin), 1);
    EXPECT_EQ(player.userId, "Player");
    EXPECT_FALSE(Prefs::HasKey(keys::UserID.name));
}

TEST_F(PlayerInfoTest, FirstRunRaisesOnlyLowCountsAndALaterRunTouchesNone) {
    keys::ItemCount.Write(1, 7);
    keys::ItemCount.Write(2, 4);
    PlayerInfoManager& first = StartApp();
    EXPECT_EQ(first.item1Count, 7);
    EXPECT_EQ(first.item2Count, 5);

    keys::ItemCount.Write(3, 1);
    PlayerInfoManager& second = StartApp();
    EXPECT_EQ(second.item3Count, 1);
}

struct LastStageCase {
    const char* what;
    std::function<void()> store;
    int last;
    bool clearMax;
    int current;
};

class LastStageTest : public PlayerInfoTest, public ::testing::WithParamInterface<LastStageCase> {};

TEST_P(LastStageTest, ReadsAsTheGameUsesIt) {
    GetParam().store();
    PlayerInfoManager& player = StartApp();
    EXPECT_EQ(player.GetLastStage(), GetParam().last);
    EXPECT_EQ(player.IsClearMax, GetParam().clearMax);
    EXPECT_EQ(player.currentStageNum, GetParam().current);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, LastStageTest,
    ::testing::Values(LastStageCase{"Absent", [] {}, -1, false, 0},
                      LastStageCase{"Stage1498", [] { keys::LastStageNum.Write(1498); }, 1498, false, 1499},
                      LastStageCase{"Stage1499", [] { keys::LastStageNum.Write(1499); }, 1498, true, 1499},
                      // Out of range or of the wrong kind: a damaged or edited store.
                      LastStageCase{"Stage99999", [] { keys::LastStageNum.Write(99999); }, 1498, true, 1499},
                      LastStageCase{"Minus7", [] { keys::LastStageNum.Write(-7); }, -1, false, 0},
                      LastStageCase{"Text", [] { Prefs::SetString(keys::LastStageNum.name, "12"); }, -1,
                                    false, 0}),
    [](const ::testing::TestParamInfo<LastStageCase>& param) { return std::string(param.param.what); });

TEST_F(PlayerInfoTest, AStoredCountOutOfRangeReadsAsTheNearestOneTheGameCanHold) {
    constexpr int kMax = PlayerInfoManager::iItemCountMax;
    // One case per item: what is stored, what the game reads.
    const std::pair<int, int> cases[] = {{-3, 0}, {INT_MIN, 0}, {kMax, kMax}, {INT_MAX, kMax}};
    keys::FirstLogin.Write(1);
    for (int n = 1; n <= 4; ++n)
        keys::ItemCount.Write(n, cases[n - 1].first);
    PlayerInfoManager& player = StartApp();
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(player.ItemCount(n), cases[n - 1].second) << "stored " << cases[n - 1].first;
}

TEST_F(PlayerInfoTest, OnlyAClearBeyondTheLastOneIsStored) {
    keys::LastStageNum.Write(10);
    PlayerInfoManager& player = StartApp();
    player.currentStageNum = 4;
    player.SaveLastStageNum();
    EXPECT_EQ(test::Stored(keys::LastStageNum), 10);

    player.currentStageNum = 11;
    player.SaveLastStageNum();
    EXPECT_EQ(test::Stored(keys::LastStageNum), 11);

    // With everything cleared, clearing the last stage again counts as new and writes it again.
    keys::LastStageNum.Write(1499);
    player.currentStageNum = 1499;
    player.SaveLastStageNum();
    EXPECT_EQ(test::Stored(keys::LastStageNum), 1499);
}

TEST_F(PlayerInfoTest, StageSettersStopAtTheLastStage) {
    PlayerInfoManager& player = StartApp();
    for (int asked : {2000, 1500}) {
        player.ChangeCurrentStageNum(asked);
        EXPECT_EQ(player.currentStageNum, 1499) << asked;
    }
    player.AddCurrentStageNum();
    EXPECT_EQ(player.currentStageNum, 1499);
    player.ChangeCurrentStageNum(1498);
    player.AddCurrentStageNum();
    EXPECT_EQ(player.currentStageNum, 1499);
}

TEST(ChapterArithmeticTest, ChapterOfTheStageAfter) {
    const std::pair<int, int> cases[] = {{-1, 1}, {6, 1},  {7, 2},  {18, 2},
                                         {19, 3}, {38, 3}, {39, 4}, {1498, 76}};
    for (auto [stage, chapter] : cases)
        EXPECT_EQ(PlayerInfoManager::GetChapterNum(stage), chapter) << stage;
}

TEST(ChapterArithmeticTest, ClearedStagesOfAChapter) {
    struct Case {
        int chapter, stage, cleared;
    };
    const Case cases[] = {{1, -1, 0}, {1, 6, 7},  {1, 100, 8}, {2, 7, 0},
                          {2, 8, 1},  {3, 20, 1}, {3, 39, 20}, {5, 79, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayerInfoManager::GetChapterStageNum(c.chapter, c.stage), c.cleared)
            << c.chapter << ", " << c.stage;
}

TEST_F(PlayerInfoTest, CountsStopRisingAt999AndNeverGoBelowZero) {
    PlayerInfoManager& player = StartApp();
    player.item1Count = 998;
    player.ChargeItemRewardAd(0, 2);
    EXPECT_EQ(player.item1Count, 1000);
    EXPECT_EQ(test::Stored(keys::ItemCount, 1), 1000);
    player.item1Count = 999;
    player.ChargeItemRewardAd(0, 2);
    player.AddItemCount(1);
    EXPECT_EQ(player.item1Count, 999);

    player.item2Count = 0;
    player.ReduceItemCount(2);
    EXPECT_EQ(player.item2Count, 0);
    player.ReduceItemCount(5);  // no such item
    player.ChargeItemRewardAd(4, 2);
    EXPECT_EQ(player.item4Count, 5);
}

TEST_F(PlayerInfoTest, ChargeItemAllTopsUpToTheFloors) {
    PlayerInfoManager& player = StartApp();
    player.item1Count = 2;
    player.item2Count = 1;
    player.item3Count = 0;
    player.item4Count = 3;
    player.ChargeItemAll();
    EXPECT_EQ(player.item1Count, 3);
    EXPECT_EQ(player.item2Count, 2);
    EXPECT_EQ(player.item3Count, 1);
    EXPECT_EQ(player.item4Count, 3);
    EXPECT_EQ(test::Stored(keys::ItemCount, 3), 1);
}

TEST_F(PlayerInfoTest, TheStarBoxRewardPaysThreeOfTheFirstItemWithItsLook) {
    PlayerInfoManager& player = StartApp();
    player.ShowRewardResultPopup(true, 3, 1);
    EXPECT_EQ(player.item1Count, 8);
    EXPECT_TRUE(player.IsActiveRewardResultPopup());
    EXPECT_EQ(player.textRewardResult1->text(), "x3");
    EXPECT_EQ(player.imageRewardResult1->element()->color, (Color{0.196f, 0.573f, 1, 1}));
    EXPECT_TRUE(player.objRewardDoubleButton->activeSelf());
    // The OK button waits 0.8 s, so the reward is seen before it can be closed.
    EXPECT_FALSE(player.objRewardOKButton->activeSelf());
    game.RunFor(0.8);
    EXPECT_TRUE(player.objRewardOKButton->activeSelf());
}

TEST_F(PlayerInfoTest, TheBonusSlotShowsWhatTheBonusPays) {
    PlayerInfoManager& player = StartApp();
    player.ShowRewardResultPopup(true, 3, 1);
    const int before = player.item1Count + player.item2Count + player.item3Count + player.item4Count;
    player.ShowRewardResultDouble();
    const int paid = player.item1Count + player.item2Count + player.item3Count + player.item4Count - before;
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(player.textRewardResult2->text(), "x1");
}

}  // namespace
}  // namespace qv
