#pragma once
// Game time, sampled once per frame by the loop and handed to everything that runs in that frame.

namespace qv {

struct Time {
    static double time;          // game seconds since start, scaled
    static double unscaledTime;  // real seconds since start
    static float deltaTime;      // game seconds of this frame
    static float unscaledDeltaTime;
    static float timeScale;
    static long frameCount;

    // Advances the clock by one frame of `realSeconds`.
    static void Advance(double realSeconds);
    static void Reset();
};

}  // namespace qv
