#pragma once
// The real main scene on the headless backend, with stage records made to measure.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/game_master.h"
#include "core/stage_map_manager.h"
#include "progress/player_info_manager.h"
#include "support/headless_game.h"

namespace qv::test {

// A board cell: layer 1..14 and position 0..89.
struct Cell {
    int layer;
    int position;
};

// A game record (1387 characters) with tiles on these cells and special positions, and this type count.
std::string StageRecord(const std::vector<Cell>& cells, const std::vector<int>& special = {},
                        int typeCount = 4);

// A row of `tiles` tiles on layer 1 from position 0 on: every tile uncovered.
std::string RowStage(int tiles, int typeCount);

class MainSceneTest : public ::testing::Test {
  protected:
    MainSceneTest();
    GameMaster& gm() { return Instance<GameMaster>(); }
    // Puts the record in as stage `stageNum` (the stages before it and the one after, where Next goes, get
    // copies of it) and starts the round.
    void Deal(int stageNum, const std::string& record);
    // Runs until the layer slide-in has ended and the board takes picks (at most 10 s).
    void SettleBoard();
    Tile& BoardTile(int layer, int position) { return *gm().arrayTilesLayer[layer - 1][position]; }
    // Deals a row of twelve tiles and picks seven of seven types: the queue fills and the round is lost.
    void LoseRound(int stageNum);
    // Picks a tile as a tap would reach it, then lets `seconds` pass.
    void Pick(Tile& tile, double seconds = 0);
    // The back key held for one frame, then past its repeat guard.
    void PressBack();

    HeadlessGame game;
};

}  // namespace qv::test
