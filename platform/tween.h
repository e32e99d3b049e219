#pragma once
// Tweens: one property of an element (place, scale, opacity, fill, tint) or a plain number eased from its
// value when the tween begins to a target over a duration. A tween holds no clock: the loop steps every
// tween by the frame's time (Tweens::Tick), and a tween's value at any moment can be read without stepping
// it. Tweens live in a pool sized once, so starting one in a frame allocates nothing.
//
//   Tweens::Scale(star, 1.75f, 0.4f).SetEase(Ease::OutBack).OnComplete([this] { OnStarLanded(); });

#include <cstdint>
#include <functional>

#include "platform/math.h"

namespace qv {

class Element;
namespace detail {
struct TweenPool;
}

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack
};
// The eased fraction for a linear fraction t of 0..1; 0 and 1 map to themselves, Back overshoots between.
float Eased(Ease ease, float t);

// Restart begins every pass at the start; Yoyo runs every other pass backwards.
enum class LoopType { Restart, Yoyo };

// What a tween moves: one number (a fade, a fill), two (a place, a scale) or four (a colour).
struct TweenValue {
    float v[4]{};
    static TweenValue Of(float f) { return {{f, 0, 0, 0}}; }
    static TweenValue Of(Vec2 p) { return {{p.x, p.y, 0, 0}}; }
    static TweenValue Of(Color c) { return {{c.r, c.g, c.b, c.a}}; }
    float AsFloat() const { return v[0]; }
    Vec2 AsVec2() const { return {v[0], v[1]}; }
    Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }
};

// The curve of one tween, apart from any clock: what it gives t seconds after it was started.
struct Tween {
    TweenValue from, to;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // passes in all; -1 repeats forever
    LoopType loopType = LoopType::Restart;

    // The value t seconds after the start, the delay included: `from` until the delay is over, the end
    // value once every pass has run.
    TweenValue ValueAt(double t) const;
    TweenValue EndValue() const;  // `to`, or `from` after an even number of yoyo passes
    double Length() const;        // delay plus every pass; infinite when it repeats forever
};

// Refers to one running tween. Copyable and small; once the tween has ended (or its slot serves another
// tween) every call does nothing. Setters return the handle so calls chain.
class TweenHandle {
  public:
    TweenHandle() = default;

    bool IsActive() const;
    // complete: jump to the end value and run the end action; otherwise stop where it is, no end action.
    void Kill(bool complete = false) const;

    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetDelay(float seconds) const;
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    // Steps by real time, so a paused game (time scale 0) does not hold it.
    TweenHandle SetUnscaledTime(bool unscaled = true) const;
    // Runs when the tween reaches its end, or is killed with complete. A capture of up to two pointers is
    // kept inside the pool's slot without allocating.
    TweenHandle OnComplete(std::function<void()> action) const;

    // The value `seconds` after the start (delay included). Reads only: before the tween has begun it takes
    // the element's present value as the start.
    TweenValue ValueAt(double seconds) const;
    double elapsed() const;  // seconds stepped so far, the delay included

    friend bool operator==(TweenHandle, TweenHandle) = default;

  private:
    friend struct detail::TweenPool;
    friend class SequenceHandle;
    TweenHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0: refers to nothing
};

// Tweens played one after another or side by side on one timeline. A tween added to a sequence is stepped
// by it: it starts when the timeline reaches it (its own delay counted from there), and a tween set to
// repeat forever plays once. Set a tween's options before adding it.
class SequenceHandle {
  public:
    SequenceHandle() = default;

    bool IsActive() const;
    // complete: every part not yet over jumps to its end in timeline order (end actions and callbacks
    // run), then the sequence's end action; otherwise everything stops where it is, no actions run.
    void Kill(bool complete = false) const;

    SequenceHandle Append(TweenHandle tween) const;  // starts where the timeline ends now
    SequenceHandle Join(TweenHandle tween) const;    // starts with the part appended last
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle AppendCallback(std::function<void()> action) const;
    SequenceHandle OnComplete(std::function<void()> action) const;
    double Length() const;  // the timeline's length so far

  private:
    friend struct detail::TweenPool;
    SequenceHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

class Tweens {
  public:
    Tweens() = delete;

    // Room for this many tweens and sequences alive at once; only ever grows (the game asks at every deal).
    // A tween started before any call sizes the pool for 200 tweens and 50 sequences. When the pool is full a
    // new tween or sequence is inert (does nothing, IsActive false) and one line on stderr names the limit.
    static void SetCapacity(uint32_t tweens, uint32_t sequences);

    // Element tweens start from the property's value when they begin (after their delay), eased by OutQuad
    // unless told otherwise. A missing element (or a fill on an element without an Image) gives an inert
    // handle and a line on stderr.
    static TweenHandle MoveLocal(Element* element, Vec2 to, float duration);   // rect.anchoredPosition
    static TweenHandle MoveScreen(Element* element, Vec2 to, float duration);  // the pivot's screen place
    static TweenHandle Scale(Element* element, Vec2 to, float duration);
    static TweenHandle Scale(Element* element, float to, float duration) {
        return Scale(element, {to, to}, duration);
    }
    static TweenHandle Fade(Element* element, float alpha, float duration);       // color.a
    static TweenHandle FadeGroup(Element* element, float alpha, float duration);  // groupAlpha
    static TweenHandle Fill(Element* element, float amount, float duration);      // the Image's fillAmount
    static TweenHandle Tint(Element* element, Color to, float duration);          // color
    // Shivers the element sideways about its place (rect.anchoredPosition), `swings` times to and fro, by
    // up to `strength` units at first and dying away; it ends exactly where it began, killed with complete
    // too. A new shake of an element that is shaking first puts it back, so shakes in a row never walk it
    // off its place.
    static TweenHandle Shake(Element* element, float strength, int swings, float duration);
    // A number from `from` to `to`, handed to `setter` every step (counters, bars). `owner` is what
    // Kill(owner) and Forget(owner) find it by.
    static TweenHandle Value(const void* owner, float from, float to, float duration,
                             std::function<void(float)> setter);
    static SequenceHandle Sequence();

    // Every tween on this element (or of this value owner), including parts of sequences; tweens that the
    // end actions start meanwhile live on.
    static void Kill(const void* target, bool complete = false);
    static void KillAll(bool complete = false);
    static bool IsTweening(const void* target);
    // Any tween or sequence at all is under way (the window runs frames for it rather than sleep).
    static bool AnyRunning();
    // Drops the target's tweens without any end action: called when an element (or owner) is destroyed.
    static void Forget(const void* target);

    // One frame: game-time tweens advance by dt, unscaled ones by unscaledDt. Tweens and sequences started
    // during the step begin with the next one.
    static void Tick(float dt, float unscaledDt);

    // Ends everything without end actions and gives the pool back (engine shutdown, test set-up).
    static void Reset();
};

}  // namespace qv
