// The rules model and the game itself (headless, virtual clock) play the same deals with the same picks and
// must agree on the board, the queue and the outcome after every pick.

#include <gtest/gtest.h>

#include "core/rules/dealing.h"
#include "core/rules/stage_record.h"
#include "platform/headless/headless.h"
#include "support/main_scene.h"
#include "tools/model/round_model.h"

namespace qv {
namespace {

using model::Outcome;

// The game's tile at a model cell.
Tile& GameTile(GameMaster& gm, int cell) {
    if (cell >= rules::kSpecialOffset) return *gm.arrayTilesLayerSpecial[cell - rules::kSpecialOffset];
    return *gm.arrayTilesLayer[cell / rules::kLayerLength][cell % rules::kLayerLength];
}

// A random stage: tiles on a few layers around the middle of the grid, a pile or two, a multiple of 3.
std::string RandomRecord(Random& r) {
    std::string record(rules::kRecordLength, '0');
    int tiles = 0;
    const int layers = 2 + r.Next(4);
    for (int layer = 1; layer <= layers; ++layer)
        for (int p = 0; p < rules::kLayerLength; ++p)
            if (r.Next(100) < 45 - 6 * layer) {
                record[static_cast<size_t>(rules::RegularCell(layer, p))] = '1';
                ++tiles;
            }
    for (int s = 0; s < 6 && r.Next(2); ++s, ++tiles)
        record[static_cast<size_t>(rules::SpecialCell(s))] = '1';
    // Trim to a multiple of 3 from the top of the record.
    for (size_t i = record.size() - 2; tiles % 3 != 0; --i)
        if (record[i] == '1') {
            record[i] = '0';
            --tiles;
        }
    record.back() = static_cast<char>('A' + 3 + r.Next(4));
    return record;
}

class ModelDifferentialTest : public test::MainSceneTest {
  protected:
    // No flight, match removal or count-down is under way: the game has done what a pick sets off.
    bool Settled() {
        for (int target : gm().arrayAnimTileTargets)
            if (target != -1) return false;
        return !gm().isDelayMatchBreak && !IsRoutineRunning(&gm(), "PlayCountGameOver") &&
               !IsRoutineRunning(&gm(), "PlayProcessMatchBreak");
    }
};

TEST_F(ModelDifferentialTest, ModelAndGameAgreeAfterEveryPick) {
    constexpr int kRounds = 12;
    constexpr int kStage = 3;  // not the first stage, which cannot be lost
    Random r(2024);
    int picks = 0, matches = 0, losses = 0, wins = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string record = RandomRecord(r);
        const uint64_t seed = 100 + static_cast<uint64_t>(round);
        gm().rand = Random(seed);
        Deal(kStage, record);
        SettleBoard();
        // Nothing here looks at the screen: without drawing the board, the frames go faster.
        gm().element()->SetActive(false);
        Random modelRand(seed);
        const rules::DealtBoard board = rules::Deal(*rules::ParseRecord(record).layout, kStage, modelRand);
        model::RoundModel model(board);

        while (model.State() == Outcome::kPlaying) {
            // The board: the same tiles on, of the same types, and the same ones uncovered.
            for (int cell = 0; cell < rules::kCellCount; ++cell) {
                const Tile& t = GameTile(gm(), cell);
                ASSERT_EQ(t.isOn, model.IsOn(cell)) << "round " << round << " cell " << cell;
                if (!t.isOn) continue;
                ASSERT_EQ(t.tileTypeNumber, model.TypeOf(cell)) << "cell " << cell;
                ASSERT_EQ(t.isEnable, model.IsUncovered(cell)) << "round " << round << " cell " << cell;
            }
            for (int slot = 0; slot < GameMaster::iArrayQueueLength; ++slot)
                ASSERT_EQ(gm().arrayQueueTileTypes[slot], model.Queue().Slot(slot)) << "slot " << slot;
            ASSERT_TRUE(gm().isPlayable);

            std::vector<int> pickable;
            model.ForEachPickable([&](int cell) { pickable.push_back(cell); });
            ASSERT_FALSE(pickable.empty());
            // Mostly a tile that joins its kind in the queue, so rounds reach matches and clears too.
            int cell = pickable[static_cast<size_t>(r.Next(static_cast<int>(pickable.size())))];
            if (r.Next(4) != 0)
                for (int c : pickable)
                    if (model.Queue().CountOf(model.TypeOf(c)) > model.Queue().CountOf(model.TypeOf(cell)))
                        cell = c;
            const int left = model.LeftCount();
            model.Pick(cell);
            matches += model.LeftCount() < left;
            Pick(GameTile(gm(), cell));
            ASSERT_TRUE(headless::RunUntil([&] { return Settled(); }, 3));
            ++picks;
        }
        // Won or lost, the round is over in both.
        EXPECT_FALSE(gm().isPlayable) << "round " << round;
        EXPECT_EQ(gm().leftCount, model.LeftCount()) << "round " << round;
        losses += model.State() == Outcome::kLost;
        wins += model.State() == Outcome::kWon;
    }
    // The picks must have walked through matches, losses and clears.
    EXPECT_GT(picks, 60);
    EXPECT_GT(matches, 5);
    EXPECT_GT(losses, 0);
    EXPECT_GT(wins, 0);
}

}  // namespace
}  // namespace qv
