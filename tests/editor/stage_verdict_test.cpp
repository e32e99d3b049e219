// The editor's verdict: what the count alone decides, what the deals show on a grid that is won and on one
// that is lost, the words the designer reads, and a worker that only ever delivers its latest request.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "editor/stage_verdict.h"

namespace qv {
namespace {

using rules::RegularCell;
using rules::StageLayout;

// `tiles` tiles side by side on layer 1, none covering another.
StageLayout Row(int tiles) {
    StageLayout layout;
    for (int p = 0; p < tiles; ++p)
        layout.cells.Set(RegularCell(1, p));
    layout.typeCount = 7;
    return layout;
}

// Two stacks of twelve, apart: only their tops can be picked, and eight types must pass the queue.
StageLayout TwoDeepStacks() {
    StageLayout layout;
    for (int layer = 1; layer <= 12; ++layer) {
        layout.cells.Set(RegularCell(layer, 0));
        layout.cells.Set(RegularCell(layer, 2));
    }
    layout.typeCount = 7;
    return layout;
}

StageLayout FullGrid() {
    StageLayout layout;
    for (int cell = 0; cell < rules::kSpecialOffset; ++cell)
        layout.cells.Set(cell);
    layout.typeCount = 7;
    return layout;
}

struct CountCase {
    int tiles;
    int stageNum;
    const char* text;  // nullptr: the count leaves it to the deals
};

const CountCase kCountCases[] = {
    {0, 4, "The grid is empty"},
    {25, 4, "Not a multiple of three: 25 tiles"},
    {1, 0, "Not a multiple of three: 1 tile"},
    {3, 4, "These types cannot be dealt in threes: stage 4 needs 6 tiles or more"},
    {21, 0, "These types cannot be dealt in threes: stage 0 needs 24 tiles or more"},
    {6, 4, nullptr},
    {24, 0, nullptr},
    {27, 0, nullptr},
};

TEST(StageVerdict, CountDecidesBeforeAnyDeal) {
    for (const CountCase& c : kCountCases) {
        const std::optional<StageVerdict> verdict = JudgeCount(Row(c.tiles), c.stageNum);
        ASSERT_EQ(verdict.has_value(), c.text != nullptr) << c.tiles << " tiles on stage " << c.stageNum;
        if (!verdict) continue;
        EXPECT_EQ(VerdictText(*verdict), c.text);
        EXPECT_EQ(JudgeStage(Row(c.tiles), c.stageNum), verdict);
    }
}

struct DealtCase {
    const char* what;
    StageLayout layout;
    int stageNum;
    int solverWins, solverLosses, botWins;
};

TEST(StageVerdict, DealsOfAWonAndALostGrid) {
    const DealtCase cases[] = {
        {"six tiles in a row", Row(6), 4, 12, 0, 12},
        {"the first stage's 24 in a row", Row(24), 0, 12, 0, 12},
        {"two stacks of twelve", TwoDeepStacks(), 4, 0, 12, 0},
    };
    for (const DealtCase& c : cases) {
        const std::optional<StageVerdict> verdict = JudgeStage(c.layout, c.stageNum);
        ASSERT_TRUE(verdict) << c.what;
        EXPECT_EQ(verdict->kind, StageVerdictKind::kJudged) << c.what;
        EXPECT_EQ(verdict->deals, StageVerdictOptions{}.deals) << c.what;
        EXPECT_EQ(verdict->solverWins, c.solverWins) << c.what;
        EXPECT_EQ(verdict->solverLosses, c.solverLosses) << c.what;
        EXPECT_EQ(verdict->unknown, 0) << c.what;
        EXPECT_EQ(verdict->botWins, c.botWins) << c.what;
    }
    EXPECT_EQ(VerdictText(*JudgeStage(TwoDeepStacks(), 4)),
              "Solver wins 0 of 12 deals \u00b7 bot wins 0 of 12");
}

TEST(StageVerdict, UnknownDealsAreNamedAndAStopGivesNoVerdict) {
    StageVerdict verdict{.kind = StageVerdictKind::kJudged,
                         .tileCount = 90,
                         .deals = 12,
                         .solverWins = 10,
                         .unknown = 2,
                         .botWins = 7};
    EXPECT_EQ(VerdictText(verdict), "Solver wins 10 of 12 deals, 2 unknown \u00b7 bot wins 7 of 12");

    const std::atomic<bool> stop{true};
    EXPECT_FALSE(JudgeStage(Row(6), 4, {}, &stop));
    // What the count decides needs no deal to stop.
    EXPECT_TRUE(JudgeStage(Row(25), 4, {}, &stop));
}

// Polls as the editor does, once a "frame", until a verdict comes; the limit only keeps a broken worker
// from hanging the suite.
std::optional<StageVerdict> WaitForVerdict(StageVerdictWorker& worker) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < limit) {
        if (std::optional<StageVerdict> verdict = worker.Poll()) return verdict;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

TEST(StageVerdictWorker, DeliversOnlyTheLatestRequest) {
    StageVerdictWorker worker;
    EXPECT_FALSE(worker.Judging());
    EXPECT_FALSE(worker.Poll());

    // The full grid would keep the thread busy for a second or more; the rows that follow make it stale.
    worker.Request(FullGrid(), 4);
    EXPECT_TRUE(worker.Judging());
    worker.Request(Row(9), 4);
    worker.Request(Row(6), 4);
    const std::optional<StageVerdict> verdict = WaitForVerdict(worker);
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict, JudgeStage(Row(6), 4));
    EXPECT_FALSE(worker.Judging());
    // One request, one verdict: the thread has left the stale grids behind, and nothing else comes.
    EXPECT_FALSE(worker.Poll());

    // A count that decides is ready at once and makes the judging under way stale too.
    worker.Request(FullGrid(), 4);
    worker.Request(Row(25), 4);
    EXPECT_FALSE(worker.Judging());
    const std::optional<StageVerdict> byCount = worker.Poll();
    ASSERT_TRUE(byCount);
    EXPECT_EQ(byCount->kind, StageVerdictKind::kNotMultipleOfThree);
    worker.Request(Row(6), 4);
    EXPECT_EQ(WaitForVerdict(worker), verdict);
    EXPECT_FALSE(worker.Poll());

    // Destroyed while judging: the destructor stops the thread.
    worker.Request(FullGrid(), 4);
}

}  // namespace
}  // namespace qv
