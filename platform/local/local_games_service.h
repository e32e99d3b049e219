#pragma once
// This build's games service. The local player signs in after a short wait on the engine's clock, with a
// card on screen meanwhile; best scores and achievement progress are kept in games_service.sqlite in the
// data folder; the leaderboard and achievements screens are drawn over the game. The service keeps the
// player signed in for its own life.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/games_service.h"
#include "platform/local/local_games_catalog.h"
#include "platform/local/local_games_store.h"
#include "platform/routine.h"

namespace qv {

class LocalGamesService : public GamesService {
  public:
    static constexpr double kSignInSeconds = 1.0;  // real time, so a paused game still signs in
    static constexpr double kResultSeconds = 1.5;  // how long the card shows the outcome

    // The store in the data folder, the identifiers and settings of config/quorvel.json, messages on
    // stderr.
    LocalGamesService();
    // `log` receives the store's messages and must outlive the service.
    LocalGamesService(std::filesystem::path storeFile, std::ostream& log);
    ~LocalGamesService() override;

    void Activate() override;
    void Authenticate(SignInCallback callback) override;
    bool IsAuthenticated() const override { return signedIn_; }
    void ReportScore(long long score, std::string_view leaderboardId) override;
    void ReportProgress(std::string_view achievementId, double percent) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;

    // What the store holds, as the screens show it.
    std::optional<long long> BestScore(std::string_view leaderboardId);
    double Progress(std::string_view achievementId);

    // Whether sign-ins succeed ("gamesService.local.signInSucceeds"); one that does not reports Canceled,
    // as when the player closes the sign-in.
    bool signInSucceeds;

  private:
    LocalGamesStore& Store();  // opened on first use, so a player who never signs in leaves no file
    Routine PlaySignIn();
    Routine PlaySignedIn(SignInCallback callback);

    std::filesystem::path storeFile_;
    std::ostream& log_;
    LocalGamesCatalog catalog_;
    std::unique_ptr<LocalGamesStore> store_;
    std::vector<SignInCallback> waiting_;  // callers of the sign-in in progress
    bool signingIn_ = false;
    bool signedIn_ = false;
};

}  // namespace qv
