// The daily bonus: what its calendar and badge show for the stored day and date against today's, and what
// a claim pays and stores, across days skipped, a year's end and a clock set back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/element.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "progress/player_info_manager.h"
#include "progress/stored_keys.h"
#include "services/ad_manager.h"
#include "support/headless_game.h"
#include "support/stored.h"

namespace qv {
namespace {

// Shown elements of a row of seven as '1', hidden as '0': "1000000" is day 0 alone.
std::string Shown(const std::vector<Element*>& days) {
    std::string out;
    for (const Element* day : days)
        out += day->activeSelf() ? '1' : '0';
    return out;
}

struct Display {
    bool badge;
    std::string slots, covers, locks;
    friend bool operator==(const Display&, const Display&) = default;
};
void PrintTo(const Display& d, std::ostream* os) {
    *os << "badge " << d.badge << " slots " << d.slots << " covers " << d.covers << " locks " << d.locks;
}

class DailyTest : public ::testing::Test {
  protected:
    // Starts the main scene on this local date (yyyymmdd), as a launch of the app that day does.
    PlayerInfoManager& StartAppOn(int date) {
        EXPECT_TRUE(
            System::SetClockOverride(System::DateTime{date / 10000, date / 100 % 100, date % 100, 9, 30, 0}));
        System::SetLanguageOverride("en");
        SceneManager::Get().LoadScene("MainScene");
        game.Frames(1);
        return Instance<PlayerInfoManager>();
    }
    static void Store(int day, int date) {
        keys::DailyRewardNum.Write(day);
        keys::DailyRewardTime.Write(date);
        Prefs::Save();
    }
    static Display Seen(const PlayerInfoManager& player) {
        return {player.objDailyNoti->activeSelf(), Shown(player.objDailySlots), Shown(player.objDailyCovers),
                Shown(player.objDailyLocks)};
    }
    static int ItemTotal(const PlayerInfoManager& player) {
        return player.item1Count + player.item2Count + player.item3Count + player.item4Count;
    }
    // The claim as its button makes it; what it paid.
    static int Claim(PlayerInfoManager& player) {
        const int before = ItemTotal(player);
        player.CallRewardAdDailyRandom();
        return ItemTotal(player) - before;
    }
    test::HeadlessGame game;
};

TEST_F(DailyTest, ANewPlayersClaimPaysTwoOfOneItemAndStoresDayOneWithToday) {
    PlayerInfoManager& player = StartAppOn(20240305);
    EXPECT_EQ(Seen(player), (Display{true, "1000000", "0111111", "0000000"}));

    const int before[] = {player.item1Count, player.item2Count, player.item3Count, player.item4Count};
    EXPECT_EQ(Claim(player), 2);
    const int after[] = {player.item1Count, player.item2Count, player.item3Count, player.item4Count};
    int itemsRaised = 0;
    for (int i = 0; i < 4; ++i)
        itemsRaised += after[i] != before[i];
    EXPECT_EQ(itemsRaised, 1);
    EXPECT_TRUE(player.IsActiveRewardResultPopup());
    EXPECT_TRUE(Instance<AdManager>().IsAdDailyItem());

    EXPECT_EQ(test::Stored(keys::DailyRewardNum), 1);
    EXPECT_EQ(test::Stored(keys::DailyRewardTime), 20240305);
    EXPECT_EQ(Seen(player), (Display{false, "0000000", "0111111", "1000000"}));
}

// What the calendar shows as the app starts, for the stored day and date and today's date.
TEST_F(DailyTest, TheCalendarFollowsTheStoredDayAndDate) {
    const struct Case {
        const char* what;
        int day, date, today;
        Display seen;
    } cases[] = {
        {"a fresh install", 0, 0, 20240305, {true, "1000000", "0111111", "0000000"}},
        {"claimed earlier today", 3, 20240305, 20240305, {false, "0000000", "0001111", "1110000"}},
        {"the day after the cycle's end", 0, 20240304, 20240305, {true, "1000000", "0111111", "0000000"}},
        {"days skipped: only the next", 2, 20240220, 20240305, {true, "0010000", "0001111", "1100000"}},
        {"a new year after the last day", 4, 20241231, 20250101, {true, "0000100", "0000011", "1111000"}},
        {"the clock set back", 3, 20240310, 20240305, {false, "0000000", "0001111", "1110000"}},
        {"a stored day past the cycle", 9, 20240304, 20240305, {true, "0000000", "0000000", "1111111"}},
        {"a stored day below the cycle", -2, 20240304, 20240305, {true, "0000000", "1111111", "0000000"}},
    };
    for (const Case& c : cases) {
        Store(c.day, c.date);
        EXPECT_EQ(Seen(StartAppOn(c.today)), c.seen) << c.what;
    }
}

// A claim pays the day table's amount, or 1 for a day outside the cycle, and stores the next day with today.
TEST_F(DailyTest, AClaimPaysItsDayAndMovesTheCycleOn) {
    const struct Case {
        int day;
        int pays, next;
    } cases[] = {{0, 2, 1}, {1, 2, 2}, {2, 4, 3}, {5, 6, 6}, {6, 10, 0}, {9, 1, 0}, {-2, 1, -1}};
    for (const Case& c : cases) {
        Store(c.day, 20240301);
        PlayerInfoManager& player = StartAppOn(20240305);
        EXPECT_EQ(Claim(player), c.pays) << "day " << c.day;
        EXPECT_EQ(test::Stored(keys::DailyRewardNum), c.next) << "day " << c.day;
        EXPECT_EQ(test::Stored(keys::DailyRewardTime), 20240305) << "day " << c.day;
        EXPECT_FALSE(player.objDailyNoti->activeSelf()) << "day " << c.day;
        EXPECT_EQ(Shown(player.objDailySlots), "0000000") << "day " << c.day;
    }
}

TEST_F(DailyTest, AfterTheCyclesLastDayTheNextDayOpensDayZeroWithNoLocks) {
    Store(6, 20240304);
    EXPECT_EQ(Claim(StartAppOn(20240305)), 10);
    EXPECT_EQ(Seen(Instance<PlayerInfoManager>()), (Display{false, "0000000", "1111111", "0000000"}));
    EXPECT_EQ(Seen(StartAppOn(20240306)), (Display{true, "1000000", "0111111", "0000000"}));
}

TEST_F(DailyTest, AClaimOnTheYearsLastDayIsFollowedByOneOnTheNextYearsFirst) {
    Store(2, 20241230);
    EXPECT_EQ(Claim(StartAppOn(20241231)), 4);
    EXPECT_EQ(test::Stored(keys::DailyRewardTime), 20241231);
    PlayerInfoManager& player = StartAppOn(20250101);
    EXPECT_EQ(Shown(player.objDailySlots), "0001000");
    EXPECT_EQ(Claim(player), 4);
    EXPECT_EQ(test::Stored(keys::DailyRewardTime), 20250101);
}

// The badge goes as the popup opens, though the claim still waits.
TEST_F(DailyTest, OpeningThePopupHidesTheBadge) {
    PlayerInfoManager& player = StartAppOn(20240305);
    ASSERT_TRUE(player.objDailyNoti->activeSelf());
    player.ShowDailyPopup();
    EXPECT_TRUE(player.IsActiveDailyPopup());
    EXPECT_FALSE(player.objDailyNoti->activeSelf());
    EXPECT_EQ(Shown(player.objDailySlots), "1000000");
}

}  // namespace
}  // namespace qv
