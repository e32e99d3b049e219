// The lessons of the first stages: the first stage leads the player tile by tile through two triples it
// arranges among the uncovered tiles; stages 2, 3, 4 and 6 each offer one free use of an item or of the
// auto complete; the first loss from stage 4 on gives a free continue and a free auto match.

#include "core/game_master.h"
#include "progress/player_info_manager.h"
#include "progress/resource_manager.h"
#include "screens/ui_manager.h"
#include "services/audio_manager.h"

namespace qv {

namespace {

constexpr int kFirstStage = 0;
constexpr int kTakeBackStage = 2;
constexpr int kAutoCompleteStage = 3;
constexpr int kAutoMatchStage = 4;
constexpr int kShuffleStage = 6;

// The children of objTutorialTexts, one per lesson.
enum LessonText {
    kTextPick,
    kTextMatch,
    kTextAgain,
    kTextTakeBack,
    kTextAutoMatch,
    kTextShuffle,
    kTextAutoComplete
};

// After the deal: the arrangement once the cover re-check has run, the lesson a little later.
constexpr float kTileTableDelay = 0.8f;
constexpr float kShowTutorialDelay = 1.2f;
constexpr float kStepDelay = 0.25f;

// The item lessons: the step that offers each, its words and the button it highlights.
struct ItemLesson {
    int step;
    LessonText text;
    int button;
};
constexpr ItemLesson kItemLessons[] = {
    {GameMaster::iTutorialTakeBack, kTextTakeBack, 1},
    {GameMaster::iTutorialAutoMatch, kTextAutoMatch, 2},
    {GameMaster::iTutorialShuffle, kTextShuffle, 3},
    {GameMaster::iTutorialAutoComplete, kTextAutoComplete, 4},
};

int CurrentStage() {
    return Instance<PlayerInfoManager>().currentStageNum;
}

bool IsOpen(const Tile& tile) {
    return tile.isOn && tile.isEnable;
}

}  // namespace

void GameMaster::CheckTutorialMission() {
    switch (CurrentStage()) {
        case kFirstStage:
        case kTakeBackStage:
        case kAutoCompleteStage:
        case kAutoMatchStage:
        case kShuffleStage:
            StartRoutine(this, "PlayTutorialMission", PlayTutorialMission());
            break;
        default:
            break;
    }
}

Routine GameMaster::PlayTutorialMission() {
    if (CurrentStage() == kFirstStage) {
        co_await Wait(kTileTableDelay);
        SetTutorialTileTable();
        co_await Wait(kShowTutorialDelay - kTileTableDelay);
    } else {
        co_await Wait(kShowTutorialDelay);
    }
    ShowTutorial();
}

void GameMaster::SetTutorialTileTable() {
    // 1. The first uncovered tile from the top, T; the arrangement stays in its layer.
    int layer = -1, t = -1;
    for (int l = iLayerCount - 1; l >= 0 && t < 0; --l)
        for (int p = iArrayLayerLength - 1; p >= 0 && t < 0; --p)
            if (IsOpen(*arrayTilesLayer[l][p])) layer = l, t = p;
    if (t < 0) return;
    const auto& tiles = arrayTilesLayer[layer];

    // The first uncovered position below `from`, -1 when none.
    const auto nextOpen = [&](int from) {
        for (int p = from - 1; p >= 0; --p)
            if (IsOpen(*tiles[p])) return p;
        return -1;
    };
    // The next two uncovered tiles below `first` (those there are) take its type; the last one's position.
    const auto completeTriple = [&](int first) {
        const int type = tiles[first]->tileTypeNumber;
        int last = first;
        for (int n = 1, p = nextOpen(first); n < iMatchSuccessCount && p >= 0; ++n, p = nextOpen(p)) {
            if (tiles[p]->tileTypeNumber != type) ChangeTile(tiles[p], type);
            last = p;
        }
        return last;
    };

    // 2. The first triple.
    const int last = completeTriple(t);
    // 3. One tile is passed over and the next, A, starts the second triple; with none, A is T again.
    const int passed = nextOpen(last);
    const int next = passed < 0 ? -1 : nextOpen(passed);
    // 4. The second triple.
    completeTriple(next < 0 ? t : next);
}

void GameMaster::ShowTutorial() {
    if (Instance<PlayerInfoManager>().IsEditorMode) return;
    switch (CurrentStage()) {
        case kFirstStage:
            tutorialStep = iTutorialFirstTriple;
            break;
        // These two wait in the round: for the first pick, and for the auto complete to become available.
        case kTakeBackStage:
            tutorialStep = iTutorialTakeBack;
            return;
        case kAutoCompleteStage:
            tutorialStep = iTutorialAutoComplete;
            return;
        case kAutoMatchStage:
            tutorialStep = iTutorialAutoMatch;
            break;
        case kShuffleStage:
            tutorialStep = iTutorialShuffle;
            break;
        default:
            return;
    }
    Instance<UIManager>().ShowTutorialPopup();
    StartRoutine(this, "PlayShowTutorialStep", PlayShowTutorialStep());
}

Routine GameMaster::PlayShowTutorialStep() {
    co_await Wait(kStepDelay);
    // What the lesson points at stands still first: the tiles and the items wait for the slide-in.
    while (IsRoutineRunning(this, "PlayAnimLayerIn"))
        co_await NextFrame();
    ShowTutorialStep();
}

void GameMaster::ShowTutorialStep() {
    UIManager& ui = Instance<UIManager>();
    if (tutorialStep >= iTutorialFirstTriple && tutorialStep < iTutorialOver) {
        const bool isFirstTriple = tutorialStep < iTutorialSecondTriple;
        FocusLastTile(isFirstTriple ? 0 : 1);
        // A board with fewer uncovered tiles than the lesson asks for ends it early, never leaving the
        // overlay up with nothing to tap.
        if (!tutorialTile) {
            tutorialStep = iTutorialOver;
            ui.HideTutorialPopup();
            return;
        }
        ui.ShowTutorialText(tutorialStep == iTutorialFirstTriple   ? kTextPick
                            : tutorialStep < iTutorialSecondTriple ? kTextMatch
                                                                   : kTextAgain);
        return;
    }
    if (tutorialStep == iTutorialOver) {
        ui.HideTutorialPopup();
        return;
    }
    for (const ItemLesson& lesson : kItemLessons) {
        if (lesson.step != tutorialStep) continue;
        ui.ShowTutorialText(lesson.text);
        ui.ShowTutorialButton(lesson.button);
    }
}

void GameMaster::NextStepTutorial() {
    ++tutorialStep;
    ShowTutorialStep();
}

void GameMaster::FocusLastTile(int skipCount) {
    tutorialTile = nullptr;
    int passed = 0;
    const auto consider = [&](Tile* tile) {
        if (IsOpen(*tile) && passed++ == skipCount) tutorialTile = tile;
    };
    for (int layer = iLayerCount - 1; layer >= 0 && !tutorialTile; --layer)
        for (int pos = iArrayLayerLength - 1; pos >= 0 && !tutorialTile; --pos)
            consider(arrayTilesLayer[layer][pos]);
    for (size_t s = 0; s < arrayTilesLayerSpecial.size() && !tutorialTile; ++s)
        consider(arrayTilesLayerSpecial[s]);
    if (tutorialTile)
        Instance<UIManager>().ShowTutorialTile(
            Instance<ResourceManager>().GetSpriteTiles(tutorialTile->tileTypeNumber),
            TilePosition(*tutorialTile));
}

void GameMaster::OnClickedTutorialTile() {
    if (!tutorialTile) return;
    Instance<UIManager>().HideTutorialTile();
    tutorialTile->OnClickedTile();
    NextStepTutorial();
}

void GameMaster::OnClickedTutorialButton(int indexTemp) {
    // The item once for free: no stock is used, and but for the auto complete no item guard applies.
    switch (indexTemp) {
        case 1:
            StartRoutine(this, "PlayReturnPrevTile", PlayReturnPrevTile());
            break;
        case 2:
            CheckMatchAuto();
            break;
        case 3:
            ReplaceTileMap();
            CheckTileTablesCoverAll();
            StartRoutine(this, "PlayAnimLayerIn", PlayAnimLayerIn());
            Instance<AudioManager>().PlayBreakSound();
            break;
        case 4:
            OnClickedAutoButton();
            break;
        default:
            return;
    }
    tutorialStep = iTutorialItemTaken;
    Instance<UIManager>().HideTutorialPopup();
    StartWaitClickDelay(fClickDelayLength);
}

// ---- The failed-round lessons ----

void GameMaster::OnClickedFailedTutoButton() {
    UIManager& ui = Instance<UIManager>();
    ui.HideFailedTutoPopup();
    ui.HideEndPopup();
    ReviveGame();
    ui.ShowItemTutoPopup();
}

void GameMaster::OnClickedItemTutoButton() {
    Instance<UIManager>().HideItemTutoPopup();
    CheckMatchAuto();
}

}  // namespace qv
