// The course of one round: dealing a stage and starting its slide-in, and the ends of the round.

#include "core/game_master.h"

namespace qv {

void GameMaster::InitGame(bool /*isRetry*/) {
    objTouchBlockLayer->SetActive(false);

    InitValable();
    InitTileQueue();
    SetTileTables();

    // Right after the deal every tile is uncovered; the re-check covers what lies under higher tiles.
    CheckTileTablesCoverAll();
    ChechTileFocusAnimation();
    RefreshLeftBlockCount();

    StartRoutine(this, "PlayAnimLayerIn", PlayAnimLayerIn());
}

void GameMaster::GameClear() {
    if (!isPlayable) return;
    isPlayable = false;
}

void GameMaster::GameOver() {
    if (!isPlayable) return;
    isPlayable = false;
}

}  // namespace qv
