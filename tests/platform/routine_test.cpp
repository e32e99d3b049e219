/*
 * Checks when coroutine routines run, with a clock the tests move by hand. Starting a routine runs
 * its body up to the first await at once; after that it goes on only inside Tick or
 * TickEndOfFrame, so a test decides how many frames pass and then compares the log the routines
 * wrote. A routine is found by its owner pointer and name together. Time is static and shared
 * between tests, so the fixture resets it before each one.
 */
#include "platform/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/time.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class RoutineTest : public ::testing::Test {
  protected:
    void SetUp() override { Time::Reset(); }
    // One frame: the clock moves, then the routines whose wait is over run, then the end of the frame.
    void Frame() {
        Time::Advance(kFrame);
        runner.Tick();
        runner.TickEndOfFrame();
    }
    RoutineRunner runner;
    std::vector<std::string> log;
};

// The log is held by reference and must outlive the routine; the name is taken by value, so the
// coroutine keeps its own copy once the caller's temporary string is gone.
Routine WaitThenLog(double seconds, std::vector<std::string>& log, std::string name) {
    co_await Wait(seconds);
    log.push_back(name);
}

TEST_F(RoutineTest, WaitResumesOnTheFirstFrameAtOrAfterItsEnd) {
    // 0.4 s is 24 frames of 1/60 s: not on the 23rd, exactly on the 24th.
    runner.Start(this, "w", WaitThenLog(0.4, log, "done"));
    for (int i = 0; i < 23; ++i)
        Frame();
    EXPECT_TRUE(log.empty()) << "resumed at " << Time::time;
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_FALSE(runner.IsRunning(this, "w"));
}

TEST_F(RoutineTest, FirstStepRunsAtStartAndZeroWaitResumesNextFrame) {
    auto r = [](std::vector<std::string>& out) -> Routine {
        out.push_back("start");
        co_await Wait(0);
        out.push_back("after");
    };
    runner.Start(this, "r", r(log));
    // No frame has passed yet, so this entry can only come from Start itself.
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "after"}));
}

TEST_F(RoutineTest, DueRoutinesResumeInTheOrderTheyWereStarted) {
    runner.Start(this, "late", WaitThenLog(0.1, log, "first-started"));
    runner.Start(this, "early", WaitThenLog(0.05, log, "second-started"));
    runner.Start(this, "same", WaitThenLog(0.1, log, "third-started"));
    // 0.05 s is over on frame 3 and 0.1 s on frame 6, where two routines come due in the same Tick
    // and only their start order separates them.
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"second-started", "first-started", "third-started"}));
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
    auto r = [](std::vector<std::string>& out) -> Routine {
        co_await EndOfFrame();
        out.push_back("end-of-frame");
        co_await NextFrame();
        out.push_back("next-frame");
    };
    runner.Start(this, "r", r(log));
    Time::Advance(kFrame);
    runner.Tick();
    EXPECT_TRUE(log.empty());
    runner.TickEndOfFrame();
    EXPECT_EQ(log, std::vector<std::string>{"end-of-frame"});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"end-of-frame", "next-frame"}));
}

// Destroying a suspended coroutine destroys its locals, so this flag shows that a routine which
// never finishes is gone.
struct Guard {
    bool& destroyed;
    ~Guard() { destroyed = true; }
};

Routine Forever(bool& destroyed, int& steps) {
    Guard guard{destroyed};
    for (;;) {
        ++steps;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, StopByOwnerAndNameDestroysOnlyThatRoutine) {
    int other = 0;
    bool aDead = false, bDead = false, cDead = false;
    int a = 0, b = 0, c = 0;
    runner.Start(this, "a", Forever(aDead, a));
    runner.Start(this, "b", Forever(bDead, b));
    runner.Start(&other, "a", Forever(cDead, c));
    Frame();
    runner.Stop(this, "a");
    EXPECT_TRUE(aDead);
    Frame();
    // One step at Start and one per frame: a was stopped after the first frame, 1 + 1 = 2, while b
    // and c ran in both, 1 + 2 = 3.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 3);
    runner.StopAll(this);
    EXPECT_TRUE(bDead);
    EXPECT_FALSE(cDead);
    EXPECT_TRUE(runner.IsRunning(&other, "a"));
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndStartAnother) {
    struct Owner {
        RoutineRunner& runner;
        std::vector<std::string>& log;
        Routine Self() {
            co_await NextFrame();
            log.push_back("stopping");
            runner.Start(this, "next", WaitThenLog(0, log, "next ran"));
            // Stop is called while the routine's own body is executing: the body still runs on to
            // its next await and is not resumed from there.
            runner.Stop(this, "self");
            co_await NextFrame();
            log.push_back("never");
        }
    } owner{runner, log};
    runner.Start(&owner, "self", owner.Self());
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"stopping", "next ran"}));
    EXPECT_EQ(runner.count(), 0u);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInside) {
    auto child = [](std::vector<std::string>& out) -> Routine {
        out.push_back("child start");
        co_await Wait(0.1);
        out.push_back("child end");
    };
    auto parent = [&](std::vector<std::string>& out) -> Routine {
        out.push_back("parent start");
        co_await child(out);
        out.push_back("parent end");
    };
    runner.Start(this, "p", parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
    EXPECT_FALSE(runner.IsRunning(this, "p"));
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    Time::timeScale = 0;
    runner.Start(this, "game", WaitThenLog(0.1, log, "game"));
    // The closure is a temporary that is gone after this statement, while its coroutine is still
    // waiting. The log is therefore a parameter, which the coroutine keeps, and not a capture,
    // which would be lost with the closure.
    runner.Start(this, "real", [](std::vector<std::string>& out) -> Routine {
        co_await WaitRealtime(0.1);
        out.push_back("real");
    }(log));
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(log, std::vector<std::string>{"real"});
    Time::timeScale = 1;
}

}  // namespace
}  // namespace qv
