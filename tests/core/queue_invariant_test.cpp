// The queue's agreement with the history of picked tiles, on queues and histories built by hand.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/game_master.h"

namespace qv::test {
namespace {

struct HistoryTile {
    int type;
    bool isOn;
};

struct InvariantCase {
    const char* name;
    std::array<int, GameMaster::iArrayQueueLength> queue;
    std::vector<HistoryTile> history;
    std::string broken;  // a part of the description; empty when the invariant holds
};

class QueueInvariantTable : public ::testing::TestWithParam<InvariantCase> {
  protected:
    // No scene: the check reads only the queue, the history and the tiles' own fields.
    void Build(const InvariantCase& c) {
        gm.arrayQueueTileTypes = c.queue;
        for (size_t i = 0; i < c.history.size(); ++i) {
            Tile& tile = *tiles.emplace_back(std::make_unique<Tile>());
            tile.tileTypeNumber = c.history[i].type;
            tile.isOn = c.history[i].isOn;
            tile.tileLayerNumber = 2;
            tile.tileNumber = static_cast<int>(i);
            gm.listTileHistory.push_back(&tile);
        }
    }
    GameMaster gm;
    std::vector<std::unique_ptr<Tile>> tiles;
};

TEST_P(QueueInvariantTable, ReportsTheFirstBreak) {
    const InvariantCase& c = GetParam();
    Build(c);
    const std::string description = CheckQueueInvariant(gm);
    if (c.broken.empty())
        EXPECT_EQ(description, "");
    else
        EXPECT_NE(description.find(c.broken), std::string::npos) << description;
}

constexpr std::array<int, 7> kEmpty{-1, -1, -1, -1, -1, -1, -1};

INSTANTIATE_TEST_SUITE_P(
    Queue, QueueInvariantTable,
    ::testing::Values(
        InvariantCase{"Empty", kEmpty, {}, ""},
        // The queue groups by type; the history keeps pick order.
        InvariantCase{"SameTypes", {3, 3, 5, -1, -1, -1, -1}, {{3, false}, {5, false}, {3, false}}, ""},
        InvariantCase{"HistoryTileOnBoard",
                      {3, 5, -1, -1, -1, -1, -1},
                      {{3, false}, {5, true}},
                      "layer 2, position 1 is still on the board"},
        InvariantCase{"QueueTypeMissingFromHistory",
                      {3, 3, 5, -1, -1, -1, -1},
                      {{3, false}, {5, false}},
                      "type 3: 2 in the queue, 1 in the history"},
        InvariantCase{
            "HistoryTypeMissingFromQueue", kEmpty, {{7, false}}, "type 7: 0 in the queue, 1 in the history"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

#ifndef NDEBUG
TEST(QueueInvariantDeathTest, DebugCheckAbortsWithTheDescription) {
    GameMaster gm;
    gm.arrayQueueTileTypes = {4, -1, -1, -1, -1, -1, -1};
    EXPECT_DEATH(AssertQueueInvariant(gm), "type 4: 1 in the queue, 0 in the history");
}
#endif

}  // namespace
}  // namespace qv::test
