/*
 * Reads the stage database, measures each stage by dealing it many times, and reduces the rows to
 * chapter figures. Threads take stage numbers from a shared counter and write each row into its
 * own slot. Every deal has a seed derived from the run, stage and deal numbers, so the boards
 * dealt do not depend on how the work was divided. The chapter summary relies on the rows being in
 * stage order.
 */
#include "tools/stagereport/report.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <iomanip>
#include <ostream>
#include <thread>

#include "core/rules/dealing.h"
#include "core/rules/stage_record.h"
#include "core/rules/stage_text.h"
#include "platform/random.h"
#include "tools/model/heuristic_player.h"
#include "tools/model/newcomer_player.h"
#include "tools/model/solver.h"

namespace qv::stagereport {

StageDatabase ReadStageDatabase(std::string_view text) {
    StageDatabase db;
    // Pieces are collected first because the trailing one can be recognised only when the total is
    // known. "A,B," with two good records gives a dropped empty piece of index 2, and 2 + 1 equals
    // 2 kept plus 1 dropped, so it is removed. In "A,,B" the empty piece has index 1, which is not
    // the last, so it is reported.
    std::vector<rules::DroppedPiece> dropped;
    db.records = rules::ReadStageText(text, rules::RecordKind::kGame, rules::TextLife::kPassing,
                                      [&](const rules::DroppedPiece& piece) { dropped.push_back(piece); });
    // The empty piece behind a trailing "," is no damage.
    if (!dropped.empty() && dropped.back().length == 0 &&
        dropped.back().index + 1 == db.records.size() + dropped.size())
        dropped.pop_back();
    for (const rules::DroppedPiece& piece : dropped)
        db.dropped.push_back({static_cast<int>(piece.index), "piece " + std::to_string(piece.index) +
                                                                 " has " + std::to_string(piece.length) +
                                                                 " characters, a stage record has " +
                                                                 std::to_string(rules::kRecordLength)});
    return db;
}

namespace {

uint64_t Mix(uint64_t x) {  // splitmix64's finaliser: neighbouring inputs give unrelated seeds
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

int LayersUsed(const rules::CellSet& cells) {
    // Flags, not counters, so a layer counts once however many tiles it holds: tiles on layers 1
    // and 3 and on the special layer give 3.
    std::array<bool, rules::kLayerCount + 1> used{};  // the last entry stands for the special layer
    cells.ForEach([&](int cell) {
        used[cell < rules::kSpecialOffset ? rules::CellLayer(cell) - 1 : rules::kLayerCount] = true;
    });
    return static_cast<int>(std::count(used.begin(), used.end(), true));
}

}  // namespace

uint64_t DealSeed(uint64_t seed, int stageIndex, int deal) {
    // Mixing between the steps keeps stage and deal apart. With a plain XOR of the three numbers,
    // stage 1 deal 2 and stage 2 deal 1 would share a seed.
    return Mix(Mix(Mix(seed) ^ static_cast<uint64_t>(stageIndex)) ^ static_cast<uint64_t>(deal));
}

StageRow MeasureStage(std::string_view record, int stageIndex, const ReportOptions& options) {
    const rules::ParsedLayout parsed = rules::ParseRecord(record);
    StageRow row;
    row.stage = stageIndex + 1;
    row.chapter = ChapterOf(stageIndex);
    if (!parsed.layout) {
        // The row keeps its stage, chapter and warning and leaves the measurements at zero, so the
        // stage still has its place in the CSV.
        row.warning = parsed.error;
        return row;
    }
    const rules::StageLayout& layout = *parsed.layout;
    row.tiles = layout.cells.Count();
    row.layers = LayersUsed(layout.cells);
    row.types = layout.typeCount;
    if (row.tiles == 0) row.warning = "no tiles";

    int won = 0, unknown = 0, heuristicWon = 0, newcomerWon = 0;
    std::vector<uint64_t> nodes;
    nodes.reserve(static_cast<size_t>(options.deals));
    for (int deal = 0; deal < options.deals; ++deal) {
        Random rand(DealSeed(options.seed, stageIndex, deal));
        // The solver and both players get the same board, so their shares can be compared deal for
        // deal.
        const rules::DealtBoard board = rules::Deal(layout, stageIndex, rand);
        const model::SolveResult solved = model::Solve(board, {options.nodeBudget});
        won += solved.verdict == model::Verdict::kWinnable;
        // Undecided deals are counted apart from wins, so solvable is the share proved winnable.
        // With 50 deals, 40 won and 3 undecided, the row gets 0.80 and 0.06.
        unknown += solved.verdict == model::Verdict::kUnknown;
        nodes.push_back(solved.nodes);
        heuristicWon += model::PlayHeuristic(board).outcome == model::Outcome::kWon;
        newcomerWon += model::PlayNewcomer(board).outcome == model::Outcome::kWon;
    }
    // Without deals there is nothing to divide by and no median to pick, so the shares stay 0.
    if (options.deals > 0) {
        const double deals = options.deals;
        row.solvable = won / deals;
        row.unknown = unknown / deals;
        row.heuristic = heuristicWon / deals;
        row.newcomer = newcomerWon / deals;
        // Only the middle element has to be in its sorted place, so a full sort is not needed. For
        // an even count it is the upper of the two middle values: with 50 deals, the 26th
        // smallest.
        std::nth_element(nodes.begin(), nodes.begin() + nodes.size() / 2, nodes.end());
        row.medianNodes = nodes[nodes.size() / 2];
    }
    return row;
}

std::vector<StageRow> MeasureStages(const rules::StageRecords& records, const ReportOptions& options) {
    // The vector has its full size before any thread starts, so it is never reallocated and
    // different threads write different elements without a lock.
    std::vector<StageRow> rows(records.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to one thread. A thread stops when it draws a
        // number past the end.
        for (size_t i = next++; i < records.size(); i = next++)
            rows[i] = MeasureStage(records[i], static_cast<int>(i), options);
    };
    std::vector<std::thread> workers;
    // The calling thread works too, so count - 1 threads are started: 16 requested for 5 stages
    // gives 4 plus this one. The inner maximum keeps the upper bound from falling below 1 when
    // there are no records.
    const int count = std::clamp(options.threads, 1, std::max(1, static_cast<int>(records.size())));
    for (int t = 1; t < count; ++t)
        workers.emplace_back(work);
    work();
    // The threads use this function's locals by reference, so all must be finished before it
    // returns.
    for (std::thread& worker : workers)
        worker.join();
    return rows;
}

void WriteCsv(std::ostream& out, const std::vector<StageRow>& rows) {
    out << "stage,chapter,tiles,layers,types,solvable,unknown,heuristic,newcomer,median_nodes\n";
    out << std::fixed << std::setprecision(4);
    for (const StageRow& r : rows)
        out << r.stage << ',' << r.chapter << ',' << r.tiles << ',' << r.layers << ',' << r.types << ','
            << r.solvable << ',' << r.unknown << ',' << r.heuristic << ',' << r.newcomer << ','
            << r.medianNodes << '\n';
}

std::vector<ChapterSummary> SummariseChapters(const std::vector<StageRow>& rows) {
    std::vector<ChapterSummary> chapters;
    for (const StageRow& r : rows) {
        if (chapters.empty() || chapters.back().chapter != r.chapter)
            chapters.push_back({r.chapter, 0, 0, 0, r.heuristic, 0});
        // The mean fields hold running sums until the second loop divides them. The minimum starts
        // from the chapter's first row, because starting at 0 would keep it at 0. Shares of 0.6
        // and 0.4 give mean 0.5 and minimum 0.4.
        ChapterSummary& c = chapters.back();
        ++c.stages;
        c.meanSolvable += r.solvable;
        c.meanHeuristic += r.heuristic;
        c.meanNewcomer += r.newcomer;
        c.minHeuristic = std::min(c.minHeuristic, r.heuristic);
    }
    for (ChapterSummary& c : chapters) {
        c.meanSolvable /= c.stages;
        c.meanHeuristic /= c.stages;
        c.meanNewcomer /= c.stages;
    }
    return chapters;
}

void PrintChapterSummaries(std::ostream& out, const std::vector<ChapterSummary>& chapters) {
    // Each width below matches its heading with the two spaces before it, less one for the percent
    // sign: "  solvable" is 10 wide, so 9 plus "%".
    out << "chapter  stages  solvable  heuristic  min heuristic  newcomer\n"
        << std::fixed << std::setprecision(1);
    for (const ChapterSummary& c : chapters)
        out << std::setw(7) << c.chapter << std::setw(8) << c.stages << std::setw(9) << 100 * c.meanSolvable
            << '%' << std::setw(10) << 100 * c.meanHeuristic << '%' << std::setw(14) << 100 * c.minHeuristic
            << '%' << std::setw(9) << 100 * c.meanNewcomer << "%\n";
}

}  // namespace qv::stagereport
