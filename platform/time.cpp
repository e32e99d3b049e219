/*
 * Keeps the frame clock in static fields that Advance moves and Reset returns to their start.
 */
#include "platform/time.h"

namespace qv {

double Time::time = 0;
double Time::unscaledTime = 0;
float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::timeScale = 1;
long Time::frameCount = 0;

void Time::Advance(double realSeconds) {
    unscaledDeltaTime = static_cast<float>(realSeconds);
    unscaledTime += realSeconds;
    deltaTime = static_cast<float>(realSeconds * timeScale);
    // Summed in double, not from the float deltaTime, so its rounding does not build up.
    time += realSeconds * timeScale;
    ++frameCount;
}

void Time::Reset() {
    time = unscaledTime = 0;
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    frameCount = 0;
}

}  // namespace qv
