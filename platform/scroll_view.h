#pragma once
// A scroll view: a viewport (its element) over a content element larger than it. The content follows a
// drag that went past the event system's threshold, coasts on after the release and slows down, steps with
// the mouse wheel, and is drawn and hit only inside the viewport. A press that stays within the threshold
// is a tap on whatever lies under it.

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/element.h"
#include "platform/input.h"
#include "platform/tracked.h"

namespace qv {

class ScrollView : public Component, public PointerHandler, public Tracked<ScrollView> {
  public:
    // Below this speed (view units a second) the coast ends.
    static constexpr float kStopSpeed = 1;

    std::string_view TypeName() const override { return "ScrollView"; }
    void WriteJson(nlohmann::json& out) const override;
    void OnInitializePotentialDrag(const PointerEvent&) override;
    void OnBeginDrag(const PointerEvent&) override;
    void OnDrag(const PointerEvent&) override;
    void OnEndDrag(const PointerEvent&) override;
    void OnScroll(const PointerEvent&) override;
    bool HandlesDrag() const override { return true; }

    // 0..1 per axis; vertical 1 is the top, horizontal 0 the left. Setting it stops a coast.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    void SetVerticalNormalizedPosition(float v);

    // One frame of `seconds`: while dragged, measures how fast the content follows the pointer; after the
    // release, moves it on at that speed, slowing by decelerationRate a second, and stops at the ends.
    void Tick(float seconds);
    // Every shown scroll view's frame; the engine calls it once a frame with the real seconds, so a pause
    // that stops game time does not freeze a list in mid-coast.
    static void TickAll(float seconds);
    // Some shown scroll view is coasting: the frames go on.
    static bool AnyMoving();
    // View units a second the view runs over its content, per axis: positive towards the content's right and
    // top.
    Vec2 velocity() const { return velocity_; }

    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // The share of its speed a coast keeps after one second.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 60;  // view units per wheel step
    // The child (or grandchild) named "Content"; its parent is the view it scrolls in, and the part of
    // it beyond the view is what scrolls.
    Element* content = nullptr;

  private:
    Element* Content();
    // Scrolls the content by `delta` view units along the enabled axes; an axis that meets an end stops
    // its coast.
    void MoveBy(Element& c, Vec2 delta);
    Vec2 dragStartPointer_{};  // in the view's units
    Vec2 dragStartOffset_{};
    Vec2 lastOffset_{};  // where the content stood at the last frame of a drag
    Vec2 velocity_{};
    bool dragging_ = false;
};

// Clips what lies under its element to the element's rect, as a scroll view's viewport does, with nothing
// scrolled: for pages that slide in and out of a frame.
class RectMask : public Component {
  public:
    std::string_view TypeName() const override { return "RectMask"; }
};

}  // namespace qv
