// The daily bonus: one claim a calendar day over a cycle of seven days, its popup's calendar and the badge
// on the menu's daily button.

#include <array>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/popup.h"
#include "platform/prefs.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "progress/stored_keys.h"
#include "services/ad_manager.h"
#include "services/analytics_manager.h"

namespace qv {

namespace {

// What each day of the cycle pays of the one drawn item.
constexpr std::array<int, PlayerInfoManager::iDailyRewardDays> kDailyRewardAmounts = {2, 2, 4, 4, 6, 6, 10};
// A stored day outside the cycle (a damaged or edited store) still pays something.
constexpr int kDailyRewardOutOfCycle = 1;

// Today's local date as the number yyyymmdd, so that dates compare as numbers. The year, month and day come
// from one reading of the clock: read apart, a claim just at midnight could join one day's year and month
// to the next day's day.
int TodayDateNumber() {
    const System::DateTime now = System::Now();
    return now.year * 10000 + now.month * 100 + now.day;
}

void ShowEach(const std::vector<Element*>& days, auto&& isShown) {
    for (size_t i = 0; i < days.size(); ++i)
        days[i]->SetActive(isShown(static_cast<int>(i)));
}

}  // namespace

void PlayerInfoManager::ListDailyFields(Fields& f) {
    f.Ref(QV_FIELD(objPopupDaily));
    f.Children(QV_FIELD(objDailySlots), iDailyRewardDays);
    f.Children(QV_FIELD(objDailyCovers), iDailyRewardDays);
    f.Children(QV_FIELD(objDailyLocks), iDailyRewardDays);
    f.Children(QV_FIELD(textDailyAmounts), iDailyRewardDays);
    f.Ref(QV_FIELD(objDailyNoti));

    f.Handler(QV_OPERATION(PlayerInfoManager, ShowDailyPopup));
    f.Handler(QV_OPERATION(PlayerInfoManager, HideDailyPopup));
    f.Handler(QV_OPERATION(PlayerInfoManager, CallRewardAdDailyRandom));
}

int PlayerInfoManager::DailyRewardAmount(int day) {
    if (day < 0 || day >= iDailyRewardDays) return kDailyRewardOutOfCycle;
    return kDailyRewardAmounts[static_cast<size_t>(day)];
}

void PlayerInfoManager::ShowDailyPopup() {
    Instance<AnalyticsManager>().SendAnalyticsEvent(AnalyticsManager::EventType::Profile3, 0);
    objDailyNoti->SetActive(false);
    objPopupDaily->Show();
}
void PlayerInfoManager::HideDailyPopup() {
    objPopupDaily->Hide();
}
bool PlayerInfoManager::IsActiveDailyPopup() const {
    return objPopupDaily->IsActive();
}

// Days before n are claimed, day n is claimable once the date has passed the last claim and covered until
// then, and the later days are covered. A stored date later than today (the clock set back) keeps it shut.
void PlayerInfoManager::SetDailyReward() {
    const int last = keys::DailyRewardTime.Read();
    const int today = TodayDateNumber();
    const int n = keys::DailyRewardNum.Read();
    const bool isClaimable = today > last;

    objDailyNoti->SetActive(isClaimable);
    ShowEach(objDailyCovers, [&](int i) { return i > n || (i == n && !isClaimable); });
    ShowEach(objDailySlots, [&](int i) { return i == n && isClaimable; });
    ShowEach(objDailyLocks, [&](int i) { return i < n; });
    for (size_t i = 0; i < textDailyAmounts.size(); ++i)
        textDailyAmounts[i]->SetText("x" + std::to_string(DailyRewardAmount(static_cast<int>(i))));
}

// The claim button exists only while the day is claimable, so the claim itself checks no date.
void PlayerInfoManager::CallRewardAdDailyRandom() {
    Instance<AdManager>().LoadRewardAdDailyRandom();
}

void PlayerInfoManager::OnFinishedRewardAdDailyRandom() {
    const int amount = DailyRewardAmount(keys::DailyRewardNum.Read());
    Instance<AnalyticsManager>().SendAnalyticsEvent(AnalyticsManager::EventType::Profile4, 0);
    ShowRewardResultPopup(true, amount, -1);
    TakeDailyReward();
    SetDailyReward();
}

void PlayerInfoManager::TakeDailyReward() {
    const int today = TodayDateNumber();
    const int n = keys::DailyRewardNum.Read();
    keys::DailyRewardNum.Write(n + 1 >= iDailyRewardDays ? 0 : n + 1);
    keys::DailyRewardTime.Write(today);
    Prefs::Save();
}

}  // namespace qv
