#pragma once
// The games service of the main scene: signs the player in (by itself at start only after a sign-in that
// succeeded, otherwise when the player asks for the leaderboard or the achievements), reports the highest
// newly cleared stage to the stage leaderboard and unlocks the nine stage-clear achievements.

#include <array>
#include <memory>
#include <string>

#include "platform/games_service.h"
#include "platform/scene.h"

namespace qv {

class GPGManager : public Behaviour, public SingleInstance<GPGManager> {
  public:
    GPGManager();

    std::string_view TypeName() const override { return "GPGManager"; }
    bool IsManager() const override { return true; }
    void Start() override { IsAuthenticating = false; }
    void ListFields(Fields& f) override;

    // 0: the automatic sign-in of the loading sequence; 1: for the leaderboard; 2: for the achievements.
    void LoginGamesService(int callIndex);
    void ShowLeaderBoard();
    void ShowAchievements();
    void AddScoreToLeaderBoardStage(long long score);
    // Unlocks achievement 1..9.
    void OnUnlockAchievement(int mAchNum);
    bool Authenticated() const { return service_->IsAuthenticated(); }
    // Nothing to do: the service keeps the player signed in for the app's life, and the manager lives as
    // long as the main scene.
    void LogoutGamesService() {}
    void DestroyManager() {}

    // Puts another service in place of this build's own (tests); a sign-in in progress is forgotten.
    void UseService(std::unique_ptr<GamesService> service);
    GamesService& service() { return *service_; }

    std::string leaderboardStage;
    std::array<std::string, 9> achievements;  // achievement1 .. achievement9
    bool IsAuthenticating = false;

  private:
    void OnSignInResult(int callIndex, SignInStatus status);

    std::unique_ptr<GamesService> service_;
};

}  // namespace qv
