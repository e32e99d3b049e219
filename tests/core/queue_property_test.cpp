// Random play on random stages: whatever is picked and whenever, the queue stays closed up from slot 0 and
// agrees with the history of picked tiles.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "support/main_scene.h"

namespace qv::test {
namespace {

constexpr int kRounds = 60;
constexpr int kLayers = 3;

class QueuePropertyTest : public MainSceneTest {
  protected:
    QueuePropertyTest() {
        // One deal brings the layers to rest; every round then lays its own board on them.
        std::vector<Cell> cells;
        for (int layer = 1; layer <= kLayers; ++layer)
            for (int p = 0; p < GameMaster::iArrayLayerLength; ++p)
                cells.push_back({layer, p});
        Deal(1, StageRecord(cells));
    }

    // A board of 2..6 threes on random cells of the lowest layers, laid with the steps of a round's start
    // but without the layer slide-in, whose 1.6 s per round would dominate the run. The test draws the
    // types itself, so that a seed repeats exactly.
    void LayRandomBoard(std::mt19937& rng) {
        std::vector<Tile*> cells;
        for (int layer = 1; layer <= kLayers; ++layer)
            for (Tile* tile : gm().arrayTilesLayer[layer - 1])
                cells.push_back(tile);
        std::shuffle(cells.begin(), cells.end(), rng);
        const int threes = std::uniform_int_distribution<int>(2, 6)(rng);
        // Few kinds, so that threes come together often, also while another removal is pending.
        const int kinds = std::uniform_int_distribution<int>(2, 6)(rng);
        std::vector<int> types;
        for (int k = 0; k < threes; ++k)
            types.insert(types.end(), 3, k % kinds);
        std::shuffle(types.begin(), types.end(), rng);

        // Stage 0 cannot be lost, so its rounds run until the board is empty or the queue is stuck.
        Instance<PlayerInfoManager>().currentStageNum = std::uniform_int_distribution<int>(0, 2)(rng);
        gm().InitValable();
        gm().InitTileQueue();
        for (size_t k = 0; k < cells.size(); ++k) {
            if (k < types.size())
                cells[k]->Init(types[k]);
            else
                cells[k]->HideBlock();
        }
        gm().RefreshLeftBlockCount();
        gm().CheckTileTablesCoverAll();
        game.RunFor(0.25);
    }

    std::vector<Tile*> PickableTiles() {
        std::vector<Tile*> tiles;
        gm().ForEachBoardTile([&](Tile& t) {
            if (t.isOn && t.isEnable) tiles.push_back(&t);
        });
        return tiles;
    }

    // What is wrong with the queue, empty when it agrees with the history and its filled slots form one run
    // from slot 0.
    std::string Broken() {
        if (std::string broken = CheckQueueInvariant(gm()); !broken.empty()) return broken;
        const auto& q = gm().arrayQueueTileTypes;
        const auto firstEmpty = std::find(q.begin(), q.end(), -1);
        if (std::any_of(firstEmpty, q.end(), [](int t) { return t != -1; }))
            return "a filled slot stands behind the empty slot " + std::to_string(firstEmpty - q.begin());
        return {};
    }
};

TEST_F(QueuePropertyTest, QueueStaysClosedAndAgreesWithTheHistory) {
    SettleBoard();
    ASSERT_FALSE(HasFatalFailure());
    // Drawing the board every frame would be most of the run; the rules do not look at the screen.
    gm().element()->SetActive(false);
    for (int round = 0; round < kRounds; ++round) {
        std::mt19937 rng(static_cast<unsigned>(round));
        LayRandomBoard(rng);

        for (int step = 0; gm().isPlayable; ++step) {
            const std::vector<Tile*> tiles = PickableTiles();
            if (tiles.empty() || (gm().IsFulledQueue() && !gm().isDelayMatchBreak)) break;
            Tile& tile = *tiles[std::uniform_int_distribution<size_t>(0, tiles.size() - 1)(rng)];
            Pick(tile);
            ASSERT_EQ(Broken(), "") << "round " << round << ", step " << step << ", after the pick";
            game.RunFor(std::uniform_real_distribution<double>(0, 0.5)(rng));
            ASSERT_EQ(Broken(), "") << "round " << round << ", step " << step << ", after the wait";
        }
        // Let a pending removal or count-down end inside its own round.
        ASSERT_TRUE(headless::RunUntil(
            [&] {
                return !IsRoutineRunning(&gm(), "PlayProcessMatchBreak") &&
                       !IsRoutineRunning(&gm(), "PlayCountGameOver");
            },
            2));
        ASSERT_EQ(Broken(), "") << "round " << round << " after its last pick";
    }
}

}  // namespace
}  // namespace qv::test
