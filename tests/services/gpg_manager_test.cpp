/*
 * Drives the games-service manager through sign-in, screens and reports, on a small menu scene run
 * by the headless engine. Tests use either the local service, which takes virtual time to sign in
 * and keeps its results in the test's folder, or a fake that records calls and holds the sign-in
 * callback until Finish(). The stored LoginLog links one start to the next: 2 after a successful
 * sign-in, 1 once an automatic attempt has begun and not succeeded, nothing on a fresh install.
 * Restart() makes the manager anew, so that value decides whether the next start signs in by
 * itself.
 */
#include "services/gpg_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/config.h"
#include "platform/files.h"
#include "platform/local/local_games_service.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progress/stored_keys.h"
#include "support/headless_game.h"
#include "support/stored.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The menu's two games-service buttons and the manager.
constexpr const char* kMenuScene = R"({"roots": [{"name": "MenuCanvas",
    "components": {"CanvasScaler": {}, "GPGManager": {}},
    "children": [
      {"name": "buttonRank", "components": {"Image": {}, "Button": {"onClick": "GPGManager.ShowLeaderBoard"}}},
      {"name": "buttonAchievement",
       "components": {"Image": {}, "Button": {"onClick": "GPGManager.ShowAchievements"}}}]}]})";

// Records what the manager asks of its service; the test decides when a sign-in reports back.
class FakeGamesService : public GamesService {
  public:
    void Activate() override {}
    // Only stores the callback, so the manager stays in its signing-in state until the test calls
    // Finish().
    void Authenticate(SignInCallback callback) override {
        ++signIns;
        pending = std::move(callback);
    }
    bool IsAuthenticated() const override { return signedIn; }
    void ReportScore(long long score, std::string_view id) override { scores.emplace_back(id, score); }
    void ReportProgress(std::string_view id, double percent) override { progress.emplace_back(id, percent); }
    void ShowLeaderboardUI() override { ++leaderboards; }
    void ShowAchievementsUI() override { ++achievementScreens; }

    // Needs a sign-in pending. signedIn changes before the callback runs, so the manager gets the
    // new answer if it asks IsAuthenticated() from inside it.
    void Finish(SignInStatus status) {
        signedIn = status == SignInStatus::Success;
        std::exchange(pending, nullptr)(status);
    }

    int signIns = 0, leaderboards = 0, achievementScreens = 0;
    bool signedIn = false;
    SignInCallback pending;
    std::vector<std::pair<std::string, long long>> scores;
    std::vector<std::pair<std::string, double>> progress;
};

class GPGManagerTest : public ::testing::Test {
  protected:
    // By now game has pointed the data folder at dir and the cache at a folder of its own; this
    // call keeps the first and puts the cache back to the earlier one before the scene is built.
    GPGManagerTest() {
        Files::Configure(dir.path(), savedCache);
        StartScene();
    }
    ~GPGManagerTest() override { Files::Configure(savedData, savedCache); }

    // Another start of the app: the stored state as last saved, a new scene.
    void Restart() {
        game.Restart();
        StartScene();
    }
    void StartScene() {
        SceneManager::Get().Activate(SceneManager::Get().Build("Menu", kMenuScene, "Menu.json"));
    }
    GPGManager& gpg() { return Instance<GPGManager>(); }
    // Throws std::bad_cast once UseFake() has replaced the service.
    LocalGamesService& local() { return dynamic_cast<LocalGamesService&>(gpg().service()); }
    // The manager owns the fake; moving the pointer leaves the object where it is, so the
    // reference holds for as long as the manager keeps this service.
    FakeGamesService& UseFake() {
        auto fake = std::make_unique<FakeGamesService>();
        FakeGamesService& ref = *fake;
        gpg().UseService(std::move(fake));
        return ref;
    }
    Element& Find(const std::string& path) { return *SceneManager::Get().active()->root().Find(path); }
    void Click(const std::string& button) { Find("MenuCanvas/" + button).Get<Button>()->Click(); }
    bool ScreenShown(const std::string& screen) {
        const Element* e = SceneManager::Get().active()->root().Find("GamesServiceOverlay/" + screen);
        return e && e->activeInHierarchy();
    }
    void WaitForSignIn() { game.RunFor(LocalGamesService::kSignInSeconds); }
    // Gives nullopt for a value never stored, which a plain Read() would report as 0.
    static std::optional<int> LoginLog() { return test::Stored(keys::LoginLog); }

    // Order matters here: the folders are read before game repoints them, and dir is made before
    // game and removed after it, when the store in it has been closed.
    const fs::path savedData = Files::DataDir(), savedCache = Files::CacheDir();
    test::TempDir dir;
    test::HeadlessGame game{720, 1280, dir.path()};
};

TEST_F(GPGManagerTest, FirstRunSignsInOnlyWhenAskedAndLaterStartsSignInByThemselves) {
    gpg().LoginGamesService(0);
    EXPECT_FALSE(gpg().IsAuthenticating);
    WaitForSignIn();
    EXPECT_FALSE(gpg().Authenticated());
    EXPECT_EQ(LoginLog(), std::nullopt);

    Click("buttonRank");
    EXPECT_TRUE(gpg().IsAuthenticating);
    EXPECT_FALSE(ScreenShown("LeaderboardScreen"));
    WaitForSignIn();
    EXPECT_TRUE(gpg().Authenticated());
    EXPECT_FALSE(gpg().IsAuthenticating);
    EXPECT_TRUE(ScreenShown("LeaderboardScreen"));
    EXPECT_EQ(LoginLog(), 2);

    Restart();
    EXPECT_FALSE(gpg().Authenticated());
    gpg().LoginGamesService(0);
    // The 2 has become 1 before the service answers, and only success brings it back to 2.
    EXPECT_EQ(LoginLog(), 1);
    EXPECT_TRUE(gpg().IsAuthenticating);
    WaitForSignIn();
    EXPECT_TRUE(gpg().Authenticated());
    EXPECT_EQ(LoginLog(), 2);
    EXPECT_FALSE(ScreenShown("LeaderboardScreen"));
    EXPECT_FALSE(ScreenShown("AchievementsScreen"));
}

TEST_F(GPGManagerTest, AFailedAutomaticSignInStopsLaterOnesUntilOneByHandSucceeds) {
    keys::LoginLog.Write(2);
    Prefs::Save();
    local().signInSucceeds = false;
    gpg().LoginGamesService(0);
    WaitForSignIn();
    EXPECT_FALSE(gpg().Authenticated());
    EXPECT_FALSE(gpg().IsAuthenticating);
    EXPECT_EQ(LoginLog(), 1);
    // A failed sign-in by hand opens nothing either.
    Click("buttonRank");
    WaitForSignIn();
    EXPECT_FALSE(ScreenShown("LeaderboardScreen"));
    EXPECT_EQ(LoginLog(), 1);

    // The new scene has a new local service, so signInSucceeds is no longer false; it is the
    // stored 1 that keeps the automatic sign-in from starting.
    Restart();
    gpg().LoginGamesService(0);
    EXPECT_FALSE(gpg().IsAuthenticating);
    WaitForSignIn();
    EXPECT_FALSE(gpg().Authenticated());
    EXPECT_EQ(LoginLog(), 1);

    Click("buttonAchievement");
    WaitForSignIn();
    EXPECT_TRUE(ScreenShown("AchievementsScreen"));
    EXPECT_EQ(LoginLog(), 2);
}

TEST_F(GPGManagerTest, RequestsWhileSigningInAreIgnored) {
    // A stored 2 would let an automatic sign-in start, so signIns staying at 1 is due to the one
    // in progress.
    keys::LoginLog.Write(2);
    FakeGamesService& fake = UseFake();
    gpg().ShowLeaderBoard();
    ASSERT_EQ(fake.signIns, 1);
    ASSERT_TRUE(gpg().IsAuthenticating);

    for (int callIndex : {0, 1, 2})
        gpg().LoginGamesService(callIndex);
    gpg().ShowLeaderBoard();
    gpg().ShowAchievements();
    // Even a service that says the player is in takes no report before the sign-in has reported back.
    fake.signedIn = true;
    gpg().AddScoreToLeaderBoardStage(10);
    gpg().OnUnlockAchievement(1);
    EXPECT_EQ(fake.signIns, 1);
    EXPECT_EQ(fake.leaderboards + fake.achievementScreens, 0);
    EXPECT_TRUE(fake.scores.empty());
    EXPECT_TRUE(fake.progress.empty());
    EXPECT_EQ(LoginLog(), 2);

    fake.Finish(SignInStatus::Success);
    EXPECT_FALSE(gpg().IsAuthenticating);
    // The screen asked for first is opened; the later requests were dropped, not queued.
    EXPECT_EQ(fake.leaderboards, 1);
    EXPECT_EQ(fake.achievementScreens, 0);
}

TEST_F(GPGManagerTest, ReportsReachTheServiceOnlyWhenSignedIn) {
    FakeGamesService& fake = UseFake();
    gpg().AddScoreToLeaderBoardStage(1500);
    // All nine numbers are valid, so the empty lists come from being signed out.
    for (int n = 1; n <= 9; ++n)
        gpg().OnUnlockAchievement(n);
    EXPECT_TRUE(fake.scores.empty());
    EXPECT_TRUE(fake.progress.empty());

    fake.signedIn = true;
    gpg().AddScoreToLeaderBoardStage(1500);
    using Score = std::pair<std::string, long long>;
    EXPECT_EQ(fake.scores, (std::vector<Score>{{Config::String("gamesService.leaderboardStage"), 1500}}));

    // The number of an achievement picks its identifier, in the order of the configuration.
    struct Case {
        // Numbers count from 1 and indexes from 0: 5 reports achievements.4 at 100 percent, while
        // 0 and 10 fall just outside 1 to 9 and report nothing.
        int number;
        int idIndex;  // -1: no report
    } cases[] = {{-1, -1}, {0, -1}, {1, 0}, {2, 1}, {5, 4}, {9, 8}, {10, -1}, {25, -1}};
    for (const Case& c : cases) {
        fake.progress.clear();
        gpg().OnUnlockAchievement(c.number);
        using Progress = std::vector<std::pair<std::string, double>>;
        const Progress expected =
            c.idIndex < 0
                ? Progress{}
                : Progress{{Config::String("gamesService.achievements." + std::to_string(c.idIndex)), 100}};
        EXPECT_EQ(fake.progress, expected) << "achievement " << c.number;
    }
}

TEST_F(GPGManagerTest, ClearsReportedWhileSignedInAreKeptAcrossARestart) {
    Click("buttonRank");
    WaitForSignIn();
    gpg().AddScoreToLeaderBoardStage(24);
    // The lower score comes second, so 24 after the restart shows that the best is kept and not
    // the latest.
    gpg().AddScoreToLeaderBoardStage(10);
    gpg().OnUnlockAchievement(2);

    Restart();
    const std::string leaderboard = gpg().leaderboardStage;
    EXPECT_EQ(local().BestScore(leaderboard), 24);
    EXPECT_EQ(local().Progress(gpg().achievements[1]), 100);
    EXPECT_EQ(local().Progress(gpg().achievements[0]), 0);
    EXPECT_TRUE(fs::exists(dir.path() / "games_service.sqlite"));
}

}  // namespace
}  // namespace qv
