/*
 * Signs the player in to the games service and sends it scores, achievements and requests for its
 * two screens. A screen asked for while signed out starts a sign-in that carries a call index, and
 * OnSignInResult uses that index to open the screen afterwards. IsAuthenticating blocks other
 * requests in the meantime, and the stored LoginLog decides whether an automatic sign-in may be
 * tried.
 */
#include "services/gpg_manager.h"

#include "platform/config.h"
#include "platform/fields.h"
#include "platform/prefs.h"
#include "progress/stored_keys.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(GPGManager);

namespace {
// The values of "LoginLog" besides its default 0, never signed in.
constexpr int kAutomaticPending = 1;
constexpr int kSignInSucceeded = 2;

// What the sign-in was started for; the automatic one opens no screen when it succeeds.
constexpr int kAutomaticLogin = 0;
constexpr int kLoginForLeaderboard = 1;
constexpr int kLoginForAchievements = 2;

constexpr double kUnlockedPercent = 100;
}  // namespace

GPGManager::GPGManager()
    : leaderboardStage(Config::String("gamesService.leaderboardStage")), service_(MakeGamesService()) {
    // The configuration keys count from 0, while OnUnlockAchievement and the listed field names
    // count from 1.
    for (size_t i = 0; i < achievements.size(); ++i)
        achievements[i] = Config::String("gamesService.achievements." + std::to_string(i));
}

void GPGManager::UseService(std::unique_ptr<GamesService> service) {
    service_ = std::move(service);
    // The replaced service may have had a sign-in pending; if the flag stayed set, no further
    // sign-in could start.
    IsAuthenticating = false;
}

void GPGManager::LoginGamesService(int callIndex) {
    if (Authenticated() || IsAuthenticating) return;
    if (callIndex == kAutomaticLogin) {
        // Only a player who signed in before is signed in unasked; a failure here leaves the mark at
        // "pending", which stops further automatic attempts until a sign-in by hand succeeds.
        if (keys::LoginLog.Read() != kSignInSucceeded) return;
        keys::LoginLog.Write(kAutomaticPending);
        Prefs::Save();
    }
    service_->Activate();
    // Raised before the call, so that an answer given during the call can lower it again.
    IsAuthenticating = true;
    service_->Authenticate([this, callIndex](SignInStatus status) { OnSignInResult(callIndex, status); });
}

void GPGManager::OnSignInResult(int callIndex, SignInStatus status) {
    // Lowered first, because both Show methods return at once while it is set.
    IsAuthenticating = false;
    if (status != SignInStatus::Success) return;
    if (callIndex == kLoginForAchievements)
        ShowAchievements();
    else if (callIndex == kLoginForLeaderboard)
        ShowLeaderBoard();
    // An automatic sign-in moves the mark from 2 to 1 and, on success, back to 2 here; one by hand
    // raises it from 0 or 1. If it is already 2, the write is spared.
    if (keys::LoginLog.Read() != kSignInSucceeded) {
        keys::LoginLog.Write(kSignInSucceeded);
        Prefs::Save();
    }
}

void GPGManager::ShowLeaderBoard() {
    if (IsAuthenticating) return;
    if (Authenticated())
        service_->ShowLeaderboardUI();
    else
        LoginGamesService(kLoginForLeaderboard);
}

void GPGManager::ShowAchievements() {
    if (IsAuthenticating) return;
    if (Authenticated())
        service_->ShowAchievementsUI();
    else
        LoginGamesService(kLoginForAchievements);
}

void GPGManager::AddScoreToLeaderBoardStage(long long score) {
    // A score reached while signed out is dropped, not kept for later.
    if (!Authenticated() || IsAuthenticating) return;
    service_->ReportScore(score, leaderboardStage);
}

void GPGManager::OnUnlockAchievement(int mAchNum) {
    if (!Authenticated() || IsAuthenticating) return;
    // Numbers run from 1 to the size of the array; 0 or anything beyond is ignored, and number 1
    // maps to index 0.
    if (mAchNum < 1 || mAchNum > static_cast<int>(achievements.size())) return;
    service_->ReportProgress(achievements[static_cast<size_t>(mAchNum - 1)], kUnlockedPercent);
}

void GPGManager::ListFields(Fields& f) {
    f.Value(QV_FIELD(leaderboardStage));
    for (size_t i = 0; i < achievements.size(); ++i)
        f.Value("achievement" + std::to_string(i + 1), achievements[i]);
    f.Value(QV_FIELD(IsAuthenticating));
    f.Value("Authenticated", Authenticated());

    f.Handler(QV_OPERATION(GPGManager, ShowLeaderBoard));
    f.Handler(QV_OPERATION(GPGManager, ShowAchievements));
}

}  // namespace qv
