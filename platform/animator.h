#pragma once
// Animators play named animation states on their element. A state is a procedural animation: a function of
// the time within the state (0..1) applied on top of the element's rest pose, the values it had when its
// animator first played. States live in one registry; the built-in ones are the popup opening, the rest
// pose, the hint pulse, the queue warning, the stamp, the name-prompt bob, and a photo put down with its
// flash.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/element.h"
#include "platform/math.h"

namespace qv {

// An element's rest pose.
struct AnimBase {
    Vec2 position;  // rect.anchoredPosition
    Vec2 scale{1, 1};
    Color color;
    float groupAlpha = 1;
};

struct AnimState {
    float duration = 1;  // seconds of one pass
    bool loop = false;
    std::function<void(Element&, float t01, const AnimBase&)> apply;
};

class AnimatorStates {
  public:
    // The opening of every popup.
    static constexpr std::string_view kPopupIn = "Animation_Popup_In";

    AnimatorStates() = delete;
    // Adds a state, or replaces the one of that name.
    static void Register(std::string name, AnimState state);
    static const AnimState* Find(std::string_view name);
};

namespace detail {
using AnimStateTable = std::map<std::string, AnimState, std::less<>>;
// The built-in states (animator_states.cpp); the registry starts with them.
void AddBuiltinAnimStates(AnimStateTable& table);
}  // namespace detail

class Animator : public Component {
  public:
    Animator();
    ~Animator() override;
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    std::string_view TypeName() const override { return "Animator"; }
    void WriteJson(nlohmann::json& out) const override;

    // Starts the state from its first frame (applied at once). An unknown name logs a line and changes
    // nothing.
    void Play(std::string_view state);
    // Back to the first frame of the current state (the default state if none has played), applied.
    void Rewind();
    // Playing: has a state, is enabled, and the state loops or has time left.
    bool IsPlaying() const;
    const std::string& currentState() const { return stateName_; }
    // Where in the state it stands: 0..1; a looping state wraps back to 0 after each pass.
    float normalizedTime() const;

    // The element's scale once the state playing has run to its end; the scale it has now when nothing
    // plays towards an end (no state, a looping one, disabled, or done).
    Vec2 EndScale() const;

    // Advances by dt while enabled on an active element; plays the default state on its first such step
    // when playOnAwake is set and nothing has played yet.
    void Tick(float dt);

    std::string defaultState;
    bool playOnAwake = true;
    bool enabled = true;  // off: the animation holds still where it is

  private:
    bool Begin(std::string_view state);
    void ApplyNow();

    const AnimState* state_ = nullptr;
    std::string stateName_;
    double elapsed_ = 0;
    AnimBase base_;
    bool hasBase_ = false;
    bool awoken_ = false;
};

// Every animator alive; animators join on construction and leave on destruction.
class Animators {
  public:
    Animators() = delete;
    // The loop calls this after the tweens.
    static void Tick(float dt);
};

}  // namespace qv
