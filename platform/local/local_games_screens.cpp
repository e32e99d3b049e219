/*
 * Builds and drives the overlay elements for a sign-in card, a leaderboard and an achievements
 * list. Build makes the fixed elements once for an overlay and leaves the card and both screens
 * hidden. After that the show methods set texts, colours and active flags, and closing hides a
 * screen without destroying it. Achievement rows are the exception: RowAt adds them as a longer
 * list needs them, and they stay for later calls.
 */
#include "platform/local/local_games_screens.h"

#include "platform/local/overlay_widgets.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace qv {

namespace {

using local::AddCaption;
using local::AddPicture;
using local::Fill;
using local::kInk;
using local::kMuted;
using local::kWhite;
using local::Place;

constexpr Vec2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kCentre{0.5f, 0.5f}, kLeft{0, 0.5f}, kRight{1, 0.5f};
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kRowLocked{0.945f, 0.953f, 0.973f, 1};
constexpr Color kRowUnlocked{1, 0.925f, 0.69f, 1};
constexpr Color kCloseButton{0.239f, 0.647f, 1, 1};
constexpr float kPanelWidth = 640;
constexpr float kRowWidth = 560;
constexpr float kRowHeight = 74;
// Ten units more than kRowHeight, which leaves the gap between neighbouring rows.
constexpr float kRowStep = 84;
// Offset of the first row from the panel's top; negative because y grows upward. The title and
// summary take the space above it.
constexpr float kRowsTop = -200;
// Below the last row: room for the close button.
constexpr float kPanelFoot = 150;
constexpr float kPanelBorder = 28;
constexpr float kButtonBorder = 24;

}  // namespace

// The callback runs Build on the newly made component, which fills the element pointers. The other
// methods use those pointers without a null check, so no show or close call may come before Build.
LocalGamesScreens* LocalGamesScreens::OfActiveScene() {
    return local::OverlayOfActiveScene<LocalGamesScreens>(
        "GamesServiceOverlay", kSortingOrder,
        [](LocalGamesScreens& made, Element& overlay) { made.Build(overlay); });
}

// May be called again while the card is up: the new caption simply replaces the old one.
void LocalGamesScreens::ShowSignInCard(std::string_view caption) {
    signInCaption_->SetText(std::string(caption));
    signInCard_->SetActive(true);
}

void LocalGamesScreens::HideSignInCard() {
    signInCard_->SetActive(false);
}

// A missing score differs from a score of 0: without a value the "No scores yet" line appears,
// while 0 shows the player's row with "0".
void LocalGamesScreens::ShowLeaderboard(std::string_view title, std::optional<long long> bestScore) {
    CloseScreens();
    HideSignInCard();
    leaderboardTitle_->SetText(std::string(title));
    leaderboardEntry_->SetActive(bestScore.has_value());
    leaderboardEmpty_->SetActive(!bestScore);
    if (bestScore) leaderboardScore_->SetText(std::to_string(*bestScore));
    leaderboard_->SetActive(true);
}

// Fills one row per entry and sizes the panel to fit. Rows are reused between calls, so each
// visible property is set again for every entry; otherwise a row could keep the colour or text of
// an earlier list.
void LocalGamesScreens::ShowAchievements(const std::vector<AchievementRow>& rows) {
    CloseScreens();
    HideSignInCard();
    size_t unlocked = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& row = RowAt(i);
        row.row->SetActive(true);
        row.row->color = rows[i].unlocked ? kRowUnlocked : kRowLocked;
        row.title->SetText(rows[i].title);
        row.state->SetText(rows[i].unlocked ? "Unlocked" : "Locked");
        row.state->element()->color = rows[i].unlocked ? kInk : kMuted;
        // The flag adds 1 when true and 0 when false.
        unlocked += rows[i].unlocked;
    }
    // Rows left from a longer earlier list are hidden, not removed: after 9 entries, a list of 5
    // hides rows 5 to 8.
    for (size_t i = rows.size(); i < rows_.size(); ++i)
        rows_[i].row->SetActive(false);
    // Nine rows give 200 + 84 * 9 + 150 = 1106 units; an empty list gives 350.
    achievementsPanel_->rect.sizeDelta.y =
        -kRowsTop + kRowStep * static_cast<float>(rows.size()) + kPanelFoot;
    achievementsSummary_->SetText(std::to_string(unlocked) + " of " + std::to_string(rows.size()) +
                                  " unlocked");
    achievements_->SetActive(true);
}

// Hides both screens whichever is open, so the close buttons, the back key and the show methods
// can share it. The sign-in card is left alone.
void LocalGamesScreens::CloseScreens() {
    leaderboard_->SetActive(false);
    achievements_->SetActive(false);
}

void LocalGamesScreens::Build(Element& overlay) {
    // Under the screens, so an open screen covers the card.
    signInCard_ = &Place(overlay, "SignInCard", kBottom, {0, 200}, {560, 100});
    AddPicture(*signInCard_, "panel", kPanelBorder, false);
    signInCaption_ = &AddCaption(Fill(*signInCard_, "textSignIn"), "", 30, kInk);
    signInCard_->SetActive(false);

    // Both screens are added after the card, which is what puts them above it.
    BuildLeaderboard(overlay);
    BuildAchievements(overlay);
}

void LocalGamesScreens::BuildLeaderboard(Element& overlay) {
    Element& panel = BuildScreen(overlay, "LeaderboardScreen", 460, "Leaderboard");
    // BuildScreen returns the panel, but its parent, the dim layer, is what gets switched on and
    // off. Hiding only the panel would leave the layer over the game.
    leaderboard_ = panel.parent();
    leaderboard_->Add<BackKeyTrap>().onBack = [this] { CloseScreens(); };
    leaderboardTitle_ =
        &AddCaption(Place(panel, "textBoard", kTop, {0, -125}, {kRowWidth, 44}), "", 30, kMuted);

    leaderboardEntry_ = &Place(panel, "rowPlayer", kTop, {0, -230}, {kRowWidth, 96});
    leaderboardEntry_->color = kRowLocked;
    AddPicture(*leaderboardEntry_, "", 0, false);
    // The rank is fixed text, since this board has a single row, the player's own.
    AddCaption(Place(*leaderboardEntry_, "textRank", kLeft, {50, 0}, {60, 80}), "1", 34, kInk,
               Text::Align::MiddleCenter, true);
    AddCaption(Place(*leaderboardEntry_, "textPlayer", kLeft, {230, 0}, {240, 80}), "You", 32, kInk,
               Text::Align::MiddleLeft);
    leaderboardScore_ = &AddCaption(Place(*leaderboardEntry_, "textScore", kRight, {-120, 0}, {200, 80}), "",
                                    34, kInk, Text::Align::MiddleRight, true);

    // Takes the same place as the player's row; ShowLeaderboard activates exactly one of the two.
    leaderboardEmpty_ = &Place(panel, "textEmpty", kTop, {0, -230}, {kRowWidth, 96});
    AddCaption(*leaderboardEmpty_, "No scores yet", 30, kMuted);
}

void LocalGamesScreens::BuildAchievements(Element& overlay) {
    // This starting height is for no rows; ShowAchievements sets the real one before the screen
    // opens.
    achievementsPanel_ = &BuildScreen(overlay, "AchievementsScreen", -kRowsTop + kPanelFoot, "Achievements");
    achievements_ = achievementsPanel_->parent();
    achievements_->Add<BackKeyTrap>().onBack = [this] { CloseScreens(); };
    achievementsSummary_ = &AddCaption(
        Place(*achievementsPanel_, "textSummary", kTop, {0, -125}, {kRowWidth, 44}), "", 30, kMuted);
    achievementRows_ = &Fill(*achievementsPanel_, "rows");
}

// Makes the missing rows up to the index in order, so a row's position in rows_ matches its place
// on the panel. The returned reference holds only until rows_ grows again, as push_back may move
// its entries; the element and text pointers inside are copied along.
LocalGamesScreens::Row& LocalGamesScreens::RowAt(size_t index) {
    while (rows_.size() <= index) {
        // The current size is the new row's index: row 0 sits at -200, row 1 at -284 and row 8 at
        // -872.
        const float y = kRowsTop - kRowStep * static_cast<float>(rows_.size());
        Element& row =
            Place(*achievementRows_, std::to_string(rows_.size()), kTop, {0, y}, {kRowWidth, kRowHeight});
        AddPicture(row, "", 0, false);
        Text& title = AddCaption(Place(row, "textTitle", kLeft, {190, 0}, {340, kRowHeight}), "", 28, kInk,
                                 Text::Align::MiddleLeft);
        Text& state = AddCaption(Place(row, "textState", kRight, {-100, 0}, {170, kRowHeight}), "", 26,
                                 kMuted, Text::Align::MiddleRight);
        rows_.push_back({&row, &title, &state});
    }
    return rows_[index];
}

// A full-screen screen: a dim layer that keeps taps from the game, and a panel with a title and a close
// button at its foot. Returns the panel.
Element& LocalGamesScreens::BuildScreen(Element& overlay, std::string name, float panelHeight,
                                        std::string_view title) {
    Element& screen = Fill(overlay, std::move(name));
    screen.color = kDim;
    AddPicture(screen, "", 0, true);
    Element& panel = Place(screen, "imagePanel", kCentre, {0, 0}, {kPanelWidth, panelHeight});
    AddPicture(panel, "panel", kPanelBorder, true);
    AddCaption(Place(panel, "textTitle", kTop, {0, -65}, {kRowWidth, 60}), std::string(title), 42, kInk,
               Text::Align::MiddleCenter, true);
    AddCloseButton(panel);
    // Starts hidden, so building the overlay for the sign-in card alone does not open a screen.
    screen.SetActive(false);
    return panel;
}

void LocalGamesScreens::AddCloseButton(Element& panel) {
    Element& close = Place(panel, "buttonClose", kBottom, {0, 75}, {260, 90});
    close.color = kCloseButton;
    AddPicture(close, "button", kButtonBorder, true);
    // The button lives inside this component's element, so it never outlives `this`.
    close.Add<Button>().onClick = [this] { CloseScreens(); };
    AddCaption(Place(close, "textClose", kCentre, {0, 4}, {240, 76}), "Close", 32, kWhite,
               Text::Align::MiddleCenter, true);
}

}  // namespace qv
