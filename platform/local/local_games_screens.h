#pragma once
// The local games service's own pictures over the game: a small card while the player signs in, and the
// full-screen leaderboard and achievements screens, each with a close button. They sit on one canvas root
// of the active scene, "GamesServiceOverlay", made when first needed and drawn above the game; the scene
// owns it, so nothing of it outlives the scene and no service holds on to it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/element.h"

namespace qv {

class Text;

class LocalGamesScreens : public Component {
  public:
    static constexpr int kSortingOrder = 9500;  // over the banner, under a full-screen ad

    struct AchievementRow {
        std::string title;
        bool unlocked;
    };

    // The screens of the active scene, made on first use; nullptr while no scene is active.
    static LocalGamesScreens* OfActiveScene();

    std::string_view TypeName() const override { return "LocalGamesScreens"; }

    void ShowSignInCard(std::string_view caption);
    void HideSignInCard();
    // A screen opens in place of the other one and of the sign-in card.
    void ShowLeaderboard(std::string_view title, std::optional<long long> bestScore);
    void ShowAchievements(const std::vector<AchievementRow>& rows);
    void CloseScreens();

  private:
    struct Row {
        Element* row;
        Text* title;
        Text* state;
    };

    void Build(Element& overlay);
    void BuildLeaderboard(Element& overlay);
    void BuildAchievements(Element& overlay);
    Element& BuildScreen(Element& overlay, std::string name, float panelHeight, std::string_view title);
    void AddCloseButton(Element& panel);
    Row& RowAt(size_t index);  // made when first needed

    Element* signInCard_ = nullptr;
    Text* signInCaption_ = nullptr;
    Element* leaderboard_ = nullptr;
    Text* leaderboardTitle_ = nullptr;
    Element* leaderboardEntry_ = nullptr;
    Text* leaderboardScore_ = nullptr;
    Element* leaderboardEmpty_ = nullptr;
    Element* achievements_ = nullptr;
    Element* achievementsPanel_ = nullptr;
    Text* achievementsSummary_ = nullptr;
    Element* achievementRows_ = nullptr;
    std::vector<Row> rows_;
};

}  // namespace qv
