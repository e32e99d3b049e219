/*
 * Runs coroutines step by step, resuming each when its wait is over. A wait records its kind and
 * end in the promise of the routine that awaits it; Run reads the promise of the innermost
 * routine, found through the root, and Resume continues that one. Stopping only marks an entry,
 * and Sweep destroys the marked ones once running_ shows that no step is under way. The free
 * functions act on the current scene's runner.
 */
#include "platform/routine.h"

#include <algorithm>
#include <limits>

#include "platform/time.h"

namespace qv {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

// Destroying a suspended frame destroys its locals and temporaries, so a child Routine it holds
// while awaiting goes too.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// With A awaiting B and B awaiting C, all three share A as root, and A's innermost is C. Returning
// the child's handle switches straight to it, so its first step runs within the same resume.
std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    promise_type& child = handle_.promise();
    promise_type& parent = awaiting.promise();
    child.parent = awaiting;
    child.root = parent.root;
    parent.waitKind = WaitKind::Child;
    parent.root->innermost = handle_;
    return handle_;
}

// Ends are stored as absolute times: Wait(2) begun at game time 10 wakes at 12. The frame number
// serves NextFrame, for which wakeAt is not read.
void detail::WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    Routine::promise_type& p = h.promise();
    p.waitKind = kind;
    p.waitFrame = Time::frameCount;
    p.wakeAt = kind == Routine::WaitKind::RealTime ? Time::unscaledTime + seconds : Time::time + seconds;
}

RoutineRunner::~RoutineRunner() {
    Clear();
}

void RoutineRunner::Start(const void* owner, std::string name, Routine routine) {
    if (!routine.valid() || routine.done()) return;
    Routine::promise_type& p = routine.handle_.promise();
    // The promise lives in the coroutine frame, which moving the Routine leaves in place, so these
    // pointers still hold after the move into the entry.
    p.root = &p;
    p.innermost = routine.handle_;
    entries_.push_back(std::make_unique<Entry>(Entry{owner, std::move(name), std::move(routine)}));
    // Run the first step now, as a started routine does; a pointer stays valid while the vector grows.
    Entry* e = entries_.back().get();
    Resume(*e);
    // A step can start and stop routines, even its own; sweeping then could destroy a frame that
    // is still executing, so it is left to the outermost caller.
    if (running_ == 0) Sweep();
}

void RoutineRunner::Stop(const void* owner, std::string_view name) {
    for (auto& e : entries_)
        if (e->owner == owner && e->name == name) e->stopped = true;
    if (running_ == 0) Sweep();
}

void RoutineRunner::StopAll(const void* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->stopped = true;
    if (running_ == 0) Sweep();
}

void RoutineRunner::Clear() {
    for (auto& e : entries_)
        e->stopped = true;
    if (running_ == 0) Sweep();
}

bool RoutineRunner::IsRunning(const void* owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
        return !e->stopped && e->owner == owner && e->name == name && !e->routine.done();
    });
}

size_t RoutineRunner::count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
}

double RoutineRunner::SecondsToNextWake() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& e : entries_) {
        if (e->stopped) continue;
        const Routine::promise_type& p = e->routine.handle_.promise().innermost.promise();
        switch (p.waitKind) {
            case Routine::WaitKind::GameTime:
                // Game time is turned into real time: 3 seconds left at scale 0.5 take 6. At scale
                // 0 the wait has no foreseeable end and must not reach the division.
                if (Time::timeScale > 0)
                    soonest = std::min(soonest, (p.wakeAt - Time::time) / Time::timeScale);
                break;
            case Routine::WaitKind::RealTime:
                soonest = std::min(soonest, p.wakeAt - Time::unscaledTime);
                break;
            case Routine::WaitKind::NextFrame:
            case Routine::WaitKind::EndOfFrame:
                return 0;
            case Routine::WaitKind::None:
            case Routine::WaitKind::Child:
                break;
        }
    }
    return std::max(soonest, 0.0);
}

void RoutineRunner::Resume(Entry& e) {
    Routine::promise_type& root = e.routine.handle_.promise();
    ++running_;
    // An exception inside the routine lands in root.error instead of leaving resume(), so running_
    // is lowered in either case.
    root.innermost.resume();
    --running_;
    if (root.error) {
        auto error = std::exchange(root.error, nullptr);
        // Marked before the rethrow, so a routine that failed is not resumed again.
        e.stopped = true;
        std::rethrow_exception(error);
    }
    if (e.routine.done()) e.stopped = true;
}

void RoutineRunner::Run(bool endOfFrame) {
    // Routines started during this pass have run their first step already and wait for a later frame.
    const size_t n = entries_.size();
    // Entries are reached by index because a step may add some and move the vector's storage; none
    // is removed before the final Sweep.
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped) continue;
        const Routine::promise_type& p = e.routine.handle_.promise().innermost.promise();
        bool due = false;
        // A wait resumes on the first frame at or after its end, within the clock's slack.
        switch (p.waitKind) {
            case Routine::WaitKind::GameTime:
                due = !endOfFrame && Time::time + kClockSlack >= p.wakeAt;
                break;
            case Routine::WaitKind::RealTime:
                due = !endOfFrame && Time::unscaledTime + kClockSlack >= p.wakeAt;
                break;
            case Routine::WaitKind::NextFrame:
                // A wait begun in frame 7 is due from frame 8, even if Tick comes later in frame
                // 7.
                due = !endOfFrame && Time::frameCount > p.waitFrame;
                break;
            case Routine::WaitKind::EndOfFrame:
                due = endOfFrame;
                break;
            case Routine::WaitKind::None:
            case Routine::WaitKind::Child:
                break;
        }
        if (due) Resume(e);
    }
    Sweep();
}

void RoutineRunner::Tick() {
    Run(false);
}
void RoutineRunner::TickEndOfFrame() {
    Run(true);
}

void RoutineRunner::Sweep() {
    // Destroying a frame can run destructors that stop further routines; take the dead ones out first.
    std::vector<std::unique_ptr<Entry>> dead;
    auto keep =
        std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
    std::move(keep, entries_.end(), std::back_inserter(dead));
    entries_.erase(keep, entries_.end());
}

void StartRoutine(const void* owner, std::string name, Routine routine) {
    Routines().Start(owner, std::move(name), std::move(routine));
}
void StopRoutine(const void* owner, std::string_view name) {
    Routines().Stop(owner, name);
}
void StopAllRoutines(const void* owner) {
    Routines().StopAll(owner);
}
bool IsRoutineRunning(const void* owner, std::string_view name) {
    return Routines().IsRunning(owner, name);
}

namespace {
// The action is taken by value so that it lives in the coroutine frame until it runs. Even 0
// seconds suspends first, so it does not run inside Invoke itself, and stopping the routine before
// then drops it uncalled.
Routine InvokeAfter(double seconds, bool realtime, std::function<void()> action) {
    if (realtime) {
        co_await WaitRealtime(seconds);
    } else {
        co_await Wait(seconds);
    }
    action();
}
}  // namespace

void Invoke(const void* owner, std::string name, double seconds, std::function<void()> action) {
    StartRoutine(owner, std::move(name), InvokeAfter(seconds, false, std::move(action)));
}

void InvokeRealtime(const void* owner, std::string name, double seconds, std::function<void()> action) {
    StartRoutine(owner, std::move(name), InvokeAfter(seconds, true, std::move(action)));
}

}  // namespace qv
