/*
 * Judges whether an edited stage can be won, first by its tile count and, when that settles
 * nothing, by dealing it repeatedly and letting the solver and the heuristic player try each
 * board. StageVerdictWorker does this on its own thread: Request leaves a job in pending_, Run
 * takes it and judges it with the mutex released, and Poll hands the result over once. A newer
 * request raises stop_ to cut the search short, and the generation number discards a result that
 * comes too late.
 */
#include "editor/stage_verdict.h"

#include <algorithm>
#include <utility>

#include "core/rules/dealing.h"
#include "platform/random.h"
#include "tools/model/heuristic_player.h"
#include "tools/model/solver.h"

namespace qv {

std::optional<StageVerdict> JudgeCount(const rules::StageLayout& layout, int stageNum) {
    StageVerdict verdict;
    verdict.tileCount = layout.cells.Count();
    verdict.stageNum = stageNum;
    // Zero tiles also divide evenly, so the empty grid has to be caught before the remainder test.
    if (verdict.tileCount == 0) {
        verdict.kind = StageVerdictKind::kEmpty;
    } else if (verdict.tileCount % rules::kMatchCount != 0) {
        verdict.kind = StageVerdictKind::kNotMultipleOfThree;
    } else if (!rules::DealsInThrees(verdict.tileCount, stageNum)) {
        verdict.kind = StageVerdictKind::kNotDealtInThrees;
    } else {
        return std::nullopt;
    }
    return verdict;
}

std::optional<StageVerdict> JudgeStage(const rules::StageLayout& layout, int stageNum,
                                       const StageVerdictOptions& options, const std::atomic<bool>* stop) {
    if (std::optional<StageVerdict> byCount = JudgeCount(layout, stageNum)) return byCount;
    auto stopped = [&] { return stop && stop->load(std::memory_order_relaxed); };

    StageVerdict verdict;
    verdict.kind = StageVerdictKind::kJudged;
    verdict.tileCount = layout.cells.Count();
    verdict.stageNum = stageNum;
    // tileCount is not zero here, because JudgeCount has already returned for an empty grid. With
    // the default work, 90 tiles get 10,000,000 / 90 = 111,111 nodes per deal; the floor of 1
    // covers a searchWork smaller than the tile count.
    const model::SolverOptions search{
        .nodeBudget = std::max<uint64_t>(options.searchWork / static_cast<uint64_t>(verdict.tileCount), 1),
        .stop = stop};
    for (int deal = 0; deal < options.deals; ++deal) {
        if (stopped()) return std::nullopt;
        // Made from a seed, a generator touches nothing shared, so it may live on the worker's thread; it
        // spreads neighbouring seeds over unrelated streams.
        Random rand(options.seed + static_cast<uint64_t>(deal));
        const rules::DealtBoard board = rules::Deal(layout, stageNum, rand);
        const model::SolveResult solved = model::Solve(board, search);
        // A stop raised during the search makes its "unknown" meaningless.
        if (stopped()) return std::nullopt;
        ++verdict.deals;
        verdict.solverWins += solved.verdict == model::Verdict::kWinnable;
        verdict.solverLosses += solved.verdict == model::Verdict::kUnwinnable;
        verdict.unknown += solved.verdict == model::Verdict::kUnknown;
        verdict.botWins += model::PlayHeuristic(board).outcome == model::Outcome::kWon;
    }
    return verdict;
}

std::string VerdictText(const StageVerdict& verdict) {
    const std::string tiles =
        std::to_string(verdict.tileCount) + (verdict.tileCount == 1 ? " tile" : " tiles");
    switch (verdict.kind) {
        case StageVerdictKind::kEmpty:
            return "The grid is empty";
        case StageVerdictKind::kNotMultipleOfThree:
            return "Not a multiple of three: " + tiles;
        case StageVerdictKind::kNotDealtInThrees:
            return "These types cannot be dealt in threes: stage " + std::to_string(verdict.stageNum) +
                   " needs " + std::to_string(rules::FewestTilesDealtWhole(verdict.stageNum)) +
                   " tiles or more";
        case StageVerdictKind::kJudged:
            break;
    }
    // Losses are not spelled out: 9 wins, 2 unknown and 7 bot wins in 12 deals read "Solver wins 9
    // of 12 deals, 2 unknown · bot wins 7 of 12".
    const std::string deals = std::to_string(verdict.deals);
    std::string text = "Solver wins " + std::to_string(verdict.solverWins) + " of " + deals + " deals";
    if (verdict.unknown > 0) text += ", " + std::to_string(verdict.unknown) + " unknown";
    return text + " \u00b7 bot wins " + std::to_string(verdict.botWins) + " of " + deals;
}

StageVerdictWorker::StageVerdictWorker(StageVerdictOptions options)
    : options_(options), thread_([this] { Run(); }) {}

StageVerdictWorker::~StageVerdictWorker() {
    {
        // Changed under the mutex, so Run cannot test quit_, miss the change and sleep through the
        // notify, nor lower stop_ after it was raised here.
        std::lock_guard lock(mutex_);
        quit_ = true;
        stop_.store(true);
    }
    wake_.notify_one();
    thread_.join();
}

void StageVerdictWorker::Request(const rules::StageLayout& layout, int stageNum) {
    std::optional<StageVerdict> byCount = JudgeCount(layout, stageNum);
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        stop_.store(true);  // whatever runs now judges an older grid
        ready_ = std::move(byCount);
        judging_ = !ready_;
        // There is room for one job, so of several quick requests only the last stays waiting. A
        // grid decided by its count also clears an older job that the thread has not taken yet.
        if (judging_)
            pending_ = Job{layout, stageNum, generation_};
        else
            pending_.reset();
    }
    wake_.notify_one();
}

std::optional<StageVerdict> StageVerdictWorker::Poll() {
    std::lock_guard lock(mutex_);
    return std::exchange(ready_, std::nullopt);
}

bool StageVerdictWorker::Judging() const {
    std::lock_guard lock(mutex_);
    // False as soon as a verdict is ready, even if Poll has not fetched it yet.
    return judging_;
}

void StageVerdictWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || pending_; });
        if (quit_) return;
        const Job job = *std::exchange(pending_, std::nullopt);
        // Lowered while the lock is still held, so a request can raise it again only after this
        // line and its raise is not wiped out.
        stop_.store(false);
        lock.unlock();
        std::optional<StageVerdict> verdict = JudgeStage(job.layout, job.stageNum, options_, &stop_);
        lock.lock();
        // A request made meanwhile has taken over, even when this judging finished before it noticed.
        if (verdict && job.generation == generation_) {
            ready_ = std::move(verdict);
            judging_ = false;
        }
    }
}

}  // namespace qv
