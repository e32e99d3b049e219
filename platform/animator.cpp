// Animators: the state registry, playing a state, and the list the loop steps.

#include "platform/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

namespace qv {

namespace {

// Absorbs the rounding of a clock stepped by 1/60 s, so a 0.3 s state ends on its 18th frame.
constexpr double kTimeSlack = 1e-6;

detail::AnimStateTable& Table() {
    static detail::AnimStateTable* table = [] {
        auto* t = new detail::AnimStateTable;
        detail::AddBuiltinAnimStates(*t);
        return t;
    }();
    return *table;
}

// Never destroyed, so animators that die at exit can still leave it.
struct AnimatorList {
    std::vector<Animator*> all;
    bool ticking = false;
    bool holes = false;  // entries set to null during a step, swept afterwards
};

AnimatorList& List() {
    static AnimatorList* list = new AnimatorList;
    return *list;
}

}  // namespace

void AnimatorStates::Register(std::string name, AnimState state) {
    // Assigning in place keeps the entry where animators playing it point.
    Table()[std::move(name)] = std::move(state);
}

const AnimState* AnimatorStates::Find(std::string_view name) {
    const auto& table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

Animator::Animator() {
    List().all.push_back(this);
}

Animator::~Animator() {
    AnimatorList& list = List();
    auto it = std::find(list.all.begin(), list.all.end(), this);
    if (it == list.all.end()) return;
    if (list.ticking) {
        *it = nullptr;
        list.holes = true;
    } else {
        list.all.erase(it);
    }
}

void Animator::WriteJson(nlohmann::json& out) const {
    out["state"] = stateName_;
    out["defaultState"] = defaultState;
    out["playOnAwake"] = playOnAwake;
    out["enabled"] = enabled;
    out["playing"] = IsPlaying();
    out["normalizedTime"] = normalizedTime();
}

bool Animator::Begin(std::string_view name) {
    const AnimState* state = AnimatorStates::Find(name);
    if (!state) {
        std::fprintf(stderr, "animator on \"%s\": no state \"%s\"; nothing plays\n",
                     element() ? element()->FullPath().c_str() : "", std::string(name).c_str());
        return false;
    }
    if (!hasBase_ && element()) {
        const Element& e = *element();
        base_ = {e.rect.anchoredPosition, e.localScale, e.color, e.groupAlpha};
        hasBase_ = true;
    }
    state_ = state;
    stateName_ = name;
    elapsed_ = 0;
    ApplyNow();
    return true;
}

void Animator::Play(std::string_view state) {
    Begin(state);
}

void Animator::Rewind() {
    if (!state_) {
        if (!defaultState.empty()) Begin(defaultState);
        return;
    }
    elapsed_ = 0;
    ApplyNow();
}

bool Animator::IsPlaying() const {
    if (!state_ || !enabled) return false;
    return state_->loop || elapsed_ + kTimeSlack < state_->duration;
}

float Animator::normalizedTime() const {
    if (!state_) return 0;
    const double duration = state_->duration;
    if (duration <= 0) return 1;
    if (state_->loop) return static_cast<float>(std::fmod(elapsed_, duration) / duration);
    if (elapsed_ + kTimeSlack >= duration) return 1;
    return static_cast<float>(elapsed_ / duration);
}

Vec2 Animator::EndScale() const {
    if (!element()) return {1, 1};
    if (!IsPlaying() || state_->loop || !state_->apply) return element()->localScale;
    // The state is a function of time and the rest pose, so its last frame can be applied to a stand-in
    // without touching the element. The stand-in has no size: no state's scale depends on it. Never
    // destroyed, like the list, so nothing of it runs at exit.
    static Element& standIn = *new Element("");
    standIn.localScale = element()->localScale;
    state_->apply(standIn, 1, base_);
    return standIn.localScale;
}

void Animator::ApplyNow() {
    if (state_ && state_->apply && element()) state_->apply(*element(), normalizedTime(), base_);
}

void Animator::Tick(float dt) {
    if (!enabled || !element() || !element()->activeInHierarchy()) return;
    if (!state_) {
        // Woken once: an unknown default state is reported once, not every frame.
        if (!playOnAwake || defaultState.empty() || awoken_) return;
        awoken_ = true;
        if (!Begin(defaultState)) return;
    }
    if (!IsPlaying()) return;
    elapsed_ += dt;
    ApplyNow();
}

void Animators::Tick(float dt) {
    AnimatorList& list = List();
    if (list.ticking) return;
    list.ticking = true;
    // By index: a state's function may create animators, which then wait for the next frame.
    const size_t count = list.all.size();
    for (size_t i = 0; i < count; ++i)
        if (Animator* a = list.all[i]) a->Tick(dt);
    list.ticking = false;
    if (list.holes) {
        std::erase(list.all, nullptr);
        list.holes = false;
    }
}

}  // namespace qv
