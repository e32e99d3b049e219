/*
 * Turns spans of time into counted engine frames; both loops advance only through Step, so its
 * check for the headless backend covers them too.
 */
#include "platform/headless/headless.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine.h"

namespace qv::headless {

namespace {

// A begun frame counts whole: 0.41 s is 24.6 frames and gives 25.
long FramesFor(double seconds) {
    // The tolerance keeps 0.4 s at 24 frames despite 0.4 * 60 not being exactly 24 in binary.
    return seconds <= 0 ? 0 : static_cast<long>(std::ceil(seconds / kFrameSeconds - 1e-6));
}

}  // namespace

bool Step() {
    Engine& engine = Engine::Get();
    if (!engine.ready() || !engine.backend().headless())
        throw std::logic_error("qv::headless::Step needs the engine running on the headless backend");
    return engine.Frame();
}

bool RunFor(double seconds) {
    for (long i = FramesFor(seconds); i > 0; --i)
        if (!Step()) return false;
    return true;
}

bool RunUntil(const std::function<bool()>& done, double limitSeconds) {
    for (long i = FramesFor(limitSeconds);; --i) {
        if (done()) return true;
        // With a limit of zero `done` is still asked once, but no frame runs.
        if (i == 0 || !Step()) return false;
    }
}

}  // namespace qv::headless
