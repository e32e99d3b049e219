#pragma once
// The tween pool behind tween.h, shared by its tween and sequence halves; nothing outside them includes it.
// Slots are addressed by index and checked by generation, so a handle to a slot that was freed (and perhaps
// reused) finds nothing. Storage is a deque: growing it never moves a slot that an action is running from.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/tween.h"

namespace qv {

class Image;

namespace detail {

enum class TweenKind : uint8_t {
    MoveLocal,
    MoveScreen,
    Scale,
    Fade,
    FadeGroup,
    Fill,
    Tint,
    Shake,
    Value,
    Callback
};

constexpr uint32_t kNoSlot = UINT32_MAX;
// Absorbs the rounding of a clock stepped by 1/60 s, so 24 frames finish a 0.4 s tween.
constexpr double kTimeSlack = 1e-6;

struct TweenSlot {
    Tween curve;
    uint32_t generation = 1;
    bool used = false;
    bool done = false;       // in a sequence: ended or killed; it stays linked until the sequence ends
    bool fromKnown = false;  // element tweens take their start value when they begin
    bool unscaled = false;
    TweenKind kind = TweenKind::Value;
    Element* element = nullptr;
    Image* image = nullptr;
    const void* target = nullptr;  // the element, or a value tween's owner
    uint64_t serial = 0;           // order of starting
    double elapsed = 0;
    std::function<void()> onComplete;
    std::function<void(float)> setter;
    uint32_t sequence = kNoSlot;
    double sequenceStart = 0;
    uint32_t nextInSequence = kNoSlot;
};

struct SequenceSlot {
    uint32_t generation = 1;
    bool used = false;
    uint64_t serial = 0;
    double elapsed = 0;
    double end = 0;        // the timeline's length: where Append puts the next part
    double lastStart = 0;  // where Join puts the next part
    uint32_t head = kNoSlot, tail = kNoSlot;
    std::function<void()> onComplete;
};

struct TweenPool {
    struct Entry {
        uint32_t index, generation;
    };

    std::deque<TweenSlot> tweens;
    std::deque<SequenceSlot> sequences;
    std::vector<uint32_t> freeTweens, freeSequences;
    std::vector<Entry> running;  // every tween, in the order started; dead entries are swept out
    uint64_t nextSerial = 1;
    uint32_t generationFloor = 1;  // the generation new slots start at
    int walking = 0;               // > 0 while a loop walks `running`, which is swept only afterwards
    bool ticking = false;
    bool sized = false;
    bool warnedTweens = false, warnedSequences = false;

    // Never destroyed, so elements that die at exit can still forget their tweens.
    static TweenPool& Get();

    void Grow(uint32_t tweenCount, uint32_t sequenceCount);
    void EnsureSized();
    TweenSlot* Live(uint32_t index, uint32_t generation);
    TweenSlot* Live(TweenHandle h) { return Live(h.index_, h.generation_); }
    SequenceSlot* LiveSequence(uint32_t index, uint32_t generation);
    SequenceSlot* LiveSequence(SequenceHandle h) { return LiveSequence(h.index_, h.generation_); }
    static TweenHandle HandleOf(uint32_t index, uint32_t generation) { return {index, generation}; }
    static SequenceHandle SequenceHandleOf(uint32_t index, uint32_t generation) {
        return {index, generation};
    }
    static uint32_t IndexOf(TweenHandle h) { return h.index_; }
    static uint32_t IndexOf(SequenceHandle h) { return h.index_; }

    // A fresh slot, or kNoSlot (with the one warning of this run) when the pool is full.
    uint32_t Allocate(TweenKind kind, Element* element, const void* target);
    void Free(uint32_t index);
    void Sweep();

    TweenValue Current(const TweenSlot& slot) const;
    void Begin(TweenSlot& slot);  // takes the start value once
    // Writes a value to the tween's property; the slot may be gone afterwards (a setter may kill it).
    void Apply(uint32_t index, TweenValue value);
    // Sets the end value and runs the end action: a free tween's slot is freed first, a sequence part's
    // is marked done.
    void Complete(uint32_t index);
    void Stop(uint32_t index);  // no end value, no end action
    void Step(uint32_t index, double dt);

    uint32_t AllocateSequence();
    void StepSequence(uint32_t index, double dt);
    void CompleteSequence(uint32_t index);
    void FreeSequence(uint32_t index, bool runEndAction);
};

}  // namespace detail
}  // namespace qv
