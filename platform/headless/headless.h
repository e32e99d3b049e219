#pragma once
// Driving the game on the headless backend's virtual clock, for tests and scripts: every frame advances
// exactly kFrameSeconds of real time, so "0.4 s later" is 24 frames, exact and instant.

#include <functional>

namespace qv::headless {

inline constexpr double kFrameSeconds = 1.0 / 60;

// Runs one frame; false once the game asked to quit. Throws std::logic_error unless the engine runs on the
// headless backend.
bool Step();
// Runs the frames that cover `seconds` of real time (rounded up to whole frames); false once quitting.
bool RunFor(double seconds);
// Runs frames until `done` holds, checking before the first frame and after each; false when `limitSeconds`
// pass first or the game quits.
bool RunUntil(const std::function<bool()>& done, double limitSeconds);
// Sends the app to the background or brings it back, as a phone does when another app comes up; the next
// frame tells the scene.
void SetInBackground(bool inBackground);

}  // namespace qv::headless
