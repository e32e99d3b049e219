// The tween pool: starting, stepping and stopping single tweens (sequences are in tween_sequence.cpp).

#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/element.h"
#include "platform/tween_pool.h"
#include "platform/ui.h"

namespace qv {
namespace detail {

namespace {
// Used when the first tween starts before any SetCapacity call.
constexpr uint32_t kDefaultTweens = 200;
constexpr uint32_t kDefaultSequences = 50;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
}  // namespace

TweenPool& TweenPool::Get() {
    // Not deleted at exit, so calls made while static objects are destroyed still find a pool.
    static TweenPool* pool = new TweenPool;
    return *pool;
}

void TweenPool::Grow(uint32_t tweenCount, uint32_t sequenceCount) {
    // Set even for a small capacity, so EnsureSized does not raise it to the defaults later.
    sized = true;
    // New slots go under the free ones, lowest index on top, and start past every generation handed out.
    auto grow = [this](auto& slots, std::vector<uint32_t>& freeList, uint32_t count) {
        const size_t first = slots.size();
        // Capacity only goes up; a smaller or equal count changes nothing. Growing may move the
        // slots in memory, so a TweenSlot pointer or reference must not be kept across it.
        if (count <= first) return;
        slots.resize(count);
        std::vector<uint32_t> fresh;
        // Counts down because Allocate takes from the back: growing from 0 to 3 lists 2, 1, 0, and
        // slot 0 is handed out first.
        for (size_t i = count; i-- > first;) {
            slots[i].generation = generationFloor;
            fresh.push_back(static_cast<uint32_t>(i));
        }
        freeList.insert(freeList.begin(), fresh.begin(), fresh.end());
    };
    grow(tweens, freeTweens, tweenCount);
    grow(sequences, freeSequences, sequenceCount);
    // Dead entries wait for the next sweep, so leave room for a frame's worth of starts beyond the live.
    running.reserve(2 * tweens.size());
}

void TweenPool::EnsureSized() {
    if (!sized) Grow(kDefaultTweens, kDefaultSequences);
}

// The generation tells a slot's present tween from earlier ones at the same index. Look the slot
// up again after running a setter or an end action, since either may free or reuse it.
TweenSlot* TweenPool::Live(uint32_t index, uint32_t generation) {
    if (index >= tweens.size()) return nullptr;
    TweenSlot& s = tweens[index];
    return s.used && s.generation == generation ? &s : nullptr;
}

uint32_t TweenPool::Allocate(TweenKind kind, Element* element, const void* target) {
    EnsureSized();
    if (freeTweens.empty()) {
        // Warns once, not at every start that finds the pool full; the caller gets kNoSlot.
        if (!warnedTweens)
            std::fprintf(stderr,
                         "tweens: all %zu tween slots are in use; further tweens do nothing "
                         "(raise Tweens::SetCapacity)\n",
                         tweens.size());
        warnedTweens = true;
        return kNoSlot;
    }
    const uint32_t index = freeTweens.back();
    freeTweens.pop_back();
    TweenSlot& s = tweens[index];
    // Clears what the last tween left in the slot. The setter and the end action need no reset
    // here, as Free has already dropped them.
    s.curve = Tween{};
    s.used = true;
    s.done = false;
    s.fromKnown = false;
    s.unscaled = false;
    s.kind = kind;
    s.element = element;
    s.image = nullptr;
    s.target = target;
    // Serials grow with every start, so a loop that noted nextSerial can tell older tweens from
    // ones started while it runs.
    s.serial = nextSerial++;
    s.elapsed = 0;
    s.sequence = kNoSlot;
    s.nextInSequence = kNoSlot;
    // Clears dead entries before the list has to grow. During a walk Sweep does nothing and
    // push_back may move the list, which is why the walks go by index and copy each entry.
    if (running.size() == running.capacity()) Sweep();
    running.push_back({index, s.generation});
    return index;
}

void TweenPool::Free(uint32_t index) {
    TweenSlot& s = tweens[index];
    s.used = false;
    // The new generation makes every handle to this tween dead, along with its entry in `running`,
    // which stays until a sweep. On wrapping round, 0 is skipped.
    if (++s.generation == 0) s.generation = 1;
    s.onComplete = nullptr;
    s.setter = nullptr;
    s.element = nullptr;
    s.image = nullptr;
    s.target = nullptr;
    freeTweens.push_back(index);
}

void TweenPool::Sweep() {
    // Erasing during a walk would shift later entries down and make the loop pass over some of
    // them.
    if (walking > 0) return;
    std::erase_if(running, [this](Entry e) { return !Live(e.index, e.generation); });
}

// Reads the property as it stands now, as the start value for a tween that was given none. Value
// and Callback have no property to read and return the stored start.
TweenValue TweenPool::Current(const TweenSlot& s) const {
    switch (s.kind) {
        case TweenKind::MoveLocal:
            return TweenValue::Of(s.element->rect.anchoredPosition);
        case TweenKind::MoveScreen:
            return TweenValue::Of(s.element->ScreenPosition());
        case TweenKind::Scale:
            return TweenValue::Of(s.element->localScale);
        case TweenKind::Fade:
            return TweenValue::Of(s.element->color.a);
        case TweenKind::FadeGroup:
            return TweenValue::Of(s.element->groupAlpha);
        case TweenKind::Fill:
            return TweenValue::Of(s.image->fillAmount);
        case TweenKind::Tint:
            return TweenValue::Of(s.element->color);
        case TweenKind::Shake: {
            // The place it rests at; the phase and the strength the shake was given stay.
            const Vec2 rest = s.element->rect.anchoredPosition;
            return {{rest.x, rest.y, s.curve.from.v[2], s.curve.from.v[3]}};
        }
        case TweenKind::Value:
        case TweenKind::Callback:
            break;
    }
    return s.curve.from;
}

void TweenPool::Begin(TweenSlot& s) {
    // The start is read once, at the first step past the delay, so a delayed tween sets off from
    // wherever the element is by then. Later steps keep that value.
    if (s.fromKnown) return;
    s.curve.from = Current(s);
    s.fromKnown = true;
}

void TweenPool::Apply(uint32_t index, TweenValue v) {
    TweenSlot& s = tweens[index];
    switch (s.kind) {
        case TweenKind::MoveLocal:
            s.element->rect.anchoredPosition = v.AsVec2();
            break;
        case TweenKind::MoveScreen:
            s.element->SetScreenPosition(v.AsVec2());
            break;
        case TweenKind::Scale:
            s.element->localScale = v.AsVec2();
            break;
        case TweenKind::Fade:
            s.element->color.a = v.AsFloat();
            break;
        case TweenKind::FadeGroup:
            s.element->groupAlpha = v.AsFloat();
            break;
        case TweenKind::Fill:
            s.image->fillAmount = v.AsFloat();
            break;
        case TweenKind::Tint:
            s.element->color = v.AsColor();
            break;
        case TweenKind::Shake: {
            // `from` holds the rest place; the curve runs the phase from 0 to the swings and the strength
            // down to 0, so the end value puts the element back on its rest place exactly.
            const Vec2 rest = s.curve.from.AsVec2();
            const float phase = v.v[2], strength = v.v[3];
            // Swings along x only. With rest x 50, strength 10 and phase 0.25 the sine is 1 and x
            // is 60; at phase 0.5 it is back at 50.
            s.element->rect.anchoredPosition = {rest.x + strength * std::sin(kTwoPi * phase), rest.y};
            break;
        }
        case TweenKind::Value: {
            // The setter may kill its own tween: run it from outside the slot, put it back if still alive.
            std::function<void(float)> setter = std::move(s.setter);
            const uint32_t generation = s.generation;
            if (setter) setter(v.AsFloat());
            // If the setter killed its tween and a new one took the slot, the generation differs
            // and the new tween's setter is not overwritten.
            if (TweenSlot* live = Live(index, generation)) live->setter = std::move(setter);
            break;
        }
        case TweenKind::Callback:
            break;
    }
}

void TweenPool::Complete(uint32_t index) {
    TweenSlot& s = tweens[index];
    const uint32_t generation = s.generation;
    // A tween completed during its delay has no start value yet. A shake needs one even to end,
    // since Apply reads its rest place from `from`; without this it would jump to 0, 0.
    Begin(s);
    Apply(index, s.curve.EndValue());
    TweenSlot* live = Live(index, generation);
    // The setter run by Apply may have killed or completed this very tween; its end has then been
    // dealt with, and the action must not run again.
    if (!live || live->done) return;
    // Free the slot before the action runs, so the action may start tweens in it or find the handle dead.
    std::function<void()> action = std::move(live->onComplete);
    // A sequence still refers to its tweens by slot, so a member is marked done and keeps its
    // slot, while a loose tween gives it up at once.
    if (live->sequence == kNoSlot)
        Free(index);
    else
        live->done = true;
    if (action) action();
}

// Ends the tween where it is: no end value is applied and its end action is dropped unrun. Slots
// are kept or freed as in Complete.
void TweenPool::Stop(uint32_t index) {
    TweenSlot& s = tweens[index];
    if (s.sequence == kNoSlot) {
        Free(index);
        return;
    }
    s.done = true;
    s.onComplete = nullptr;
    s.setter = nullptr;
}

void TweenPool::Step(uint32_t index, double dt) {
    TweenSlot& s = tweens[index];
    // Elapsed time includes the delay. The slack makes up for rounding in the summed frame times,
    // so a tween does not end a frame late for a tiny shortfall.
    s.elapsed += dt;
    if (s.elapsed + kTimeSlack < s.curve.delay) return;
    // Must come after the delay check, or the start value would be taken too early.
    Begin(s);
    if (s.elapsed + kTimeSlack >= s.curve.Length())
        Complete(index);
    else
        Apply(index, s.curve.ValueAt(s.elapsed));
}

namespace {

// Kills the live, not yet ended tweens that `match` accepts and that were started before the call.
template <class Match>
void KillWhere(Match match, bool complete) {
    TweenPool& pool = TweenPool::Get();
    // Setters and end actions run by Complete may start tweens that also match; their serials are
    // at or above this mark, so they survive.
    const uint64_t before = pool.nextSerial;
    ++pool.walking;
    // The size is read afresh each round and entries are reached by index, because those actions
    // may append to the list.
    for (size_t i = 0; i < pool.running.size(); ++i) {
        const TweenPool::Entry e = pool.running[i];
        TweenSlot* s = pool.Live(e.index, e.generation);
        if (!s || s->done || s->serial >= before || !match(*s)) continue;
        if (complete)
            pool.Complete(e.index);
        else
            pool.Stop(e.index);
    }
    --pool.walking;
    // Inside a tick the sweep is left to Tick, which does it after its own walk.
    if (!pool.ticking) pool.Sweep();
}

TweenHandle StartOn(TweenKind kind, Element* element, const char* what, TweenValue to, float duration) {
    if (!element) {
        std::fprintf(stderr, "tweens: %s without an element; nothing moves\n", what);
        return {};
    }
    Image* image = nullptr;
    // Checked before a slot is taken, so a failed start uses none.
    if (kind == TweenKind::Fill && !(image = element->Get<Image>())) {
        std::fprintf(stderr, "tweens: Fill on \"%s\", which has no Image; nothing fills\n",
                     element->FullPath().c_str());
        return {};
    }
    TweenPool& pool = TweenPool::Get();
    // The element also serves as the target, which is what lets Kill and IsTweening find the tween
    // by it.
    const uint32_t index = pool.Allocate(kind, element, element);
    if (index == kNoSlot) return {};
    TweenSlot& s = pool.tweens[index];
    s.image = image;
    s.curve.to = to;
    // A negative duration becomes 0. The start value stays unknown until the first step.
    s.curve.duration = std::max(duration, 0.0f);
    return TweenPool::HandleOf(index, s.generation);
}

}  // namespace
}  // namespace detail

using detail::TweenKind;
using detail::TweenPool;
using detail::TweenSlot;

bool TweenHandle::IsActive() const {
    const TweenSlot* s = TweenPool::Get().Live(*this);
    // A finished member of a sequence still holds its slot, so being live is not enough.
    return s && !s->done;
}

// With `complete` the end value is applied and the end action runs; without it the property stays
// as it is. A dead handle does nothing, so killing twice is harmless.
void TweenHandle::Kill(bool complete) const {
    TweenPool& pool = TweenPool::Get();
    TweenSlot* s = pool.Live(*this);
    if (!s || s->done) return;
    if (complete)
        pool.Complete(index_);
    else
        pool.Stop(index_);
}

// This and the other setters ignore a dead handle and still return it, so a chain of calls works
// even when the pool was full.
TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenSlot* s = TweenPool::Get().Live(*this)) s->curve.ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (TweenSlot* s = TweenPool::Get().Live(*this)) s->curve.delay = std::max(seconds, 0.0f);
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    if (TweenSlot* s = TweenPool::Get().Live(*this)) {
        // Any negative count is stored as -1, and 0 counts as one run.
        s->curve.loops = count < 0 ? -1 : std::max(count, 1);
        s->curve.loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetUnscaledTime(bool unscaled) const {
    if (TweenSlot* s = TweenPool::Get().Live(*this)) s->unscaled = unscaled;
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> action) const {
    if (TweenSlot* s = TweenPool::Get().Live(*this)) s->onComplete = std::move(action);
    return *this;
}

TweenValue TweenHandle::ValueAt(double seconds) const {
    TweenPool& pool = TweenPool::Get();
    const TweenSlot* s = pool.Live(*this);
    if (!s) return {};
    // Works on a copy, so asking ahead of time does not fix the start value that Begin will read
    // later.
    Tween curve = s->curve;
    if (!s->fromKnown) curve.from = pool.Current(*s);
    return curve.ValueAt(seconds);
}

double TweenHandle::elapsed() const {
    const TweenSlot* s = TweenPool::Get().Live(*this);
    return s ? s->elapsed : 0;
}

void Tweens::SetCapacity(uint32_t tweens, uint32_t sequences) {
    TweenPool::Get().Grow(tweens, sequences);
}

TweenHandle Tweens::MoveLocal(Element* e, Vec2 to, float duration) {
    return detail::StartOn(TweenKind::MoveLocal, e, "MoveLocal", TweenValue::Of(to), duration);
}
TweenHandle Tweens::MoveScreen(Element* e, Vec2 to, float duration) {
    return detail::StartOn(TweenKind::MoveScreen, e, "MoveScreen", TweenValue::Of(to), duration);
}
TweenHandle Tweens::Scale(Element* e, Vec2 to, float duration) {
    return detail::StartOn(TweenKind::Scale, e, "Scale", TweenValue::Of(to), duration);
}
TweenHandle Tweens::Fade(Element* e, float alpha, float duration) {
    return detail::StartOn(TweenKind::Fade, e, "Fade", TweenValue::Of(alpha), duration);
}
TweenHandle Tweens::FadeGroup(Element* e, float alpha, float duration) {
    return detail::StartOn(TweenKind::FadeGroup, e, "FadeGroup", TweenValue::Of(alpha), duration);
}
TweenHandle Tweens::Fill(Element* e, float amount, float duration) {
    return detail::StartOn(TweenKind::Fill, e, "Fill", TweenValue::Of(amount), duration);
}
TweenHandle Tweens::Tint(Element* e, Color to, float duration) {
    return detail::StartOn(TweenKind::Tint, e, "Tint", TweenValue::Of(to), duration);
}

TweenHandle Tweens::Shake(Element* e, float strength, int swings, float duration) {
    // Ends a running shake first, which puts the element back on its rest place. Otherwise the new
    // shake would take a swung position as its rest and leave the element off by that much.
    detail::KillWhere([e](const TweenSlot& s) { return s.kind == TweenKind::Shake && s.element == e; }, true);
    const TweenHandle h = detail::StartOn(TweenKind::Shake, e, "Shake", TweenValue{}, duration);
    if (TweenSlot* s = TweenPool::Get().Live(h)) {
        // The first two numbers are filled with the rest place when the shake begins; Current
        // keeps the other two, phase 0 and full strength.
        s->curve.from = {{0, 0, 0, strength}};
        s->curve.to = {{0, 0, static_cast<float>(swings), 0}};
        // Keeps the swings evenly spaced. With strength 8 and 3 swings, a quarter of the way in
        // the phase is 0.75 and the strength 6, so x is 6 left of rest.
        s->curve.ease = Ease::Linear;
    }
    return h;
}

TweenHandle Tweens::Value(const void* owner, float from, float to, float duration,
                          std::function<void(float)> setter) {
    TweenPool& pool = TweenPool::Get();
    // No element: the setter does the writing, and `owner` serves only as the key for Kill and
    // IsTweening.
    const uint32_t index = pool.Allocate(TweenKind::Value, nullptr, owner);
    if (index == detail::kNoSlot) return {};
    TweenSlot& s = pool.tweens[index];
    s.curve.from = TweenValue::Of(from);
    s.curve.to = TweenValue::Of(to);
    s.curve.duration = std::max(duration, 0.0f);
    // The caller gave the start, so Begin must not look for one.
    s.fromKnown = true;
    s.setter = std::move(setter);
    return TweenPool::HandleOf(index, s.generation);
}

void Tweens::Kill(const void* target, bool complete) {
    // Value tweens started without an owner have a null target; without this check they would all
    // match.
    if (!target) return;
    detail::KillWhere([target](const TweenSlot& s) { return s.target == target; }, complete);
}

void Tweens::KillAll(bool complete) {
    TweenPool& pool = TweenPool::Get();
    const uint64_t before = pool.nextSerial;
    for (uint32_t i = 0; i < pool.sequences.size(); ++i) {
        const detail::SequenceSlot& q = pool.sequences[i];
        // Sequences started by end actions during this loop have later serials and are passed over
        // by it.
        if (!q.used || q.serial >= before) continue;
        if (complete)
            pool.CompleteSequence(i);
        else
            pool.FreeSequence(i, false);
    }
    detail::KillWhere([](const TweenSlot&) { return true; }, complete);
}

bool Tweens::IsTweening(const void* target) {
    if (!target) return false;
    TweenPool& pool = TweenPool::Get();
    return std::any_of(pool.running.begin(), pool.running.end(), [&](TweenPool::Entry e) {
        const TweenSlot* s = pool.Live(e.index, e.generation);
        // `running` may still hold dead entries awaiting a sweep, hence the lookup. A tween
        // waiting out its delay counts as tweening.
        return s && !s->done && s->target == target;
    });
}

bool Tweens::AnyRunning() {
    TweenPool& pool = TweenPool::Get();
    const bool tweens = std::any_of(pool.running.begin(), pool.running.end(), [&](TweenPool::Entry e) {
        const TweenSlot* s = pool.Live(e.index, e.generation);
        return s && !s->done;
    });
    // A sequence in use counts even when none of its tweens is still running.
    return tweens || std::any_of(pool.sequences.begin(), pool.sequences.end(),
                                 [](const detail::SequenceSlot& q) { return q.used; });
}

void Tweens::Forget(const void* target) {
    if (!target || TweenPool::Get().running.empty()) return;
    // Stops without completing, so nothing is written to the target and no end action runs. Value
    // tweens that it owns stop too.
    Kill(target, false);
}

void Tweens::Tick(float dt, float unscaledDt) {
    TweenPool& pool = TweenPool::Get();
    // A setter or end action that calls Tick again gets nothing, so no tween is stepped twice in
    // one frame.
    if (pool.ticking) return;
    pool.ticking = true;
    ++pool.walking;
    const uint64_t before = pool.nextSerial;
    // Only the tweens present when the step began; ones started by end actions wait for the next frame.
    const size_t count = pool.running.size();
    for (size_t i = 0; i < count; ++i) {
        const TweenPool::Entry e = pool.running[i];
        const TweenSlot* s = pool.Live(e.index, e.generation);
        // Members of a sequence are not stepped on their own; the loop below steps the sequence as
        // a whole. If a slot is freed and reused during this walk, its old entry is dead and its
        // new one lies past `count`.
        if (!s || s->sequence != detail::kNoSlot) continue;
        pool.Step(e.index, s->unscaled ? unscaledDt : dt);
    }
    for (uint32_t i = 0; i < pool.sequences.size(); ++i) {
        const detail::SequenceSlot& q = pool.sequences[i];
        // Sequences are stepped with the scaled time; the serial check holds new ones back until
        // the next frame.
        if (q.used && q.serial < before) pool.StepSequence(i, dt);
    }
    --pool.walking;
    pool.ticking = false;
    // Has to follow the decrement above, since Sweep returns at once while a walk is on.
    pool.Sweep();
}

void Tweens::Reset() {
    TweenPool& pool = TweenPool::Get();
    if (pool.ticking || pool.walking > 0) {
        // From inside an action the storage must stay; stopping everything is what can be done.
        KillAll(false);
        return;
    }
    // Handles from before stay dead: the new slots' generations start above every old one.
    uint32_t floor = pool.generationFloor;
    for (const TweenSlot& s : pool.tweens)
        floor = std::max(floor, s.generation);
    for (const detail::SequenceSlot& q : pool.sequences)
        floor = std::max(floor, q.generation);
    // Drops every tween without applying end values or running actions, and the capacity set
    // before goes with it.
    pool = TweenPool{};
    // Set after the assignment, which would overwrite it. If the highest old generation was 7, new
    // slots start at 8 and no old handle matches.
    pool.generationFloor = floor + 1;
}

}  // namespace qv
