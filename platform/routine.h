#pragma once
// Timed routines as C++20 coroutines. A routine runs its first step at once when started, then one step
// each time what it awaits is over: Wait(seconds) of game time, WaitRealtime(seconds), NextFrame(),
// EndOfFrame(), or another Routine (which then runs inside it). Routines are started and stopped by owner
// and name; stopping one destroys its frame.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

class Routine {
  public:
    enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Child };

    struct promise_type {
        // g++ 12 does not apply default member initialisers to promises of coroutines with parameters.
        promise_type()
            : waitKind(WaitKind::None), wakeAt(0), waitFrame(0), root(this), innermost(), parent(), error() {}

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    promise_type& p = h.promise();
                    if (!p.parent) return std::noop_coroutine();
                    // Hand control back to the routine that awaited this one.
                    p.root->innermost = p.parent;
                    p.parent.promise().waitKind = WaitKind::None;
                    return p.parent;
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { root->error = std::current_exception(); }

        WaitKind waitKind;
        double wakeAt;
        long waitFrame;
        promise_type* root;
        std::coroutine_handle<promise_type> innermost;  // on the root: the routine running now
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine runs it inside the awaiting one until it ends.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

  private:
    friend class RoutineRunner;
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    Routine::WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter Wait(double seconds) {
    return {Routine::WaitKind::GameTime, seconds};
}
inline detail::WaitAwaiter WaitRealtime(double seconds) {
    return {Routine::WaitKind::RealTime, seconds};
}
inline detail::WaitAwaiter NextFrame() {
    return {Routine::WaitKind::NextFrame, 0};
}
inline detail::WaitAwaiter EndOfFrame() {
    return {Routine::WaitKind::EndOfFrame, 0};
}

// The routines of one scene, resumed in the order they were started.
class RoutineRunner {
  public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    void Start(const void* owner, std::string name, Routine routine);
    void Stop(const void* owner, std::string_view name);
    void StopAll(const void* owner);
    void Clear();
    bool IsRunning(const void* owner, std::string_view name) const;
    size_t count() const;

    // Real seconds until the first routine's wait is over: 0 for one that waits a frame (or the end of
    // one), infinity for none, nor for game-time waits while the game's time stands still. The window
    // sleeps until then when nothing else moves.
    double SecondsToNextWake() const;

    // The frame's routine step: every routine whose wait is over.
    void Tick();
    // After drawing: the routines waiting for the end of the frame.
    void TickEndOfFrame();

  private:
    struct Entry {
        const void* owner;
        std::string name;
        Routine routine;
        bool stopped = false;
    };
    void Resume(Entry& e);
    void Sweep();
    void Run(bool endOfFrame);

    std::vector<std::unique_ptr<Entry>> entries_;
    int running_ = 0;  // > 0 while a step runs: stopped entries are swept afterwards
};

// The current scene's routines (see scene.h); the owner is usually a manager's `this`.
RoutineRunner& Routines();
void StartRoutine(const void* owner, std::string name, Routine routine);
void StopRoutine(const void* owner, std::string_view name);
void StopAllRoutines(const void* owner);
bool IsRoutineRunning(const void* owner, std::string_view name);
// Runs `action` after `seconds` of game time, as a routine named `name`.
void Invoke(const void* owner, std::string name, double seconds, std::function<void()> action);
// The same after `seconds` of real time, which no slowing of the game's time holds back.
void InvokeRealtime(const void* owner, std::string name, double seconds, std::function<void()> action);

}  // namespace qv
