/*
 * Plays a timed local sign-in and keeps scores and achievement progress in a store file.
 * Authenticate queues callbacks, and PlaySignIn settles the outcome after a wait, answers them and
 * later hides the card. Reports and screens are ignored until signedIn_ is set, while the two read
 * methods go to the store regardless. Screens are looked up at each use, because the active scene
 * may change between steps.
 */
#include "platform/local/local_games_service.h"

#include <iostream>

#include "platform/config.h"
#include "platform/files.h"
#include "platform/local/local_games_screens.h"

namespace qv {
namespace {
constexpr const char* kStoreFileName = "games_service.sqlite";
constexpr std::string_view kSigningIn = "Signing in to Local Games...";
constexpr std::string_view kSignedIn = "Signed in to Local Games";
constexpr std::string_view kSignInFailed = "Sign-in to Local Games failed";
// Progress at which an achievement counts as unlocked.
constexpr double kUnlocked = 100;
}  // namespace

std::unique_ptr<GamesService> MakeGamesService() {
    return std::make_unique<LocalGamesService>();
}

LocalGamesService::LocalGamesService() : LocalGamesService(Files::DataDir() / kStoreFileName, std::cerr) {}

LocalGamesService::LocalGamesService(std::filesystem::path storeFile, std::ostream& log)
    : signInSucceeds(Config::Flag("gamesService.local.signInSucceeds", true)),
      storeFile_(std::move(storeFile)),
      log_(log),
      catalog_(LocalGamesCatalog::FromConfig()) {}

// The sign-in routines end with the service, which may go before its scene does.
LocalGamesService::~LocalGamesService() {
    StopAllRoutines(this);
}

// Opens the store ahead of its first read or write; repeated calls change nothing.
void LocalGamesService::Activate() {
    Store();
}

// Opens the store on first use and keeps it, so construction alone touches no store file.
LocalGamesStore& LocalGamesService::Store() {
    if (!store_) store_ = LocalGamesStore::Open(storeFile_, log_);
    return *store_;
}

void LocalGamesService::Authenticate(SignInCallback callback) {
    Activate();
    if (signedIn_) {
        // The answer waits for the next frame, so the callback does not run inside Authenticate
        // itself.
        StartRoutine(this, "PlaySignedIn", PlaySignedIn(std::move(callback)));
        return;
    }
    // Queued before the signingIn_ test, so a call made during a running sign-in shares its result
    // instead of starting another.
    waiting_.push_back(std::move(callback));
    if (signingIn_) return;
    signingIn_ = true;
    if (LocalGamesScreens* screens = LocalGamesScreens::OfActiveScene()) screens->ShowSignInCard(kSigningIn);
    StartRoutine(this, "PlaySignIn", PlaySignIn());
}

Routine LocalGamesService::PlaySignIn() {
    co_await WaitRealtime(kSignInSeconds);
    // Both flags are settled before the callbacks run, so a callback can report a score or start a
    // new sign-in at once.
    signingIn_ = false;
    signedIn_ = signInSucceeds;
    if (LocalGamesScreens* screens = LocalGamesScreens::OfActiveScene())
        screens->ShowSignInCard(signedIn_ ? kSignedIn : kSignInFailed);
    const SignInStatus status = signedIn_ ? SignInStatus::Success : SignInStatus::Canceled;
    // The list is moved out first because a callback may call Authenticate, which appends to
    // waiting_ and could invalidate a loop over it.
    std::vector<SignInCallback> waiting = std::move(waiting_);
    waiting_.clear();
    for (const SignInCallback& callback : waiting)
        if (callback) callback(status);

    co_await WaitRealtime(kResultSeconds);
    // A sign-in started meanwhile has the card now.
    if (signingIn_) co_return;
    if (LocalGamesScreens* screens = LocalGamesScreens::OfActiveScene()) screens->HideSignInCard();
}

Routine LocalGamesService::PlaySignedIn(SignInCallback callback) {
    co_await NextFrame();
    if (callback) callback(SignInStatus::Success);
}

// Scores sent before sign-in are dropped, not kept for later; so are those with an empty
// identifier.
void LocalGamesService::ReportScore(long long score, std::string_view leaderboardId) {
    if (!signedIn_ || leaderboardId.empty()) return;
    Store().SubmitScore(leaderboardId, score);
}

void LocalGamesService::ReportProgress(std::string_view achievementId, double percent) {
    if (!signedIn_ || achievementId.empty()) return;
    Store().SubmitProgress(achievementId, percent);
}

void LocalGamesService::ShowLeaderboardUI() {
    if (!signedIn_) return;
    if (LocalGamesScreens* screens = LocalGamesScreens::OfActiveScene())
        screens->ShowLeaderboard(catalog_.leaderboard.title, Store().BestScore(catalog_.leaderboard.id));
}

void LocalGamesService::ShowAchievementsUI() {
    if (!signedIn_) return;
    std::vector<LocalGamesScreens::AchievementRow> rows;
    // Rows follow the catalog's order; progress of 99.5 still shows as locked, 100 as unlocked.
    for (const LocalGamesCatalog::Entry& achievement : catalog_.achievements)
        rows.push_back({achievement.title, Store().Progress(achievement.id) >= kUnlocked});
    if (LocalGamesScreens* screens = LocalGamesScreens::OfActiveScene()) screens->ShowAchievements(rows);
}

// Needs no sign-in, unlike the leaderboard screen, and opens the store if necessary.
std::optional<long long> LocalGamesService::BestScore(std::string_view leaderboardId) {
    return Store().BestScore(leaderboardId);
}

double LocalGamesService::Progress(std::string_view achievementId) {
    return Store().Progress(achievementId);
}

}  // namespace qv
