/*
 * Drives the local games service through a headless game, checking its sign-in, its score and
 * achievement store, and the screens it lays over the game. Time passes only as the tests run
 * frames, and input is queued as raw events, so taps and key presses take the engine's own route.
 * What the service shows is looked up by path under its overlay in the active scene, while the
 * game's button counts the taps that get past it. Reports need a completed sign-in first, and a
 * second service on the same store file stands for a restart.
 */
#include "platform/local/local_games_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/config.h"
#include "platform/engine.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/headless_game.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A game screen with one full-screen button, to see what taps reach the game under the service's screens.
constexpr const char* kGameScene = R"({"roots": [{"name": "Canvas", "components": {"CanvasScaler": {}},
    "children": [{"name": "buttonGame", "anchor": "stretch", "components": {"Image": {}, "Button": {}}}]}]})";

class LocalGamesServiceTest : public ::testing::Test {
  protected:
    LocalGamesServiceTest() {
        SceneManager::Get().Activate(SceneManager::Get().Build("Game", kGameScene, "Game.json"));
        Button& gameButton = *SceneManager::Get().active()->root().Find("Canvas/buttonGame")->Get<Button>();
        gameButton.onClick = [this] { ++gameTaps; };
    }

    // Each service made here shares the store file and the log, so data and messages carry over
    // from one to the next within a test.
    std::unique_ptr<LocalGamesService> MakeService() {
        return std::make_unique<LocalGamesService>(storeFile, log);
    }
    // Passes no callback and simply lets the sign-in time run out. The ASSERT on failure leaves
    // only this helper, not the test that called it.
    void SignIn(LocalGamesService& service) {
        service.Authenticate(nullptr);
        game.RunFor(LocalGamesService::kSignInSeconds);
        ASSERT_TRUE(service.IsAuthenticated());
    }
    // The element at this path under the service's overlay, or nullptr.
    Element* Overlay(const std::string& path) const {
        return SceneManager::Get().active()->root().Find("GamesServiceOverlay/" + path);
    }
    // False both for an element that isn't there and for one that is inactive in the hierarchy, so
    // it can be asked before a screen was ever opened.
    bool Shown(const std::string& path) const {
        const Element* e = Overlay(path);
        return e && e->activeInHierarchy();
    }
    // The element must exist and carry a Text, as the lookup is dereferenced directly.
    std::string TextOf(const std::string& path) const { return Overlay(path)->Get<Text>()->text(); }
    // A tap on the screen as a finger makes it, at the centre of the element.
    void Tap(const Element& e) {
        // Press and release are queued at the same point and handled in one frame, so a caller can
        // check the effect as soon as this returns.
        const Vec2 at = e.ScreenBounds().Center();
        Engine::Get().events().Queue({RawPointer::Kind::Down, 0, at});
        Engine::Get().events().Queue({RawPointer::Kind::Up, 0, at});
        game.Frames(1);
    }

    test::TempDir dir;
    // Initialized from dir, so it has to stay declared after it.
    fs::path storeFile = dir.path() / "games_service.sqlite";
    std::ostringstream log;
    test::HeadlessGame game;
    int gameTaps = 0;
    const std::string leaderboard = Config::String("gamesService.leaderboardStage");
    // The index counts from zero, so this is the second achievement, the row with i == 1 in the
    // screen test.
    const std::string achievement2 = Config::String("gamesService.achievements.1");
};

TEST_F(LocalGamesServiceTest, SignInTakesItsTimeWithACardAndReportsOnTheMainLoop) {
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "succeeds" : "fails");
        auto service = MakeService();
        service->signInSucceeds = succeeds;
        std::vector<SignInStatus> reports;
        service->Authenticate([&](SignInStatus s) { reports.push_back(s); });
        service->Authenticate(
            [&](SignInStatus s) { reports.push_back(s); });  // shares the first one's result
        // Nothing may be reported from inside Authenticate itself, even though both calls have
        // been made.
        EXPECT_TRUE(reports.empty());
        EXPECT_TRUE(Shown("SignInCard"));
        EXPECT_EQ(TextOf("SignInCard/textSignIn"), "Signing in to Local Games...");

        // Stops two frames short of the sign-in time; the reports must still be missing here and
        // must both be in after those two frames.
        game.RunFor(LocalGamesService::kSignInSeconds - 2 * headless::kFrameSeconds);
        EXPECT_TRUE(reports.empty());
        game.Frames(2);
        const SignInStatus expected = succeeds ? SignInStatus::Success : SignInStatus::Canceled;
        EXPECT_EQ(reports, (std::vector<SignInStatus>{expected, expected}));
        EXPECT_EQ(service->IsAuthenticated(), succeeds);
        EXPECT_EQ(TextOf("SignInCard/textSignIn"),
                  succeeds ? "Signed in to Local Games" : "Sign-in to Local Games failed");

        // The card stays up with the result for this long and then goes, without calling either
        // callback again.
        game.RunFor(LocalGamesService::kResultSeconds);
        EXPECT_FALSE(Shown("SignInCard"));
        EXPECT_EQ(reports.size(), 2u);
    }
}

TEST_F(LocalGamesServiceTest, ASignedInPlayerHearsSoAgainOnTheNextFrame) {
    auto service = MakeService();
    SignIn(*service);
    int successes = 0;
    // Only successes are counted, so another status would leave the count at zero and fail the
    // last check.
    service->Authenticate([&](SignInStatus s) { successes += s == SignInStatus::Success; });
    EXPECT_EQ(successes, 0);
    game.Frames(1);
    EXPECT_EQ(successes, 1);
}

TEST_F(LocalGamesServiceTest, TheStoreKeepsTheBestScoreAndProgressAcrossARestart) {
    auto service = MakeService();
    // Not signed in: the service takes no report and leaves no file.
    service->ReportScore(99, leaderboard);
    service->ReportProgress(achievement2, 100);
    EXPECT_FALSE(fs::exists(storeFile));

    SignIn(*service);
    // The best score, 40, is neither the first nor the last, so keeping either of those would
    // fail. The progress values below do the same with 100 between 50 and 30.
    for (const long long score : {37LL, 12LL, 40LL, 25LL})
        service->ReportScore(score, leaderboard);
    for (const double percent : {50.0, 100.0, 30.0})
        service->ReportProgress(achievement2, percent);
    // Five billion is above 4,294,967,295, the most an unsigned 32-bit number holds, so the score
    // has to be stored with 64 bits.
    service->ReportScore(5'000'000'000LL, "another board");

    // The new service is built before the assignment destroys the old one, so both exist for a
    // moment. The new one is never signed in, yet it can read the store.
    service = MakeService();
    EXPECT_EQ(service->BestScore(leaderboard), 40);
    EXPECT_EQ(service->BestScore("another board"), 5'000'000'000LL);
    // An unknown board has no score at all, whereas an achievement without reports reads as 0.
    EXPECT_EQ(service->BestScore("unknown"), std::nullopt);
    EXPECT_EQ(service->Progress(achievement2), 100);
    EXPECT_EQ(service->Progress(Config::String("gamesService.achievements.0")), 0);
    EXPECT_EQ(log.str(), "");
}

TEST_F(LocalGamesServiceTest, TheScreensShowTheStoreAboveTheGameAndClose) {
    auto service = MakeService();
    service->ShowLeaderboardUI();  // signed out: nothing opens
    EXPECT_FALSE(Shown("LeaderboardScreen"));

    SignIn(*service);
    service->ShowLeaderboardUI();
    game.Frames(1);
    EXPECT_TRUE(Shown("LeaderboardScreen"));
    // With no score stored the screen shows its empty text in place of the player's row; once 120
    // is reported the two swap.
    EXPECT_TRUE(Shown("LeaderboardScreen/imagePanel/textEmpty"));
    EXPECT_FALSE(Shown("LeaderboardScreen/imagePanel/rowPlayer"));
    // The screen takes the taps that would reach the game.
    Tap(*Overlay("LeaderboardScreen/imagePanel/textTitle"));
    EXPECT_EQ(gameTaps, 0);
    Tap(*Overlay("LeaderboardScreen/imagePanel/buttonClose"));
    EXPECT_FALSE(Shown("LeaderboardScreen"));

    service->ReportScore(120, leaderboard);
    service->ReportProgress(achievement2, 100);
    service->ShowLeaderboardUI();
    EXPECT_TRUE(Shown("LeaderboardScreen/imagePanel/rowPlayer"));
    EXPECT_FALSE(Shown("LeaderboardScreen/imagePanel/textEmpty"));
    EXPECT_EQ(TextOf("LeaderboardScreen/imagePanel/rowPlayer/textScore"), "120");

    // Called while the leaderboard is still open: the achievements screen replaces it rather than
    // stacking on top.
    service->ShowAchievementsUI();
    game.Frames(1);
    EXPECT_FALSE(Shown("LeaderboardScreen"));
    ASSERT_TRUE(Shown("AchievementsScreen"));
    EXPECT_EQ(TextOf("AchievementsScreen/imagePanel/textSummary"), "1 of 9 unlocked");
    for (int i = 0; i < 9; ++i) {
        const std::string row = "AchievementsScreen/imagePanel/rows/" + std::to_string(i);
        EXPECT_EQ(TextOf(row + "/textState"), i == 1 ? "Unlocked" : "Locked") << row;
    }
    EXPECT_EQ(TextOf("AchievementsScreen/imagePanel/rows/8/textTitle"), "500 Stage Clear");
    // The back key closes the screen, as on a phone, and the game under it does not see that press, however
    // long it is held; the next press is the game's.
    Engine::Get().events().SetBackKeyHeld(true);
    for (int frame = 0; frame < 3; ++frame) {
        game.Frames(1);
        EXPECT_FALSE(Input::GetBackKey()) << "frame " << frame;
    }
    Engine::Get().events().SetBackKeyHeld(false);
    game.Frames(1);
    EXPECT_FALSE(Shown("AchievementsScreen"));
    // A new press after the release, with no screen open, must get through.
    Engine::Get().events().SetBackKeyHeld(true);
    game.Frames(1);
    EXPECT_TRUE(Input::GetBackKey());
    Engine::Get().events().SetBackKeyHeld(false);
    game.Frames(1);
    // The same button that was covered before now gets its tap, and the total of 1 shows that none
    // of the earlier taps reached it.
    Tap(*SceneManager::Get().active()->root().Find("Canvas/buttonGame"));
    EXPECT_EQ(gameTaps, 1);
}

TEST_F(LocalGamesServiceTest, AnUnusableStoreFileIsReportedAndPlayGoesOn) {
    struct Case {
        const char* name;
        bool garbage;  // a file that is not a database, else a folder standing where it should be
        const char* message;
        bool movedAside;
    } cases[] = {
        {"damaged", true, "is damaged", true},
        {"unusable", false, "kept only until the game quits", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the previous case left, file or folder; the log is emptied too, so each
        // message belongs to its own case.
        fs::remove_all(storeFile);
        log.str("");
        // The temporary stream closes at the end of its statement, so the text is on disk before
        // the service opens the file.
        if (c.garbage)
            std::ofstream(storeFile) << "these are not the scores you are looking for";
        else
            fs::create_directories(storeFile);
        auto service = MakeService();
        SignIn(*service);
        service->ReportScore(12, leaderboard);
        // In both cases the score can be read back in the same run, whether the store was replaced
        // or is held only in memory.
        EXPECT_EQ(service->BestScore(leaderboard), 12);
        EXPECT_NE(log.str().find(c.message), std::string::npos) << log.str();

        int asideFiles = 0;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename().string().starts_with("games_service.sqlite.damaged-")) {
                ++asideFiles;
                // Removed so that the next case counts from zero.
                fs::remove(entry.path());
            }
        EXPECT_EQ(asideFiles, c.movedAside ? 1 : 0);
    }
}

}  // namespace
}  // namespace qv
