#pragma once
// How hard each stage of a database plays: many deals per stage, each judged by the solver and played by
// the heuristic player and the newcomer, reduced to one row per stage for a designer.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/rules/chapters.h"
#include "core/rules/stage_records.h"

namespace qv::stagereport {

// A piece of the database text the game would drop, kept so the report can say what was wrong.
struct DroppedPiece {
    int pieceIndex = 0;  // in the split at ",", dropped pieces counted
    std::string error;
};

struct StageDatabase {
    rules::StageRecords records;  // index = stage number, as the game numbers them
    std::vector<DroppedPiece> dropped;
};

// Reads the text the way the game does: line feeds, carriage returns and tabs removed, split at ",", every
// piece that is not a game record dropped. A trailing "," leaves an empty piece, which is not reported.
StageDatabase ReadStageDatabase(std::string_view text);

using rules::ChapterOf;
using rules::ChapterStart;

struct ReportOptions {
    int deals = 50;
    uint64_t seed = 1;
    uint64_t nodeBudget = 200'000;
    int threads = 1;
};

struct StageRow {
    int stage = 0;  // 1-based, as a designer counts
    int chapter = 0;
    int tiles = 0;
    int layers = 0;        // regular layers holding a tile, plus one when the special layer holds any
    int types = 0;         // the record's type count as the game reads it
    double solvable = 0;   // share of deals the solver wins, 0..1
    double unknown = 0;    // share the solver could not decide within the budget
    double heuristic = 0;  // share the heuristic player wins
    double newcomer = 0;   // share the newcomer wins
    uint64_t medianNodes = 0;
    std::string warning;  // what is wrong with the record, if anything
};

// The seed of one deal: fixed by the run's seed, the stage and the deal, whatever thread makes it.
uint64_t DealSeed(uint64_t seed, int stageIndex, int deal);

// One stage's row; the record must have the game record's length.
StageRow MeasureStage(std::string_view record, int stageIndex, const ReportOptions& options);

// Every stage's row, in stage order, measured on `options.threads` threads.
std::vector<StageRow> MeasureStages(const rules::StageRecords& records, const ReportOptions& options);

void WriteCsv(std::ostream& out, const std::vector<StageRow>& rows);

struct ChapterSummary {
    int chapter = 0;
    int stages = 0;
    double meanSolvable = 0, meanHeuristic = 0, minHeuristic = 0, meanNewcomer = 0;
};
std::vector<ChapterSummary> SummariseChapters(const std::vector<StageRow>& rows);
void PrintChapterSummaries(std::ostream& out, const std::vector<ChapterSummary>& chapters);

}  // namespace qv::stagereport
