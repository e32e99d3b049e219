// Sequences: a timeline of tweens, intervals and callbacks. Parts are pool tweens linked in the order they
// were added; each knows where on the timeline it starts. Parts stay linked until the sequence ends, so a
// part that ended or was killed early is only marked done.

#include <algorithm>
#include <cstdio>

#include "platform/tween.h"
#include "platform/tween_pool.h"

namespace qv {
namespace detail {

// Keeps a timeline as a linked list of pool tweens and drives them from one clock. Append and Join
// place a part and stretch the timeline by its length at that moment; stepping then derives each
// part's time from the sequence's own, and freeing the sequence returns its parts with it. End
// actions may kill the sequence they belong to, so the loops look it up again by index and
// generation after running a part. Handles pass through the same lookup, which turns calls on an
// ended sequence into no-ops.
SequenceSlot* TweenPool::LiveSequence(uint32_t index, uint32_t generation) {
    if (index >= sequences.size()) return nullptr;
    SequenceSlot& q = sequences[index];
    return q.used && q.generation == generation ? &q : nullptr;
}

uint32_t TweenPool::AllocateSequence() {
    EnsureSized();
    if (freeSequences.empty()) {
        if (!warnedSequences)
            std::fprintf(stderr,
                         "tweens: all %zu sequence slots are in use; further sequences do nothing "
                         "(raise Tweens::SetCapacity)\n",
                         sequences.size());
        warnedSequences = true;
        return kNoSlot;
    }
    // The generation is left as it stands, because FreeSequence has already moved it past the
    // handles of the slot's last user.
    const uint32_t index = freeSequences.back();
    freeSequences.pop_back();
    SequenceSlot& q = sequences[index];
    q.used = true;
    q.serial = nextSerial++;
    q.elapsed = 0;
    q.end = 0;
    q.lastStart = 0;
    q.head = q.tail = kNoSlot;
    return index;
}

void TweenPool::StepSequence(uint32_t index, double dt) {
    SequenceSlot& q = sequences[index];
    // Copied before any part runs: if an action frees this sequence and the slot is taken again,
    // the index alone would match the newcomer.
    const uint32_t generation = q.generation;
    q.elapsed += dt;
    const double now = q.elapsed;
    for (uint32_t part = q.head; part != kNoSlot;) {
        TweenSlot& s = tweens[part];
        // Read before the part runs, since its action may free the slot that holds the link.
        const uint32_t next = s.nextInSequence;
        if (!s.done && now + kTimeSlack >= s.sequenceStart) {
            // Set from the timeline rather than added up, so a part starting at 0.4 stands at 0.1
            // when the timeline reaches 0.5, however large the frame was.
            s.elapsed = now - s.sequenceStart;
            // Begin waits for the delay to pass, so an element tween picks up the value that
            // earlier parts have left behind.
            if (s.elapsed + kTimeSlack >= s.curve.delay) {
                Begin(s);
                if (s.elapsed + kTimeSlack >= s.curve.Length())
                    Complete(part);
                else
                    Apply(part, s.curve.ValueAt(s.elapsed));
                // An action may have ended this sequence (and freed its parts).
                if (!LiveSequence(index, generation)) return;
            }
        }
        part = next;
    }
    // The end is read after the parts have run, so an action that lengthened the timeline past
    // this moment keeps the sequence going.
    if (now + kTimeSlack >= q.end) FreeSequence(index, true);
}

void TweenPool::CompleteSequence(uint32_t index) {
    const uint32_t generation = sequences[index].generation;
    for (uint32_t part = sequences[index].head; part != kNoSlot;) {
        const uint32_t next = tweens[part].nextInSequence;
        if (!tweens[part].done) {
            Complete(part);
            if (!LiveSequence(index, generation)) return;
        }
        part = next;
    }
    FreeSequence(index, true);
}

void TweenPool::FreeSequence(uint32_t index, bool runEndAction) {
    SequenceSlot& q = sequences[index];
    // Moved out so that the action outlives the slot. It runs last, when the parts and the slot
    // are already back in the pool and can be reused by whatever it starts.
    std::function<void()> action = std::move(q.onComplete);
    q.onComplete = nullptr;
    for (uint32_t part = q.head; part != kNoSlot;) {
        const uint32_t next = tweens[part].nextInSequence;
        Free(part);
        part = next;
    }
    q.head = q.tail = kNoSlot;
    q.used = false;
    // On wrap-around 0 is skipped, as it marks a handle that refers to nothing.
    if (++q.generation == 0) q.generation = 1;
    freeSequences.push_back(index);
    if (runEndAction && action) action();
}

namespace {

// Puts a tween on the timeline at `start`; false when it cannot be a part (ended, or already in one).
bool Link(TweenPool& pool, uint32_t sequence, TweenHandle tween, double start) {
    TweenSlot* s = pool.Live(tween);
    if (!s || s->done || s->sequence != kNoSlot) return false;
    // An endless part would have infinite length, and the sequence could never reach its end.
    if (s->curve.loops < 0) s->curve.loops = 1;
    s->sequence = sequence;
    s->sequenceStart = start;
    // Drops any time the tween was stepped on its own before it joined.
    s->elapsed = 0;
    const uint32_t index = TweenPool::IndexOf(tween);
    SequenceSlot& q = pool.sequences[sequence];
    if (q.tail == kNoSlot)
        q.head = index;
    else
        pool.tweens[q.tail].nextInSequence = index;
    q.tail = index;
    return true;
}

// A part offered to a sequence that does not exist is stopped: on its own it would run out of order.
void Refuse(TweenHandle tween) {
    tween.Kill(false);
}

}  // namespace
}  // namespace detail

using detail::SequenceSlot;
using detail::TweenPool;

SequenceHandle Tweens::Sequence() {
    TweenPool& pool = TweenPool::Get();
    const uint32_t index = pool.AllocateSequence();
    // The empty handle has generation 0, which no slot carries, so calls chained on it find
    // nothing.
    if (index == detail::kNoSlot) return {};
    return TweenPool::SequenceHandleOf(index, pool.sequences[index].generation);
}

bool SequenceHandle::IsActive() const {
    return TweenPool::Get().LiveSequence(*this) != nullptr;
}

void SequenceHandle::Kill(bool complete) const {
    TweenPool& pool = TweenPool::Get();
    if (!pool.LiveSequence(*this)) return;
    if (complete)
        pool.CompleteSequence(index_);
    else
        pool.FreeSequence(index_, false);
}

SequenceHandle SequenceHandle::Append(TweenHandle tween) const {
    TweenPool& pool = TweenPool::Get();
    SequenceSlot* q = pool.LiveSequence(*this);
    if (!q) {
        detail::Refuse(tween);
        return *this;
    }
    // With the end at 1.0, a 0.4 s tween with a 0.1 s delay starts at 1.0 and moves the end to
    // 1.5. If Link refuses the tween, the timeline stays as it was.
    if (detail::Link(pool, index_, tween, q->end)) {
        q->lastStart = q->end;
        q->end += pool.Live(tween)->curve.Length();
    }
    return *this;
}

SequenceHandle SequenceHandle::Join(TweenHandle tween) const {
    TweenPool& pool = TweenPool::Get();
    SequenceSlot* q = pool.LiveSequence(*this);
    if (!q) {
        detail::Refuse(tween);
        return *this;
    }
    if (detail::Link(pool, index_, tween, q->lastStart))
        q->end = std::max(q->end, q->lastStart + pool.Live(tween)->curve.Length());
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    // A negative interval counts as zero. The last start is untouched, so a Join after the
    // interval still lines up with the tween appended before it.
    if (SequenceSlot* q = TweenPool::Get().LiveSequence(*this)) q->end += std::max(seconds, 0.0f);
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> action) const {
    TweenPool& pool = TweenPool::Get();
    SequenceSlot* q = pool.LiveSequence(*this);
    if (!q) return *this;
    // A callback is a part of no length whose end action is the callback.
    const uint32_t index = pool.Allocate(detail::TweenKind::Callback, nullptr, nullptr);
    if (index == detail::kNoSlot) return *this;
    // There is no element to read a start value from, so it is marked as already taken.
    pool.tweens[index].fromKnown = true;
    pool.tweens[index].onComplete = std::move(action);
    detail::Link(pool, index_, TweenPool::HandleOf(index, pool.tweens[index].generation), q->end);
    return *this;
}

SequenceHandle SequenceHandle::OnComplete(std::function<void()> action) const {
    if (SequenceSlot* q = TweenPool::Get().LiveSequence(*this)) q->onComplete = std::move(action);
    return *this;
}

double SequenceHandle::Length() const {
    const SequenceSlot* q = TweenPool::Get().LiveSequence(*this);
    return q ? q->end : 0;
}

}  // namespace qv
