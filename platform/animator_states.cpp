// The built-in animation states. Each is relative to the element's rest pose, and every looping one is at
// rest at t = 0, so rewinding and then disabling an animator leaves its element as the layout placed it.
// Offsets are fractions of the element's own size, so a state looks the same on a canvas and on the board.

#include <algorithm>
#include <cmath>

#include "platform/animator.h"
#include "platform/tween.h"

namespace qv::detail {

namespace {

constexpr float kPi = 3.14159265358979f;

// Exact at both ends, so a state that ends at t = 1 leaves the rest values untouched by rounding.
float Blend(float a, float b, float t) {
    return (1 - t) * a + t * b;
}
Color Blend(Color a, Color b, float t) {
    return {Blend(a.r, b.r, t), Blend(a.g, b.g, t), Blend(a.b, b.b, t), Blend(a.a, b.a, t)};
}
// 0 at both ends of a pass, 1 in the middle, smooth where the pass meets the next.
float Swell(float t) {
    return (1 - std::cos(2 * kPi * t)) / 2;
}

// A popup opening: swells past its size, settles, and fades in over the first half.
void PopupIn(Element& e, float t, const AnimBase& base) {
    constexpr float kPeak = 0.6f;  // where the overshoot peaks
    const float s = t < kPeak ? Blend(0.7f, 1.08f, Eased(Ease::OutQuad, t / kPeak))
                              : Blend(1.08f, 1, Eased(Ease::InOutQuad, (t - kPeak) / (1 - kPeak)));
    e.localScale = base.scale * s;
    e.groupAlpha = base.groupAlpha * std::min(t / 0.5f, 1.0f);
}

void Rest(Element& e, float, const AnimBase& base) {
    e.rect.anchoredPosition = base.position;
    e.localScale = base.scale;
    e.color = base.color;
    e.groupAlpha = base.groupAlpha;
}

// Draws the eye to a button: a gentle 8 % swell, once a second.
void LoopPulse(Element& e, float t, const AnimBase& base) {
    e.localScale = base.scale * (1 + 0.08f * Swell(t));
}

// Beckons, for as long as the player has not answered: one gentle swell, then a long rest at its own size.
// The rest is most of the loop, so a screen left alone on it draws a frame only now and then.
void LoopBeckon(Element& e, float t, const AnimBase& base) {
    constexpr float kSwellShare = 0.15f;  // of the loop's six seconds
    e.localScale = t < kSwellShare ? base.scale * (1 + 0.08f * Swell(t / kSwellShare)) : base.scale;
}

// A queue picture warns: flushes red and shivers sideways, then calms, twice a second.
void QueueWarning(Element& e, float t, const AnimBase& base) {
    const float w = Swell(t);
    e.color = Blend(base.color, Color{1, 0.3f, 0.3f, base.color.a}, w);
    const float shake = 0.04f * e.size().x * w * std::sin(4 * kPi * t);
    e.rect.anchoredPosition = {base.position.x + shake, base.position.y};
}

// A stamp slams down: from twice its size onto the page, appearing on the way.
void Stamp(Element& e, float t, const AnimBase& base) {
    e.localScale = base.scale * Blend(2, 1, Eased(Ease::InQuad, t));
    e.groupAlpha = base.groupAlpha * std::min(t / 0.4f, 1.0f);
}

// A photo put down: from above its place, a fifth larger and tilted, it drops onto its rest pose. The
// gallery's picture stands about 1.2 heights of the clear popup's chapter card above the card.
void PhotoSettle(Element& e, float t, const AnimBase& base) {
    const float k = 1 - Eased(Ease::InOutCubic, t);
    e.rect.anchoredPosition = {base.position.x, base.position.y + 1.2f * e.size().y * k};
    e.localScale = base.scale * Blend(1, 1.2f, k);
    e.rotation = 6 * k;
}

// A flash as something lands: swells from its size to half again, brightest two thirds of the way in, when
// what it greets lands, and gone at the end.
void FlashBurst(Element& e, float t, const AnimBase& base) {
    e.localScale = base.scale * Blend(0.9f, 1.5f, Eased(Ease::OutQuad, t));
    e.groupAlpha = base.groupAlpha * std::max(0.0f, std::sin(kPi * std::pow(t, 1.6f)));
}

// Asks for a name: hops up by a tenth of its height and drops back.
void PromptBounce(Element& e, float t, const AnimBase& base) {
    const float hop = 0.1f * e.size().y * std::sin(kPi * t);
    e.rect.anchoredPosition = {base.position.x, base.position.y + hop};
}

}  // namespace

void AddBuiltinAnimStates(AnimStateTable& table) {
    table[std::string(AnimatorStates::kPopupIn)] = {0.3f, false, PopupIn};
    table["Animation_Popup_Idle"] = {0, false, Rest};
    table["Animation_Loop_Pulse"] = {1.0f, true, LoopPulse};
    table["Animation_Loop_Beckon"] = {6.0f, true, LoopBeckon};
    table["Animation_Queue_Warning"] = {0.5f, true, QueueWarning};
    table["Animation_Stamp"] = {0.35f, false, Stamp};
    table["Animation_Prompt_Bounce"] = {0.8f, true, PromptBounce};
    table["Animation_Photo_Settle"] = {0.6f, false, PhotoSettle};
    table["Animation_Flash_Burst"] = {0.9f, false, FlashBurst};
}

}  // namespace qv::detail
