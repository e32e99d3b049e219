// The pure half of tweening: easing curves and a tween's value at a given time.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tween.h"

namespace qv {

namespace {
// Turns a moment on a tween's own clock into a value, without touching the pool or an element.
// ValueAt strips the delay, splits the remaining time into a pass and a place within it, bends
// that fraction through Eased and blends the two end values. Length and EndValue decide when and
// where it stops.
constexpr float kPi = 3.14159265358979f;
// The usual Back overshoot: about 10 % past the target.
constexpr float kBack = 1.70158f;
}  // namespace

float Eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(t * kPi)) / 2;
        case Ease::InBack:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1 + (kBack + 1) * (t - 1) * (t - 1) * (t - 1) + kBack * (t - 1) * (t - 1);
    }
    return t;
}

double Tween::Length() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    // A loop count of 0 still plays one pass: delay 0.1, duration 0.4 and 3 loops give 1.3
    // seconds.
    return delay + static_cast<double>(duration) * std::max(loops, 1);
}

TweenValue Tween::EndValue() const {
    const bool endsBackwards = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
    return endsBackwards ? from : to;
}

TweenValue Tween::ValueAt(double t) const {
    const double since = t - delay;
    if (since <= 0) return from;
    // Testing the duration here also keeps a zero from reaching the division below.
    if (since >= Length() - delay || duration <= 0) return EndValue();
    const double passes = since / duration;
    const double pass = std::floor(passes);
    const float within = static_cast<float>(passes - pass);
    // Odd passes run backwards: 0.6 s into 0.5 s passes is pass 1, 0.2 within, so the curve is
    // read at 0.8.
    const bool backwards = loopType == LoopType::Yoyo && std::fmod(pass, 2.0) == 1.0;
    const float e = Eased(ease, backwards ? 1 - within : within);
    TweenValue out;
    for (int i = 0; i < 4; ++i)
        out.v[i] = Lerp(from.v[i], to.v[i], e);
    return out;
}

}  // namespace qv
