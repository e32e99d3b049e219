/*
 * Joins identifiers read from the configuration with titles fixed here and returns them as a plain
 * value.
 */
#include "platform/local/local_games_catalog.h"

#include <array>
#include <string_view>

#include "platform/config.h"

namespace qv {
namespace {
constexpr std::string_view kLeaderboardTitle = "Stage Rank";
// One title per identifier of "gamesService.achievements", in the same order.
constexpr std::array<std::string_view, 9> kAchievementTitles = {
    "10 Stage Clear",  "25 Stage Clear",  "50 Stage Clear",  "100 Stage Clear", "150 Stage Clear",
    "200 Stage Clear", "300 Stage Clear", "400 Stage Clear", "500 Stage Clear",
};
}  // namespace

LocalGamesCatalog LocalGamesCatalog::FromConfig() {
    LocalGamesCatalog catalog;
    catalog.leaderboard = {Config::String("gamesService.leaderboardStage"), std::string(kLeaderboardTitle)};
    // The index both ends the config key and picks the title: i = 2 joins
    // "gamesService.achievements.2" with "50 Stage Clear". Reordering one list without the other
    // would mislabel achievements.
    for (size_t i = 0; i < kAchievementTitles.size(); ++i)
        catalog.achievements.push_back({Config::String("gamesService.achievements." + std::to_string(i)),
                                        std::string(kAchievementTitles[i])});
    return catalog;
}

}  // namespace qv
