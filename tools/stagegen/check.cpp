/*
 * Measures how hard stages are by dealing each one repeatedly and letting a solver and two
 * simulated players work on the same boards. ScoreStages spreads the records over threads and
 * collects raw counts by stage; PrintChapterSummary turns these into shares and prints one row a
 * chapter. NewcomerShare gives a single share for one layout, from a separate range of deals. Each
 * seed depends only on stage and deal, so the number of threads does not change it.
 */
#include "tools/stagegen/check.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "core/rules/dealing.h"
#include "core/rules/stage_record.h"
#include "platform/random.h"
#include "tools/model/heuristic_player.h"
#include "tools/model/newcomer_player.h"
#include "tools/model/solver.h"
#include "tools/stagegen/stagegen.h"

namespace qv::stagegen {
namespace {

// Deal seeds are fixed per stage and deal, so two checks of the same records agree.
uint64_t DealSeed(int stage, int deal) {
    // The + 1 keeps stage 0 from multiplying the constant away, which would leave its seeds as the
    // bare deal numbers.
    return 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(stage + 1) + static_cast<uint64_t>(deal);
}

// The generator tunes stages on deals numbered from here, so that a check does not judge them on the very
// deals they were picked by.
constexpr int kFirstTrialDeal = 1 << 30;

StageScore ScoreStage(const std::string& record, int stage, int deals, uint64_t nodeBudget) {
    StageScore score;
    const rules::ParsedLayout parsed = rules::ParseRecord(record);
    if (!parsed.layout) return score;
    score.tiles = parsed.layout->cells.Count();
    for (int deal = 0; deal < deals; ++deal) {
        Random rand(DealSeed(stage, deal));
        const rules::DealtBoard board = rules::Deal(*parsed.layout, stage, rand);
        // Unknown verdicts are counted apart, so winnable and unwinnable together can fall short
        // of deals.
        switch (model::Solve(board, {nodeBudget}).verdict) {
            case model::Verdict::kWinnable:
                ++score.winnable;
                break;
            case model::Verdict::kUnwinnable:
                ++score.unwinnable;
                break;
            case model::Verdict::kUnknown:
                ++score.unknown;
                break;
        }
        if (model::PlayHeuristic(board).outcome == model::Outcome::kWon) ++score.heuristicWins;
        if (model::PlayNewcomer(board).outcome == model::Outcome::kWon) ++score.newcomerWins;
        ++score.deals;
    }
    return score;
}

// 3 of 4 gives 0.75; a whole of 0, as when no deals are asked for, gives 0 instead of a division
// by zero.
double Share(int part, int whole) {
    return whole > 0 ? static_cast<double>(part) / whole : 0.0;
}

}  // namespace

double NewcomerShare(const rules::StageLayout& layout, int stage, int deals) {
    int wins = 0;
    for (int deal = 0; deal < deals; ++deal) {
        Random rand(DealSeed(stage, kFirstTrialDeal + deal));
        wins += model::PlayNewcomer(rules::Deal(layout, stage, rand)).outcome == model::Outcome::kWon;
    }
    return Share(wins, deals);
}

std::vector<StageScore> ScoreStages(const std::vector<std::string>& records, int deals, uint64_t nodeBudget) {
    std::vector<StageScore> scores(records.size());
    // next++ hands each index to exactly one thread, so no two write the same score, and a thread
    // done with a quick stage simply takes another. The vector has its full size from the start,
    // so its elements never move.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < records.size(); i = next++)
            scores[i] = ScoreStage(records[i], static_cast<int>(i), deals, nodeBudget);
    };
    // hardware_concurrency may return 0 when it cannot tell, so at least one thread is started.
    std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()));
    for (std::thread& thread : threads)
        thread = std::thread(work);
    // All threads must end before the return, as they hold references to scores, next and the
    // arguments.
    for (std::thread& thread : threads)
        thread.join();
    return scores;
}

void PrintChapterSummary(const std::vector<StageScore>& scores, std::ostream& out) {
    out << "chapter stages tiles solvable unknown heuristic newcomer minSolvable(stage) minHeuristic(stage) "
           "steepestStep(stage)\n";
    // Looks stages up in the whole list, so a chapter's first stage can be compared with the one
    // before it, outside the chapter. A fall from 0.8 to 0.5 is a step of 0.3.
    auto newcomer = [&](int i) { return Share(scores[i].newcomerWins, scores[i].deals); };
    // Chapters count from 1. One that the scores end inside is cut short, and its averages cover
    // only the stages scored.
    for (int chapter = 1; ChapterStart(chapter) < static_cast<int>(scores.size()); ++chapter) {
        const int start = ChapterStart(chapter);
        const int end = std::min(start + ChapterLength(chapter), static_cast<int>(scores.size()));
        double tiles = 0, solvable = 0, unknown = 0, heuristic = 0, newcomers = 0;
        // Shares lie between 0 and 1, so starting at 2 lets the first stage set both minimums.
        // Steepest starts at 0, so a chapter without a drop shows 0.00 beside its first stage.
        double minSolvable = 2, minHeuristic = 2, steepest = 0;
        int minSolvableStage = start, minHeuristicStage = start, steepestStage = start;
        for (int i = start; i < end; ++i) {
            const StageScore& s = scores[i];
            const double sv = Share(s.winnable, s.deals), hw = Share(s.heuristicWins, s.deals);
            tiles += s.tiles;
            solvable += sv;
            unknown += Share(s.unknown, s.deals);
            heuristic += hw;
            newcomers += newcomer(i);
            // The strict comparisons keep the earliest stage on a tie.
            if (sv < minSolvable) minSolvable = sv, minSolvableStage = i;
            if (hw < minHeuristic) minHeuristic = hw, minHeuristicStage = i;
            // How much more of its deals the newcomer loses here than on the stage before.
            if (i > 0 && newcomer(i - 1) - newcomer(i) > steepest)
                steepest = newcomer(i - 1) - newcomer(i), steepestStage = i;
        }
        const int n = end - start;
        char line[200];
        std::snprintf(line, sizeof line,
                      "%7d %6d %5.0f %8.3f %7.3f %9.3f %8.3f %6.2f(%4d) %6.2f(%4d) %6.2f(%4d)\n", chapter, n,
                      tiles / n, solvable / n, unknown / n, heuristic / n, newcomers / n, minSolvable,
                      minSolvableStage, minHeuristic, minHeuristicStage, steepest, steepestStage);
        out << line;
    }
}

}  // namespace qv::stagegen
