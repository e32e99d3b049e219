// The cover rule against the overlap query over the main scene's own check boxes: the cover graph holds
// exactly the pairs whose boxes overlap, the counts of every shipped stage say what the query says while
// tiles leave and come back, and a real round shows each tile covered exactly when the query finds a tile
// over it, after the deal, picks, a take-back, a continue and a shuffle; tiles a continue lands under one
// another come out covered once the re-check that follows has run.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/rules/cover_counts.h"
#include "core/rules/cover_graph.h"
#include "core/rules/stage_record.h"
#include "platform/physics2d.h"
#include "support/main_scene.h"

namespace qv {
namespace {

using rules::CellLayer;
using rules::CellSet;
using rules::kCellCount;

// The query searches the board's check boxes alone, not the queue pictures'.
constexpr int kBoardBoxes = 7;

CellSet AllCells() {
    CellSet all;
    for (int cell = 0; cell < kCellCount; ++cell)
        all.Set(cell);
    return all;
}

// The box-overlap query over the board tiles' check boxes as the scene places them: a box takes part
// exactly while its cell is on.
class OverlapQuery {
  public:
    explicit OverlapQuery(const GameMaster& gm) {
        for (int cell = 0; cell < kCellCount; ++cell) {
            BoxCollider* box = gm.TileAt(cell)->element()->Get<BoxCollider>();
            box->SetLayer(kBoardBoxes);
            boxes_[cell] = box;
            cellOf_[box] = cell;
        }
    }

    // The boxes of these cells take part, at the tiles' places as they are now.
    void Use(const CellSet& on) {
        for (int cell = 0; cell < kCellCount; ++cell)
            boxes_[cell]->SetEnabled(on.Test(cell));
        Physics2D::Get().MarkAllMoved();
    }
    // Every box takes part: which cells' boxes overlap the query rectangle of each cell.
    std::array<std::vector<int>, kCellCount> OverlapsOfEveryCell() {
        Use(AllCells());
        std::array<std::vector<int>, kCellCount> overlaps;
        for (int cell = 0; cell < kCellCount; ++cell)
            overlaps[cell] = Overlapping(cell);
        return overlaps;
    }

    // The cells whose boxes overlap the half-size query rectangle of `cell`.
    std::vector<int> Overlapping(int cell) {
        const Rect2 box = boxes_[cell]->WorldRect();
        Physics2D::Get().OverlapBox(box.center, box.halfExtents * 0.5f, kBoardBoxes, found_);
        std::vector<int> cells;
        for (const BoxCollider* other : found_)
            if (other != boxes_[cell]) cells.push_back(cellOf_.at(other));
        return cells;
    }

    bool Covered(int cell) {
        const std::vector<int> over = Overlapping(cell);
        return std::any_of(over.begin(), over.end(),
                           [cell](int other) { return CellLayer(other) > CellLayer(cell); });
    }

  private:
    std::array<BoxCollider*, kCellCount> boxes_{};
    std::unordered_map<const BoxCollider*, int> cellOf_;
    std::vector<BoxCollider*> found_;
};

std::string FullBoardRecord() {
    return rules::MakeRecord(AllCells(), 26);
}

class CoverRuleTest : public test::MainSceneTest {
  protected:
    // The built-in database as the scene loaded it, before a deal puts its own records in.
    CoverRuleTest() {
        const StageMapManager& db = Instance<StageMapManager>();
        for (int stage = 0; stage < static_cast<int>(db.listStageDB.size()); ++stage)
            shipped.push_back(db.GetStageDBText(stage));
    }
    // A full board at rest, so every check box stands where the graph expects it.
    void DealAndSettle(const std::string& record) {
        // Nothing here looks at the screen: without drawing the board, the frames go faster.
        gm().element()->SetActive(false);
        Deal(3, record);
        SettleBoard();
    }
    CellSet OnTiles() {
        CellSet on;
        for (int cell = 0; cell < kCellCount; ++cell)
            if (gm().TileAt(cell)->isOn) on.Set(cell);
        return on;
    }
    // Every on tile is uncovered, and shows no gray cover, exactly when the query finds no tile over it.
    void ExpectTheQuerysCover(OverlapQuery& query, const std::string& when) {
        query.Use(OnTiles());
        int checked = 0;
        for (int cell = 0; cell < kCellCount; ++cell) {
            const Tile& tile = *gm().TileAt(cell);
            if (!tile.isOn) continue;
            const bool covered = query.Covered(cell);
            ASSERT_EQ(tile.isEnable, !covered) << when << ", cell " << cell;
            ASSERT_EQ(tile.imageGrayCover->element()->activeSelf(), covered) << when << ", cell " << cell;
            ++checked;
        }
        EXPECT_GT(checked, 0) << when;
    }
    std::vector<std::string> shipped;

    // The first uncovered tiles from the top of the board down.
    void PickUncovered(int n) {
        for (int picked = 0; picked < n; ++picked) {
            Tile* pick = nullptr;
            for (int cell = kCellCount - 1; cell >= 0 && !pick; --cell)
                if (Tile* t = gm().TileAt(cell); t->isOn && t->isEnable) pick = t;
            ASSERT_NE(pick, nullptr);
            Pick(*pick, 0.05);
        }
    }
};

TEST_F(CoverRuleTest, TheGraphHoldsExactlyThePairsWhoseCheckBoxesOverlap) {
    DealAndSettle(FullBoardRecord());
    ASSERT_EQ(OnTiles().Count(), kCellCount) << "the scene lays out every cell";
    const auto overlaps = OverlapQuery(gm()).OverlapsOfEveryCell();
    const rules::CoverGraph& graph = rules::CoverGraph::Get();
    for (int cell = 0; cell < kCellCount; ++cell) {
        std::set<int> above, below;
        for (int other : overlaps[cell]) {
            if (CellLayer(other) > CellLayer(cell)) above.insert(other);
            if (CellLayer(other) < CellLayer(cell)) below.insert(other);
        }
        ASSERT_EQ(std::set<int>(graph.Above(cell).begin(), graph.Above(cell).end()), above)
            << "cell " << cell;
        ASSERT_EQ(std::set<int>(graph.Below(cell).begin(), graph.Below(cell).end()), below)
            << "cell " << cell;
    }
}

TEST_F(CoverRuleTest, TheCountsOfEveryShippedStageSayWhatTheQuerySays) {
    ASSERT_EQ(shipped.size(), 1500u);
    DealAndSettle(FullBoardRecord());
    // The query's answers for every cell with every box taking part; a stage's answer for a cell is
    // whether one of its on tiles is among them, on a higher layer.
    const auto overlaps = OverlapQuery(gm()).OverlapsOfEveryCell();
    // The first on cell where the counts and the query differ, -1 when none.
    const auto firstDisagreement = [&](const rules::CoverCounts& counts) {
        int first = -1;
        counts.On().ForEach([&](int cell) {
            const bool covered = std::any_of(overlaps[cell].begin(), overlaps[cell].end(), [&](int other) {
                return counts.IsOn(other) && CellLayer(other) > CellLayer(cell);
            });
            if (first == -1 && counts.IsCovered(cell) != covered) first = cell;
        });
        return first;
    };
    for (size_t stage = 0; stage < shipped.size(); ++stage) {
        const rules::ParsedLayout parsed = rules::ParseRecord(shipped[stage]);
        ASSERT_TRUE(parsed.layout) << parsed.error;
        rules::CoverCounts counts(parsed.layout->cells);
        ASSERT_EQ(firstDisagreement(counts), -1) << "stage " << stage << " dealt";
        // A third of the tiles picked, each the topmost uncovered one, then the last two put back.
        std::vector<int> picked;
        for (int n = counts.On().Count() / 3; n > 0; --n) {
            int pick = -1;
            counts.On().ForEach([&](int cell) {
                if (!counts.IsCovered(cell)) pick = cell;
            });
            counts.Remove(pick);
            picked.push_back(pick);
        }
        ASSERT_EQ(firstDisagreement(counts), -1) << "stage " << stage << " after picks";
        for (int k = 0; k < 2 && !picked.empty(); ++k, picked.pop_back())
            counts.Add(picked.back());
        ASSERT_EQ(firstDisagreement(counts), -1) << "stage " << stage << " after take-backs";
    }
}

TEST_F(CoverRuleTest, ARoundShowsTheQuerysCoverAfterEveryKindOfChange) {
    ASSERT_EQ(shipped.size(), 1500u);
    std::vector<std::string> records = {FullBoardRecord()};
    for (size_t stage : {1, 750, 1499})
        records.push_back(shipped.at(stage));
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    OverlapQuery query(gm());
    for (size_t r = 0; r < records.size(); ++r) {
        const std::string stage = "record " + std::to_string(r);
        DealAndSettle(records[r]);
        ExpectTheQuerysCover(query, stage + " dealt");

        PickUncovered(5);
        ExpectTheQuerysCover(query, stage + " after picks");
        game.RunFor(1);  // any match removal over

        const int beforeTakeBack = OnTiles().Count();
        player.item1Count = 1;
        gm().OnClickedButton1();
        // Landed, and the full re-check that follows still to come.
        game.RunFor(0.5);
        ASSERT_EQ(OnTiles().Count(), beforeTakeBack + 1) << stage;
        ExpectTheQuerysCover(query, stage + " as a take-back lands");
        game.RunFor(0.5);
        ExpectTheQuerysCover(query, stage + " after a take-back");

        const int beforeContinue = OnTiles().Count();
        gm().ReviveGame();
        game.RunFor(0.5);
        ASSERT_GT(OnTiles().Count(), beforeContinue) << stage;
        ExpectTheQuerysCover(query, stage + " as a continue lands");
        game.RunFor(0.5);
        ExpectTheQuerysCover(query, stage + " after a continue");

        player.item3Count = 1;
        gm().OnClickedButton3();
        SettleBoard();
        ExpectTheQuerysCover(query, stage + " after a shuffle");
        if (HasFatalFailure()) return;
    }
}

TEST_F(CoverRuleTest, AContinueCoversAReturnedTileThatAnotherReturnedTileLiesOver) {
    // Y lies over X and X over T, Y not over T. The four tiles the continue sends back (Y, X, U2 and T)
    // fly at once, and X and T each land under a tile that came back with them.
    const test::Cell t{1, 40}, x{2, 40}, y{3, 41}, u1{1, 0}, u2{1, 8}, spare{1, 80};
    DealAndSettle(test::StageRecord({t, x, y, u1, u2, spare}));
    const auto tile = [&](test::Cell c) -> Tile& { return BoardTile(c.layer, c.position); };
    const std::pair<test::Cell, int> picks[] = {{u1, 0}, {u2, 1}, {y, 2}, {x, 1}, {t, 0}};
    for (const auto& [cell, type] : picks)
        tile(cell).ChangeTileType(type);
    tile(spare).ChangeTileType(3);
    for (const auto& [cell, type] : picks)
        Pick(tile(cell), 0.05);
    ASSERT_EQ(gm().listTileHistory.size(), 5u);

    gm().ReviveGame();
    game.RunFor(0.5);
    ASSERT_EQ(gm().listTileHistory, std::vector<Tile*>{&tile(u1)});
    // Landed: a landing re-decides the tiles over and under it, never itself, so whichever of X and T
    // landed last still shows as it was picked, uncovered, until the full re-check.
    EXPECT_TRUE(tile(x).isEnable || tile(t).isEnable);

    game.RunFor(0.5);
    EXPECT_TRUE(tile(y).isEnable);
    for (test::Cell c : {x, t}) {
        EXPECT_FALSE(tile(c).isEnable) << c.layer << "/" << c.position;
        EXPECT_TRUE(tile(c).imageGrayCover->element()->activeSelf()) << c.layer << "/" << c.position;
    }
}

}  // namespace
}  // namespace qv
