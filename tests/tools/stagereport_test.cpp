// The stage report must say the same thing on every run with the same seed, and a damaged database must
// come out as a message, not a crash or a silently shifted report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/rules/board_rules.h"
#include "tools/stagereport/chart.h"
#include "tools/stagereport/command_line.h"
#include "tools/stagereport/report.h"

namespace qv::stagereport {
namespace {

using rules::kCellCount;
using rules::RegularCell;
using rules::SpecialCell;

// Builds a stage record: kCellCount characters of '0' with '1' at each listed cell, then the
// letter for the type count, where 'C' stands for three. The cells may come in any order and may
// repeat, but each must be below kCellCount, since the index is not checked.
std::string Record(const std::vector<int>& cells, char typeCount) {
    std::string record(kCellCount, '0');
    for (int cell : cells)
        record[static_cast<size_t>(cell)] = '1';
    return record + typeCount;
}

// Names the cells at `count` consecutive positions of one layer: Row(1, 0, 18) covers positions 0
// to 17.
std::vector<int> Row(int layer, int from, int count) {
    std::vector<int> cells;
    for (int p = from; p < from + count; ++p)
        cells.push_back(RegularCell(layer, p));
    return cells;
}

// Stage 1 deals the fixed first-stage list over two layers; stage 2 is an open row nothing covers; stage 3
// has a tile in the special layer.
std::vector<std::string> ThreeStages() {
    // 18 tiles in layer 1 and 6 in layer 3 make the 24 tiles and two layers that the measuring
    // test expects.
    std::vector<int> first = Row(1, 0, 18);
    for (int cell : Row(3, 0, 6))
        first.push_back(cell);
    // Seven tiles plus one special make 8, which is no multiple of three.
    std::vector<int> third = Row(1, 0, 7);
    third.push_back(SpecialCell(0));
    return {Record(first, 'C'), Record(Row(1, 0, 12), 'D'), Record(third, 'B')};
}

// Only the thread count varies between runs, so a difference between two reports can come from
// nothing else in the options.
ReportOptions SmallRun(int threads) {
    return {.deals = 6, .seed = 7, .nodeBudget = 20'000, .threads = threads};
}

std::string Csv(const std::vector<StageRow>& rows) {
    std::ostringstream out;
    WriteCsv(out, rows);
    return out.str();
}

TEST(StageReportDatabase, ReadsLikeTheGameAndReportsWhatItDrops) {
    const std::vector<std::string> stages = ThreeStages();
    // The text splits into five pieces: a whole record broken up by white space, one cut to 1261
    // characters, two whole ones and an empty tail.
    std::string split = stages[0];
    split.insert(400, "\r\n\t");
    const std::string text =
        split + ",\n" + stages[1].substr(0, 1261) + ",\n" + stages[1] + ",\n" + stages[2] + ",";

    const StageDatabase db = ReadStageDatabase(text);
    // The records must equal the unbroken strings, so the white space inside the first piece has
    // to go. The dropped piece leaves no gap either: piece 2 becomes record 1.
    EXPECT_EQ(db.records, (std::vector<std::string>{stages[0], stages[1], stages[2]}));
    ASSERT_EQ(db.dropped.size(), 1u);  // the empty piece behind the last "," is no damage
    // Pieces are counted from 0 and include the damaged ones, so the index points at the place in
    // the text, not in `records`.
    EXPECT_EQ(db.dropped[0].pieceIndex, 1);
    EXPECT_NE(db.dropped[0].error.find("1261"), std::string::npos) << db.dropped[0].error;

    // Empty text holds no stage and is no damage, while text without any separator is one piece
    // that fails to read.
    EXPECT_TRUE(ReadStageDatabase("").records.empty());
    EXPECT_EQ(ReadStageDatabase("not a database").dropped.size(), 1u);
}

TEST(StageReportMeasure, ThreeStagesGiveThreeSaneRows) {
    const std::vector<StageRow> rows = MeasureStages(ThreeStages(), SmallRun(3));
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Rows come back in stage order whichever thread finishes first, and stage numbers start
        // at 1 while the index starts at 0.
        EXPECT_EQ(rows[i].stage, i + 1);
        EXPECT_EQ(rows[i].chapter, 1);
        EXPECT_GE(rows[i].solvable, 0.0);
        // No deal counts as both solvable and unknown, so the two shares together cannot pass 1.
        EXPECT_LE(rows[i].solvable + rows[i].unknown, 1.0);
        EXPECT_LE(rows[i].heuristic, 1.0);
        EXPECT_LE(rows[i].newcomer, 1.0);
    }
    EXPECT_EQ(rows[0].tiles, 24);
    // Counts the layers that hold tiles, not the highest layer number: layers 1 and 3 give 2.
    EXPECT_EQ(rows[0].layers, 2);
    EXPECT_EQ(rows[0].types, 3);
    EXPECT_GT(rows[0].medianNodes, 0u);

    // Stage 1 deals three kinds only, which can never fill the queue, and nothing covers anything in stage
    // 2's open row: the newcomer wins every deal of both, the solver and the heuristic player every deal of
    // the row.
    EXPECT_EQ(rows[0].newcomer, 1.0);
    // Comparing doubles exactly works here, because 6 of 6 deals is exactly 1.0.
    EXPECT_EQ(rows[1].solvable, 1.0);
    EXPECT_EQ(rows[1].heuristic, 1.0);
    EXPECT_EQ(rows[1].newcomer, 1.0);
    EXPECT_EQ(rows[1].unknown, 0.0);
    EXPECT_TRUE(rows[1].warning.empty());

    EXPECT_EQ(rows[2].tiles, 8);
    EXPECT_EQ(rows[2].layers, 2);  // layer 1 and the special layer
    EXPECT_TRUE(rows[2].warning.empty());
}

// The second run on one thread checks plain repeatability. The run on eight has more threads than
// there are stages, so it also checks that scheduling leaves no trace in the text.
TEST(StageReportMeasure, SameSeedSameReportOnAnyNumberOfThreads) {
    const std::string once = Csv(MeasureStages(ThreeStages(), SmallRun(1)));
    EXPECT_EQ(Csv(MeasureStages(ThreeStages(), SmallRun(1))), once);
    EXPECT_EQ(Csv(MeasureStages(ThreeStages(), SmallRun(8))), once);
    EXPECT_EQ(once.substr(0, once.find('\n')),
              "stage,chapter,tiles,layers,types,solvable,unknown,heuristic,newcomer,median_nodes");
    // The header and three rows each end in a line break, the last row too.
    EXPECT_EQ(std::count(once.begin(), once.end(), '\n'), 4);

    // A set drops duplicates, so 27 entries mean that no two of the 3 x 3 x 3 inputs share a seed.
    // Merely adding the three numbers would give just the sums 0 to 6, seven seeds in all.
    std::set<uint64_t> seeds;
    for (uint64_t seed : {0, 1, 2})
        for (int stage : {0, 1, 2})
            for (int deal : {0, 1, 2})
                seeds.insert(DealSeed(seed, stage, deal));
    EXPECT_EQ(seeds.size(), 27u);
}

TEST(StageReportMeasure, DamagedOrEmptyRecordGivesARowWithItsError) {
    const std::pair<std::string, std::string> cases[] = {
        {std::string(1261, '1'), "1261"},
        {Record({}, 'D'), "no tiles"},
    };
    for (const auto& [record, error] : cases) {
        // Goes straight to MeasureStage, because ReadStageDatabase would drop the short record
        // first. Index 4 becomes stage 5 in the row.
        const StageRow row = MeasureStage(record, 4, SmallRun(1));
        EXPECT_EQ(row.stage, 5);
        EXPECT_EQ(row.tiles, 0);
        EXPECT_EQ(row.heuristic, 0.0);
        EXPECT_NE(row.warning.find(error), std::string::npos) << row.warning;
    }
}

TEST(StageReportSummary, ChapterMeansAndMinimum) {
    // Sets just the fields under test; the others keep the defaults of StageRow.
    auto measured = [](int chapter, double solvable, double heuristic, double newcomer) {
        StageRow row;
        row.chapter = chapter;
        row.solvable = solvable;
        row.heuristic = heuristic;
        row.newcomer = newcomer;
        return row;
    };
    const std::vector<StageRow> rows{measured(1, 1.0, 0.8, 0.5), measured(1, 0.5, 0.4, 0.25),
                                     measured(2, 0.9, 0.6, 0.1)};
    const std::vector<ChapterSummary> chapters = SummariseChapters(rows);
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[0].stages, 2);
    // Chapter 1 averages 1.0 and 0.5 to 0.75, 0.8 and 0.4 to 0.6, and 0.5 and 0.25 to 0.375.
    // Chapter 2 has a single row, so its mean and minimum are that row's values.
    EXPECT_DOUBLE_EQ(chapters[0].meanSolvable, 0.75);
    EXPECT_DOUBLE_EQ(chapters[0].meanHeuristic, 0.6);
    EXPECT_DOUBLE_EQ(chapters[0].minHeuristic, 0.4);
    EXPECT_DOUBLE_EQ(chapters[0].meanNewcomer, 0.375);
    EXPECT_DOUBLE_EQ(chapters[1].minHeuristic, 0.6);
    EXPECT_DOUBLE_EQ(chapters[1].meanNewcomer, 0.1);
}

TEST(StageReportChart, MovingAverageShrinksAtTheEnds) {
    // At the ends the window of three holds only two values, so the first mean is (0 + 1) / 2.
    // Inside it is full: (0 + 1 + 0) / 3, then (1 + 0 + 1) / 3.
    const std::vector<double> means = MovingAverage({0, 1, 0, 1}, 3);
    ASSERT_EQ(means.size(), 4u);
    EXPECT_DOUBLE_EQ(means[0], 0.5);
    EXPECT_DOUBLE_EQ(means[1], 1.0 / 3);
    EXPECT_DOUBLE_EQ(means[2], 2.0 / 3);
    EXPECT_DOUBLE_EQ(means[3], 0.5);
    EXPECT_EQ(MovingAverage({0.25}, MovingAverageWindow(1)), std::vector<double>{0.25});
}

TEST(StageReportChart, WritesAPngOrSaysWhyNot) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "stagereport_test";
    std::filesystem::create_directories(dir);
    const std::vector<StageRow> rows = MeasureStages(ThreeStages(), SmallRun(2));
    const std::string path = (dir / "chart.png").string();
    // An empty string means success; anything else is the message for the user.
    EXPECT_EQ(WriteDifficultyChart(rows, SmallRun(2), path), "");
    std::ifstream png(path, std::ios::binary);
    // Starts as eight zero bytes, so a file that is absent or too short cannot match the
    // signature.
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");

    // The folder "missing" is never made, so the write must fail, and the message has to name the
    // path.
    const std::string nowhere = (dir / "missing" / "chart.png").string();
    EXPECT_NE(WriteDifficultyChart(rows, SmallRun(2), nowhere).find(nowhere), std::string::npos);
    std::filesystem::remove_all(dir);
}

// One command line and the start of the error it should give.
struct FlagCase {
    std::vector<std::string> args;
    std::string error;  // empty: accepted
};

TEST(StageReportCommandLine, FlagsTable) {
    const std::vector<std::string> base{"--db",      "a.csv", "--deals",   "5",
                                        "--out-csv", "r.csv", "--out-png", "r.png"};
    // Appends to a copy of the complete base line, so a repeated flag such as "--deals 0" comes
    // after the good "--deals 5" and must still be judged.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const FlagCase cases[] = {
        {base, ""},
        {with({"--threads", "3", "--seed", "0", "--budget", "1000"}), ""},
        {{"--deals", "5", "--out-csv", "r.csv", "--out-png", "r.png"}, "--db is required"},
        {{"--db", "a.csv", "--out-csv", "r.csv", "--out-png", "r.png"}, "--deals is required"},
        {with({"--deals", "0"}), "--deals needs a number from 1"},
        {with({"--deals", "12x"}), "--deals needs a number from 1"},
        {with({"--threads", "-2"}), "--threads needs a number from 1"},
        {with({"--seed", ""}), "--seed needs a whole number"},
        {with({"--fast", "1"}), "unknown flag \"--fast\""},
        {with({"--budget"}), "--budget needs a value"},
    };
    for (const FlagCase& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        // Only the start of the message is compared. For an accepted line that start is empty and
        // matches anything, so the has_value check below is what proves acceptance.
        EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << c.args.back();
        EXPECT_EQ(parsed.line.has_value(), c.error.empty()) << c.args.back();
    }
    // Seed 0 is a valid value, unlike 0 deals, and must arrive as given.
    const ParsedCommandLine full = ParseCommandLine(cases[1].args);
    ASSERT_TRUE(full.line);
    EXPECT_EQ(full.line->dbPath, "a.csv");
    EXPECT_EQ(full.line->report.deals, 5);
    EXPECT_EQ(full.line->report.threads, 3);
    EXPECT_EQ(full.line->report.seed, 0u);
    EXPECT_EQ(full.line->report.nodeBudget, 1000u);
}

}  // namespace
}  // namespace qv::stagereport
