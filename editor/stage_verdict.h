#pragma once
// Can the edited stage be won? The grid is dealt with a number of seeds; the solver judges each deal and the
// heuristic player plays it. The worker does this on a thread of its own, so the editor never waits for it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/rules/stage_record.h"

namespace qv {

struct StageVerdictOptions {
    int deals = 12;
    // The solver's node budget for one deal is this over the tile count: a node of a bigger grid costs
    // more, so the slowest deal of any grid takes a few tenths of a second.
    uint64_t searchWork = 10'000'000;
    uint64_t seed = 1;  // deal d is dealt from seed + d, so a grid always gets the same verdict
};

enum class StageVerdictKind {
    kEmpty,
    kNotMultipleOfThree,
    kNotDealtInThrees,  // a multiple of three, but too few tiles for the stage's whole dealing list
    kJudged,
};

struct StageVerdict {
    StageVerdictKind kind = StageVerdictKind::kEmpty;
    int tileCount = 0;
    int stageNum = 0;
    // The deals, filled when judged.
    int deals = 0;
    int solverWins = 0;
    int solverLosses = 0;  // proved lost
    int unknown = 0;       // undecided within the node budget
    int botWins = 0;       // won by the heuristic player

    bool operator==(const StageVerdict&) const = default;
};

// What the tile count alone decides, before any deal; nullopt when it takes deals to tell.
std::optional<StageVerdict> JudgeCount(const rules::StageLayout& layout, int stageNum);

// The whole verdict, on the calling thread. When `stop` is raised the judging ends early and gives nullopt.
std::optional<StageVerdict> JudgeStage(const rules::StageLayout& layout, int stageNum,
                                       const StageVerdictOptions& options = {},
                                       const std::atomic<bool>* stop = nullptr);

// The words beside the count: a verdict's, and those while it is worked out. Each fits two lines of 700
// reference units at font size 26; a judged verdict, one.
std::string VerdictText(const StageVerdict& verdict);
inline constexpr const char* kJudgingText = "Judging ...";

class StageVerdictWorker {
  public:
    explicit StageVerdictWorker(StageVerdictOptions options = {});
    // Stops the judging under way and joins the thread.
    ~StageVerdictWorker();
    StageVerdictWorker(const StageVerdictWorker&) = delete;
    StageVerdictWorker& operator=(const StageVerdictWorker&) = delete;

    // Judges this grid from now on: the judging of an earlier request stops and its verdict is never
    // delivered. A grid its count decides is ready at once.
    void Request(const rules::StageLayout& layout, int stageNum);
    // Asked once a frame: the latest request's verdict, the first time it is asked for once ready.
    std::optional<StageVerdict> Poll();
    // A request waits for its verdict.
    bool Judging() const;

  private:
    struct Job {
        rules::StageLayout layout;
        int stageNum = 0;
        uint64_t generation = 0;
    };

    void Run();

    const StageVerdictOptions options_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // Guarded by mutex_. Every request takes the next generation; only the latest one's verdict counts.
    uint64_t generation_ = 0;
    std::optional<Job> pending_;
    std::optional<StageVerdict> ready_;
    bool judging_ = false;
    bool quit_ = false;
    // Raised by a newer request or the destructor; lowered by the thread as it takes the next job.
    std::atomic<bool> stop_{false};
    std::thread thread_;  // last, so it starts once everything it uses is made
};

}  // namespace qv
