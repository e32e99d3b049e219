// The generated stage database must load in the game as it is and repeat exactly from its seed, so the
// committed file can always be made again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/rules/cover_graph.h"
#include "core/rules/stage_record.h"
#include "tools/stagegen/stagegen.h"

namespace qv::stagegen {
namespace {

// The seed data/TileStageDB.csv was made with.
constexpr uint64_t kSeed = 7;

std::vector<std::string> SplitRecords(const std::string& text) {
    std::vector<std::string> records;
    size_t start = 0;
    for (size_t comma = text.find(",\n"); comma != std::string::npos; comma = text.find(",\n", start)) {
        records.push_back(text.substr(start, comma - start));
        start = comma + 2;
    }
    records.push_back(text.substr(start));
    return records;
}

// A tile floats when it stands above layer 1 and lies over no tile of the layer right below it.
bool Floats(const rules::CellSet& cells, int cell) {
    const int layer = rules::CellLayer(cell);
    if (layer == 1) return false;
    for (int below : rules::CoverGraph::Get().Below(cell))
        if (rules::CellLayer(below) == layer - 1 && cells.Test(below)) return false;
    return true;
}

// The cell at the mirrored place across the board's vertical middle (grid and piles have their own
// middles), or -1 when the layout has none there.
int MirrorOf(int cell) {
    static const std::map<std::tuple<bool, int, int, int>, int> places = [] {
        std::map<std::tuple<bool, int, int, int>, int> map;
        for (int c = 0; c < rules::kCellCount; ++c)
            map[{c >= rules::kSpecialOffset, rules::CellLayer(c), rules::CellX(c), rules::CellY(c)}] = c;
        return map;
    }();
    const bool special = cell >= rules::kSpecialOffset;
    const int middle2 =
        special ? rules::CellX(rules::SpecialCell(4 * 14)) * 2 : rules::CellX(rules::RegularCell(1, 4)) * 2;
    const auto it =
        places.find({special, rules::CellLayer(cell), middle2 - rules::CellX(cell), rules::CellY(cell)});
    return it == places.end() ? -1 : it->second;
}

// The committed database, read once per test; the tests that run the generator compare its text with it.
// A whole run plays the first chapters' stages many times over, so the tests run it no more than they must.
class StagegenTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::ifstream file(QUORVEL_SOURCE_DIR "/data/TileStageDB.csv", std::ios::binary);
        text_ = new std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static void TearDownTestSuite() { delete text_; }
    static std::string* text_;
};
std::string* StagegenTest::text_ = nullptr;

// The committed file was written by another run of the generator, so this also shows that the same seed
// makes the same text.
TEST_F(StagegenTest, CommittedDatabaseIsWhatTheSeedMakes) {
    ASSERT_FALSE(text_->empty()) << "data/TileStageDB.csv is missing";
    EXPECT_TRUE(GenerateStages(kSeed) == *text_)
        << "data/TileStageDB.csv differs from stagegen --seed " << kSeed;
}

TEST_F(StagegenTest, OtherSeedOtherText) {
    EXPECT_NE(GenerateStages(kSeed + 1), *text_);
}

TEST_F(StagegenTest, FifteenHundredGameRecordsJoinedByCommaAndLineBreak) {
    ASSERT_FALSE(text_->empty());
    EXPECT_NE(text_->back(), '\n');
    EXPECT_NE(text_->back(), ',');
    const std::vector<std::string> records = SplitRecords(*text_);
    ASSERT_EQ(records.size(), 1500u);
    for (size_t i = 0; i < records.size(); ++i) {
        ASSERT_EQ(records[i].size(), 1387u) << "stage " << i;
        EXPECT_EQ(records[i].find_first_not_of("01", 0), 1386u) << "stage " << i;
        const int types = records[i].back() - 'A' + 1;
        // The first chapters start from two types (four kinds), the later ones from four.
        EXPECT_GE(types, ChapterOf(static_cast<int>(i)) <= 3 ? 2 : 4) << "stage " << i;
        EXPECT_LE(types, 32) << "stage " << i;
    }
}

TEST_F(StagegenTest, EveryStageHasWholeTriplesAndNothingFloats) {
    const std::vector<std::string> records = SplitRecords(*text_);
    for (size_t i = 0; i < records.size(); ++i) {
        const rules::ParsedLayout parsed = rules::ParseRecord(records[i]);
        ASSERT_TRUE(parsed.layout) << "stage " << i << ": " << parsed.error;
        const rules::CellSet& cells = parsed.layout->cells;
        EXPECT_EQ(cells.Count() % 3, 0) << "stage " << i;
        EXPECT_GE(cells.Count(), 24) << "stage " << i;
        cells.ForEach(
            [&](int cell) { EXPECT_FALSE(Floats(cells, cell)) << "stage " << i << " cell " << cell; });
    }
}

TEST_F(StagegenTest, TutorialHasTwentyFourTilesAndSevenOpenOnTop) {
    const rules::ParsedLayout parsed = rules::ParseRecord(SplitRecords(*text_).front());
    ASSERT_TRUE(parsed.layout);
    const rules::CellSet& cells = parsed.layout->cells;
    EXPECT_EQ(cells.Count(), 24);
    int top = 0;
    cells.ForEach([&](int cell) { top = std::max(top, rules::CellLayer(cell)); });
    int open = 0;
    cells.ForEach([&](int cell) {
        if (rules::CellLayer(cell) != top) return;
        bool covered = false;
        for (int above : rules::CoverGraph::Get().Above(cell))
            covered = covered || cells.Test(above);
        if (!covered) ++open;
    });
    EXPECT_GE(open, 7);
}

TEST_F(StagegenTest, ChapterEndStagesAreMirrorImagesOfThemselves) {
    const std::vector<std::string> records = SplitRecords(*text_);
    for (int chapter = 1; ChapterStart(chapter) < kStageCount; ++chapter) {
        const int last = ChapterStart(chapter) + ChapterLength(chapter) - 1;
        const rules::CellSet cells = rules::ParseRecord(records[last]).layout->cells;
        cells.ForEach([&](int cell) {
            const int mirror = MirrorOf(cell);
            EXPECT_TRUE(mirror >= 0 && cells.Test(mirror)) << "stage " << last << " cell " << cell;
        });
    }
}

}  // namespace
}  // namespace qv::stagegen
