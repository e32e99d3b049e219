#include "platform/scroll_view.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ui.h"

namespace qv {

namespace {

// Where a scroll view's content sits in its view (the content's parent), in the view's units.
struct Extents {
    Vec2 viewMin, viewSize, contentMin, contentSize;
    // How far the content has scrolled from its start (left, bottom) and how far it can.
    Vec2 Offset() const { return viewMin - contentMin; }
    Vec2 Range() const { return contentSize - viewSize; }
};

// The view's size as layout gives it; a view not laid out yet (in a popup that was never shown) takes the
// size its rect asks of its parent, so a list can be scrolled to its end before it is first shown.
Vec2 ViewSize(const Element& view) {
    if (view.size().x > 0 && view.size().y > 0) return view.size();
    const Vec2 parentSize = view.parent() ? view.parent()->size() : Vec2{};
    return (view.rect.anchorMax - view.rect.anchorMin) * parentSize + view.rect.sizeDelta;
}

Extents Measure(const Element& content) {
    const Element& view = *content.parent();
    const Vec2 viewSize = ViewSize(view);
    const Vec2 viewMin = Vec2{0, 0} - view.rect.pivot * viewSize;
    const RectTransform& rt = content.rect;
    const Vec2 span = rt.anchorMax - rt.anchorMin;
    const Vec2 size = (span * viewSize + rt.sizeDelta) * content.localScale;
    const Vec2 pivot = viewMin + (rt.anchorMin + span * rt.pivot) * viewSize + rt.anchoredPosition;
    return {viewMin, viewSize, pivot - rt.pivot * size, size};
}

float& At(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Scrolls one axis of the content to `offset` from its start, kept so the content covers the view;
// content that fits in the view does not scroll. False when the offset lay beyond an end (or the content
// fits), so the content stands at that end.
bool ScrollAxis(Element& content, int axis, float offset) {
    const Extents e = Measure(content);
    const float range = At(e.Range(), axis);
    if (range <= 0) return false;
    const float kept = std::clamp(offset, 0.0f, range);
    At(content.rect.anchoredPosition, axis) -= kept - At(e.Offset(), axis);
    return kept == offset;
}

// A frame's measured speed counts this much per second towards the speed a release hands on: a flick's
// last frames count most, and a pointer held still before it lets go hands on almost nothing.
constexpr float kVelocityFollow = 10;

}  // namespace

Element* ScrollView::Content() {
    if (!content) content = FindPart(element(), "Content");
    return content && content->parent() ? content : nullptr;
}

void ScrollView::OnInitializePotentialDrag(const PointerEvent&) {
    // A finger put down on a coasting list holds it.
    velocity_ = {};
}

void ScrollView::OnBeginDrag(const PointerEvent& ev) {
    Element* c = Content();
    if (!c) return;
    dragging_ = true;
    velocity_ = {};
    dragStartPointer_ = c->parent()->toScreen().Inverse(ev.position);
    dragStartOffset_ = lastOffset_ = Measure(*c).Offset();
}

void ScrollView::OnDrag(const PointerEvent& ev) {
    Element* c = Content();
    if (!c || !dragging_) return;
    // The content follows the pointer.
    const Vec2 moved = c->parent()->toScreen().Inverse(ev.position) - dragStartPointer_;
    if (horizontal) ScrollAxis(*c, 0, dragStartOffset_.x - moved.x);
    if (vertical) ScrollAxis(*c, 1, dragStartOffset_.y - moved.y);
    c->LayoutSubtree();
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollView::OnScroll(const PointerEvent& ev) {
    Element* c = Content();
    if (!c) return;
    velocity_ = {};
    // Rolling away from the user goes towards the top; a list that only runs sideways takes that roll
    // as going left.
    Vec2 steps = ev.scrollDelta;
    if (horizontal && !vertical && steps.x == 0) steps.x = -steps.y;
    const Vec2 offset = Measure(*c).Offset();
    if (horizontal) ScrollAxis(*c, 0, offset.x + steps.x * scrollSensitivity);
    if (vertical) ScrollAxis(*c, 1, offset.y + steps.y * scrollSensitivity);
    c->LayoutSubtree();
}

void ScrollView::Tick(float seconds) {
    Element* c = Content();
    if (!c || seconds <= 0) return;
    if (dragging_) {
        const Vec2 offset = Measure(*c).Offset();
        const Vec2 frameSpeed = (offset - lastOffset_) * (1 / seconds);
        lastOffset_ = offset;
        velocity_ = Lerp(velocity_, frameSpeed, std::min(1.0f, seconds * kVelocityFollow));
        return;
    }
    if (velocity_ == Vec2{}) return;
    MoveBy(*c, velocity_ * seconds);
    velocity_ = velocity_ * std::pow(decelerationRate, seconds);
    if (std::hypot(velocity_.x, velocity_.y) < kStopSpeed) velocity_ = {};
}

void ScrollView::MoveBy(Element& c, Vec2 delta) {
    const Vec2 offset = Measure(c).Offset();
    if (!horizontal || !ScrollAxis(c, 0, offset.x + delta.x)) velocity_.x = 0;
    if (!vertical || !ScrollAxis(c, 1, offset.y + delta.y)) velocity_.y = 0;
    c.LayoutSubtree();
}

void ScrollView::TickAll(float seconds) {
    for (ScrollView* view : All()) {
        if (!view->element() || !view->element()->activeInHierarchy()) {
            // A hidden list comes back standing still.
            view->velocity_ = {};
            view->dragging_ = false;
            continue;
        }
        view->Tick(seconds);
    }
}

bool ScrollView::AnyMoving() {
    for (const ScrollView* view : All())
        if (view->velocity_ != Vec2{} && view->element() && view->element()->activeInHierarchy()) return true;
    return false;
}

Vec2 ScrollView::normalizedPosition() const {
    const Element* c = content ? content : FindPart(element(), "Content");
    if (!c || !c->parent()) return {0, 1};
    const Extents e = Measure(*c);
    const Vec2 offset = e.Offset(), range = e.Range();
    // Content that fits sits at its start: the left, the top.
    return {range.x > 0 ? offset.x / range.x : 0, range.y > 0 ? offset.y / range.y : 1};
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
    Element* c = Content();
    if (!c) return;
    velocity_ = {};
    const Vec2 range = Measure(*c).Range();
    ScrollAxis(*c, 0, std::clamp(p.x, 0.0f, 1.0f) * range.x);
    ScrollAxis(*c, 1, std::clamp(p.y, 0.0f, 1.0f) * range.y);
    c->LayoutSubtree();
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
    SetNormalizedPosition({normalizedPosition().x, v});
}

void ScrollView::WriteJson(nlohmann::json& out) const {
    const Vec2 at = normalizedPosition();
    out["horizontal"] = horizontal;
    out["vertical"] = vertical;
    out["inertia"] = inertia;
    out["scrollSensitivity"] = scrollSensitivity;
    out["normalizedPosition"] = nlohmann::json::array({at.x, at.y});
    out["velocity"] = nlohmann::json::array({velocity_.x, velocity_.y});
}

}  // namespace qv
