#pragma once
// The games service: the local player's sign-in, score reports to leaderboards, achievement progress, and
// the service's own leaderboard and achievements screens. Identifiers are the ones the service issued for
// this game. Sign-in results arrive on the main loop, never inside the call that asked for them.

#include <functional>
#include <memory>
#include <string_view>

namespace qv {

enum class SignInStatus { Success, Canceled, InternalError };

class GamesService {
  public:
    using SignInCallback = std::function<void(SignInStatus)>;

    virtual ~GamesService() = default;

    // Makes the service ready for use; calling it again changes nothing.
    virtual void Activate() = 0;
    // Signs the local player in; `callback` receives the outcome once. A call while a sign-in runs shares
    // its outcome.
    virtual void Authenticate(SignInCallback callback) = 0;
    virtual bool IsAuthenticated() const = 0;

    // Reports need a signed-in player; their results are not reported back.
    virtual void ReportScore(long long score, std::string_view leaderboardId) = 0;
    // `percent` 100 unlocks the achievement.
    virtual void ReportProgress(std::string_view achievementId, double percent) = 0;

    // The service's own screens, over the game; shown only to a signed-in player.
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;
};

// This build's service (the local games service of platform/local/).
std::unique_ptr<GamesService> MakeGamesService();

}  // namespace qv
