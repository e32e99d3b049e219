#pragma once
// The in-game controller: the board (dealing and covering), the queue and matching, the motion of tiles,
// and the course of a round. Split by topic over game_master_*.cpp.

#include <array>
#include <vector>

#include "core/rules/board_rules.h"
#include "core/rules/cover_counts.h"
#include "core/tile.h"
#include "core/tile_anim.h"
#include "platform/animator.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace qv {

class GameMaster : public Behaviour, public SingleInstance<GameMaster> {
  public:
    static constexpr int iLayerCount = rules::kLayerCount;
    static constexpr int iArrayLayerLength = rules::kLayerLength;
    static constexpr int iArrayLayerSpecialLength = rules::kSpecialLength;
    static constexpr int iArrayQueueLength = rules::kQueueLength;
    static constexpr int iMatchSuccessCount = rules::kMatchCount;
    static constexpr int iMaxTypeCount = rules::kTypeCount;
    static constexpr float fAnimTimeLength = 0.4f;
    static constexpr float fAnimLayerTimeLength = 0.4f;
    static constexpr float fAnimTimeShortLength = 0.2f;
    static constexpr float fAnimTimeVShortLength = 0.1f;
    static constexpr float fClickDelayLength = 0.9f;
    // The auto complete is offered from this many tiles left.
    static constexpr int iAutoCompleteCount = 9;
    static constexpr int iReviveReturnCount = 4;
    // tutorialStep: the first stage's six picks run from the first triple's step to the lesson's end.
    static constexpr int iTutorialFirstTriple = 0;
    static constexpr int iTutorialSecondTriple = 3;
    static constexpr int iTutorialOver = 6;
    static constexpr int iTutorialTakeBack = 10;
    static constexpr int iTutorialAutoMatch = 20;
    static constexpr int iTutorialShuffle = 30;
    static constexpr int iTutorialAutoComplete = 40;
    static constexpr int iTutorialItemTaken = -1;

    std::string_view TypeName() const override { return "GameMaster"; }
    bool IsManager() const override { return true; }
    void ListFields(Fields& f) override;
    void WriteState(nlohmann::json& out) override;
    void Start() override;

    // ---- Board set-up (game_master_board.cpp) ----
    void InitTileArray();
    void InitValable();
    void InitTileQueue();
    void SetTileTables();
    void RefreshLeftBlockCount();
    void CheckTileTablesCoverAll();
    Routine PlayTileTableCoverAll();
    // The re-check itself, without the routine's wait.
    void RecheckCoverAll();
    // The board tile on a cell (the stage record's numbering), nullptr where the scene has none.
    Tile* TileAt(int cell) const { return tilesByCell_[cell]; }
    void Preload();
    void RefreshTileMap();
    void ReplaceTileMap();
    // One pass of the dealing shuffle; every use shuffles twice.
    void Shuffle(std::vector<int>& list);
    // The types a deal of `tileCount` tiles hands out, before the list is shuffled: the start types and
    // the cycle through the type pool (the first stage has a fixed list of its own).
    std::vector<int> MakeDealingList(int tileCount);
    // Every board tile in dealing order: layers 1..14, positions 0..89, then the special layer.
    template <class F>
    void ForEachBoardTile(F&& f) const {
        for (const auto& layer : arrayTilesLayer)
            for (Tile* t : layer)
                f(*t);
        for (Tile* t : arrayTilesLayerSpecial)
            f(*t);
    }

    // ---- Queue and matching (game_master_queue.cpp) ----
    void OnSelectedTile(Tile* tile);
    void RemoveTileFromTable(Tile* tile);
    void AddSelectedTileInQueue();
    bool IsFulledQueue() const;
    int FindLastQueueIndex() const;
    int GetLeftQueueCount() const;
    bool IsTileMatched() const;
    bool IsTileMatchedReady() const;
    bool IsPlayingAnimMatchBlock(int typeTemp) const;
    void SortQueueTypes();
    void SyncQueueTilesType();
    void SetQueueBlocks();
    void RemoveQueueBlock(int queueNum);
    void RemoveMatchTypes(int typeTemp);
    void RemoveTileHistory(int tileType);
    void ClearBlankQueueTiles();
    void ChechTileFocusAnimation();
    void CheckGameOver();
    Routine PlayCountGameOver();
    void ProcessTurnOver();
    void ProcessMatchBreak();
    Routine PlayProcessMatchBreak();
    // The last slot holding this type, -1 when none.
    int LastQueueIndexOf(int type) const;

    // ---- Tile motion (game_master_motion.cpp) ----
    void AnimTileMove(int tileType, Vec2 startPos, int finishQueueIndex, bool isVisiable, bool isPickMove);
    void AnimSelectedTileMove();
    void AnimAddQueuePushMove();
    void ReAnimAddQueuePushMove();
    void AnimQueueTilesClearMove(int typeTemp);
    void ReAnimTileMoveWhenMatch();
    void AnimQueueTilesMatchMove();
    void AnimTileMoveReverse(int tileType, Tile* finishTile, int finishQueueIndex);
    void OnFinishedAnim(int targetTileNum);
    void OnFinishedAnimClear(int targetTileNum);
    void OnFinishedAnimReverse(Tile* targetTile);
    Routine PlayAnimLayerIn();
    void SetInitLayersPos();
    Routine PlayShowTileTablesCover(int layerNum);
    void ShowTileTablesCover(int layerNum);
    void HideTileTablesCover(int layerNum);
    // Screen places of the motion rules.
    Vec2 QueuePosition(int slot) const;
    Vec2 TilePosition(const Tile& tile) const;

    // ---- Items (game_master_items.cpp) ----
    void OnClickedButton1();
    void OnClickedButton2();
    void OnClickedButton3();
    void OnClickedButton4();
    void OnClickedAutoButton();
    void OnClickedAutoLockButton();
    bool IsEnableReturnPrevTile() const;
    bool IsEnableMatchAuto() const;
    bool IsEnableReplaceTileMap() const;
    void ReturnPrevTile();
    Routine PlayReturnPrevTile();
    bool CheckMatchAuto();
    void ChangeTile(Tile* tile, int targetTypeNum);
    void SetEnableAutoButton();
    Routine PlayAutoComplete();
    Routine PlayAutoLockNoti();
    // The auto match's search: the tiles that would complete a type, in the order they are to be picked;
    // empty when no type can be completed.
    std::vector<Tile*> FindMatchAuto() const;

    // ---- The round (game_master_round.cpp) ----
    // Whether a round can start on the stage in play: it has a record (the editor deals none, and can).
    bool CanStartRound() const;
    void InitGame(bool isRetry);
    // Stops what the round left pending: the loss count-down, the loss and the match removal.
    void StopRoundRoutines();
    void GameClear();
    Routine PlayGameClear();
    void GameOver();
    Routine PlayGameOver();
    void NextGame();
    Routine PlayNextGame();
    void RetryGame();
    Routine PlayRetryGame();
    void ReviveGame();
    Routine PlayReviveGame();
    void ReturnMenu();
    void OnClickedOptionButton();
    void OnClickedReturnKey();
    void OnApplicationPause(bool paused) override;
    void OnClickedRewardAdButton();
    void StartWaitClickDelay(float delayTime);
    Routine PlayWaitClickDelay(float delayTime);
    void RefreshStarGauge();

    // ---- The lessons of the first stages (game_master_tutorial.cpp) ----
    void CheckTutorialMission();
    Routine PlayTutorialMission();
    void SetTutorialTileTable();
    void ShowTutorial();
    void ShowTutorialStep();
    // ShowTutorialStep once the lesson's popup has opened and the board has come to rest.
    Routine PlayShowTutorialStep();
    void NextStepTutorial();
    void FocusLastTile(int skipCount);
    void OnClickedTutorialTile();
    void OnClickedTutorialButton(int indexTemp);
    // The two failed-round lessons: a free continue, then a free auto match.
    void OnClickedFailedTutoButton();
    void OnClickedItemTutoButton();

    // ---- Fields ----
    std::array<std::vector<Tile*>, iLayerCount>
        arrayTilesLayerN;  // arrayTilesLayer1..14 as the scene lists them
    std::array<std::array<Tile*, iArrayLayerLength>, iLayerCount> arrayTilesLayer{};
    std::vector<Tile*> arrayTilesLayerSpecial;
    std::array<bool, iLayerCount> arrayBlankLayer{};
    std::vector<Element*> slotLayers;
    std::vector<Element*> objPosPoints;
    Element* objTileSlot = nullptr;
    Element* transFocusTilePoint = nullptr;
    Element* objTouchBlockLayer = nullptr;
    Element* objQueueWarnEffect = nullptr;
    Random rand;
    int tileTypeCount = 1;
    int leftCount = 0;
    int totalCount = 0;
    int layerMaxCount = 0;
    // Which board tiles are on and how many on tiles lie over each cell: the tiles keep it up to date as
    // they go on and off the board, and every cover decision reads it.
    rules::CoverCounts coverCounts;

    std::array<int, iArrayQueueLength> arrayQueueTileTypes{};
    std::vector<Tile*> arrayQueueTiles;
    std::vector<Tile*> listTileHistory;
    Tile* selectedTile = nullptr;
    int breakedQueueIndex = -1;
    int recursiveCount = 0;
    bool isDelayMatchBreak = false;
    bool isPlayable = false;
    bool isAutoPlay = false;
    std::array<int, iArrayQueueLength> arrayAnimTileTargets{};
    std::array<int, iArrayQueueLength> arrayClearAnimTargets{};
    std::vector<Animator*> animatorQueueTiles;
    std::vector<TileAnim*> arrayAnimTiles;
    std::vector<TileAnim*> arrayAnimClearTiles;

    // The lesson's state: 0..5 the first stage's six picks, 6 its end; 10, 20, 30, 40 the lessons of items
    // 1, 2, 3 and of the auto complete, waiting for their button; -1 once an item lesson was taken. It
    // outlives the round, as a lesson does not restart on a retry.
    int tutorialStep = 0;
    Tile* tutorialTile = nullptr;

    // Where the board rests, and where it waits off screen while a board is dealt.
    static constexpr Vec2 kBoardRest{5, 120};
    static constexpr Vec2 kBoardParked{3000, 120};
    // The board waits off screen: no player can reach its tiles.
    bool IsBoardParked() const;

  private:
    std::array<Tile*, rules::kCellCount> tilesByCell_{};
};

// Checks that every history tile is off the board and that the queue and the history hold the same types
// as multisets; returns a description of the first break, empty when sound. Debug builds check it after
// every queue operation.
std::string CheckQueueInvariant(const GameMaster& gm);
// Aborts with the description when the invariant is broken; compiled to nothing in release builds.
#ifdef NDEBUG
inline void AssertQueueInvariant(const GameMaster&) {}
#else
void AssertQueueInvariant(const GameMaster& gm);
#endif

}  // namespace qv
