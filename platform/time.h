#pragma once
// Game time, sampled once per frame by the loop and handed to everything that runs in that frame.

namespace qv {

// Readings of a clock carry rounding (1/60 s steps summed in binary, a date's seconds since 1970); a span
// this much short of a length counts as that length, so 24 frames are exactly 0.4 s and 1800 exactly 30 s.
inline constexpr double kClockSlack = 1e-6;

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
